// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the real notes page on a store holding two notes of ten megabytes
// (one of short lines, one without a single space), written straight into the
// file as another program would, and times the longest stretch in which the
// window could not draw or take input: the page loading, three "Show more" on
// each note, the editor opening on one, moving to its next part, and the
// editor closing. Prints one line of JSON with each longest stretch in ms.
//
// usage: long_note_probe
#include "data/local/app_database.h"
#include "features/notes/dialogs/note_editor_state.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/views/note_list_model.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "platform/platform_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace quillery;

namespace {

// The longest time between two turns of the event loop while it runs.
class Watchdog {
public:
    Watchdog()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    // Runs `action`, then the event loop until `done`, and yields the longest stall in ms.
    double measure(const std::function<void()> &action, const std::function<bool()> &done)
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
        action();
        const qint64 afterAction = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, afterAction - m_last);
        m_last = afterAction;
        // In short slices: the watchdog's timer keeps the loop busy, and a
        // long slice would not look at `done` until it ran out.
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > 120000) {
                std::fprintf(stderr, "gave up waiting\n");
                std::exit(1);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // A little more, for the frames the change asked for.
        waited.restart();
        while (waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The editor's state in the dialog layer, found through the items drawn (a
// dialog's objects belong to its presenter, not to the items it sits in).
NoteEditorState *editorIn(QQuickItem *item)
{
    if (auto *editor = item->findChild<NoteEditorState *>(QString(), Qt::FindDirectChildrenOnly))
        return editor;
    for (QQuickItem *child : item->childItems())
        if (NoteEditorState *editor = editorIn(child))
            return editor;
    return nullptr;
}

bool writeHugeNotes(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    QString lines;
    lines.reserve(10'100'000);
    for (int i = 0; lines.size() < 10'000'000; ++i)
        lines += QStringLiteral("line %1 of a note pasted from somewhere long ago\n").arg(i);
    const QByteArray linesUtf8 = lines.toUtf8();
    const QByteArray run(10'000'000, 'x');
    sqlite3_stmt *insert = nullptr;
    bool ok = sqlite3_prepare_v2(db, "INSERT INTO notes (content, created_at) VALUES (?, ?);", -1, &insert, nullptr)
        == SQLITE_OK;
    qint64 at = 1700000000;
    for (const QByteArray *text : {&linesUtf8, &run}) {
        sqlite3_bind_text(insert, 1, text->constData(), int(text->size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, at++);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("quillery.sqlite"));
    PlatformServices platform;
    platform.directories = std::make_shared<test::FakeDirectories>(dir.path());
    AppServices services(platform);
    {
        // The store makes its tables; the notes come in behind its back.
        AppDatabase creating(AppDatabase::connectionTo([file] { return file; }));
        test::await(creating.hasAnyNotes());
    }
    if (!writeHugeNotes(file)) {
        std::fprintf(stderr, "cannot write the notes\n");
        return 1;
    }
    AppDatabase database(AppDatabase::connectionTo([file] { return file; }));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    giveToEngine(&engine, &services);
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    Watchdog watchdog;
    // The page as the application shows it, on a page stack whose dialog
    // layer the editor opens in.
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes
PageStack {
    id: stack
    property AppDatabase database
    readonly property Item notesPage: notes
    initialItem: NotesPage { id: notes; focus: true; database: stack.database }
}
)",
        QUrl(QStringLiteral("qrc:/long_note_probe.qml")));
    std::unique_ptr<QObject> page;
    NotesPageState *state = nullptr;
    const double load = watchdog.measure(
        [&] {
            page.reset(
                component.createWithInitialProperties({{QStringLiteral("database"), QVariant::fromValue(&database)}}));
            auto *item = qobject_cast<QQuickItem *>(page.get());
            if (!item) {
                std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
                std::exit(1);
            }
            item->setParentItem(window.contentItem());
            item->setSize(QSizeF(800, 600));
            auto *notesPage = item->property("notesPage").value<QQuickItem *>();
            state = notesPage->property("pageState").value<NotesPageState *>();
        },
        [&] {
            return state->loaded() && state->notes()->rowCount() == 2
                && state->notes()->data(state->notes()->index(0), NoteListModel::IsLongRole).toBool()
                && state->notes()->data(state->notes()->index(1), NoteListModel::IsLongRole).toBool();
        });

    NoteListModel *notes = state->notes();
    double showMore = 0;
    for (int row = 0; row < 2; ++row) {
        const qint64 id = notes->data(notes->index(row), NoteListModel::NoteIdRole).toLongLong();
        for (int step = 1; step <= 3; ++step) {
            showMore = std::max(showMore,
                watchdog.measure([&] { notes->showMore(id); },
                    [&] {
                        return notes->data(notes->index(row), NoteListModel::ShownTextRole).toString().size()
                            > step * 20000;
                    }));
        }
    }

    const qint64 linesId = notes->data(notes->index(1), NoteListModel::NoteIdRole).toLongLong();
    NoteEditorState *editor = nullptr;
    const double openEditor = watchdog.measure([&] { state->editNote(linesId); },
        [&] {
            editor = editorIn(window.contentItem());
            return editor && editor->partCount() > 1;
        });
    const double nextPart = watchdog.measure([&] { editor->goToPart(1); }, [&] { return editor->partIndex() == 1; });
    std::printf("{\"load_ms\": %.0f, \"show_more_ms\": %.0f, \"open_editor_ms\": %.0f, \"next_part_ms\": %.0f}\n", load,
        showMore, openEditor, nextPart);
    return 0;
}
