// SPDX-License-Identifier: GPL-3.0-or-later
// Long use: memory after 10,000 notes captured and deleted through the notes
// page, and after 1,000 openings and closings of the thread, search and
// settings pages, against where it settled after the first hundred. Reports
// the growth of the heap in use (malloc's own count) and of the resident set.
#include "chrome/dialog_request.h"
#include "chrome/navigator.h"
#include "chrome/page_request.h"
#include "data/local/app_database.h"
#include "features/notes/dialogs/notes_dialog_presenter.h"
#include "features/notes/notes_page_state.h"
#include "platform/service_registry.h"
#include "tests/support/fake_directories.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"
#include "theme/theme_controller.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace quillery;

namespace {

// One reading of the process's memory, both figures in MiB. The heap figure counts what malloc has
// handed out and not got back; the resident one also takes in code, mapped files and pages malloc
// keeps for itself, so the two need not move together.
struct Memory {
    double heapMiB;
    double residentMiB;
};

Memory memoryNow()
{
    // Settled first: what QML and the store let go of is freed on a later turn.
    for (int i = 0; i < 5; ++i) {
        // Main never enters an event loop, and processEvents by itself leaves deleteLater requests
        // waiting, so they are sent by name. One deletion can post another, hence the repeated
        // rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Hands free heap pages back to the system, so that memory already released does not count as
    // resident growth.
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    double resident = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For a line such as "VmRSS: 204800 kB", what follows the six characters of the label is
        // trimmed and cut at the space, and 204800 / 1024 gives 200 MiB.
        if (line.startsWith("VmRSS:"))
            resident = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return {double(info.uordblks) / (1024.0 * 1024.0), resident};
}

void report(benchmark::State &state, const Memory &settled, const Memory &end)
{
    state.counters["heap_settled_MiB"] = settled.heapMiB;
    // End less settled: 42.5 MiB after 40 gives 2.5, and a run that ends smaller reports a
    // negative number.
    state.counters["heap_growth_MiB"] = end.heapMiB - settled.heapMiB;
    state.counters["rss_settled_MiB"] = settled.residentMiB;
    state.counters["rss_growth_MiB"] = end.residentMiB - settled.residentMiB;
}

// A new database in a temporary directory of its own, with the registry refilled to match. It has
// to outlive the page or engine that uses it, which both benchmarks get by declaring it first.
struct Store {
    Store()
    {
        auto &registry = ServiceRegistry::instance();
        // The registry is shared by the whole process, so what an earlier benchmark provided is
        // dropped first.
        registry.clear();
        registry.provide<Directories>(std::make_shared<test::FakeDirectories>(dir.path()));
        registry.provide<Preferences>(std::make_shared<test::MemoryPreferences>());
        const QString file = QDir(dir.path()).filePath(QStringLiteral("quillery.sqlite"));
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }
    // Declared before db and so destroyed after it: the database object is gone before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
};

void BM_CaptureDeleteCycles(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    Store store;
    NotesPageState page;
    page.setDatabase(store.db.get());
    test::waitUntil([&] { return page.loaded(); }, 60000);
    // The person at the keyboard confirms every deletion.
    QObject::connect(page.dialogs(), &DialogPresenter::requested, &page,
                     [](DialogRequest *request) { request->finish(QVariant(true)); });
    NoteListModel *model = page.notes();
    Memory settled{};
    for (auto _ : state) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const QString text = QStringLiteral("Captured and deleted, number %1").arg(cycle);
            page.storeDraft(NoteDraft{text, std::nullopt});
            // The row count is tested first because the list is empty when a cycle starts. The
            // number in the text makes each note distinct, and the wait sleeps until an event
            // arrives instead of spinning.
            while (model->rowCount() == 0 || model->data(model->index(0), NoteListModel::ContentRole).toString() != text)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The id is read from the model, as the note was stored without handing one back. The
            // handler connected above answers the confirmation this raises.
            page.deleteNote(model->data(model->index(0), NoteListModel::NoteIdRole).toLongLong());
            // Each cycle ends with an empty list, so every reading is taken with the same number
            // of notes: none.
            while (model->rowCount() != 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Cycle 99 is the hundredth. The argument must be at least 100, or settled stays zero
            // and the whole heap is reported as growth.
            if (cycle == 99)
                settled = memoryNow();
        }
    }
    // Read while the page and store are still alive, as they were for the settled reading, so only
    // what piled up differs.
    report(state, settled, memoryNow());
}

// The pages as the application's frame opens them, without the slide-in, so
// each opening is measured and not waited for.
const char *const kFrame = "import QtQuick\n"
                           "import QtQuick.Controls\n"
                           "import Quillery.Chrome\n"
                           "import Quillery.Notes.Search\n"
                           "import Quillery.Notes.Thread\n"
                           "import Quillery.Settings\n"
                           "import Quillery.Theme\n"
                           "import Quillery.Data\n"
                           "PageStack {\n"
                           "    id: stack\n"
                           "    required property AppDatabase database\n"
                           "    required property ThemeController themeController\n"
                           "    pushEnter: Transition {}\n"
                           "    popExit: Transition {}\n"
                           "    routes: ({ thread: threadPage, search: searchPage, settings: settingsPage })\n"
                           "    initialItem: Item {}\n"
                           "    function closeTop() { pop() }\n"
                           "    Component { id: threadPage; ThreadViewPage { database: stack.database } }\n"
                           "    Component { id: searchPage; SearchPage { database: stack.database } }\n"
                           "    Component { id: settingsPage; SettingsPage { themeController: stack.themeController; database: stack.database } }\n"
                           "}\n";

void BM_PageOpenCloseCycles(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    Store store;
    const qint64 noteId = test::await(store.db->addNote(QStringLiteral("A note with a thread")));
    // The reply names the first note in its last field, so the thread page has a reply to show.
    test::await(store.db->addNote(QStringLiteral("A reply"), {std::nullopt, std::nullopt, std::nullopt, std::nullopt, noteId}));
    std::unique_ptr<ThemeController> theme = test::await(ThemeController::load());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    QQmlComponent component(&engine);
    component.setData(kFrame, QUrl(QStringLiteral("qrc:/bench/frame.qml")));
    // The frame's two properties are required, so they must be given at creation. Declared last of
    // the QML objects, the frame is destroyed before the component, window and engine it depends
    // on.
    std::unique_ptr<QObject> frame(component.createWithInitialProperties(
        {{QStringLiteral("database"), QVariant::fromValue(store.db.get())},
         {QStringLiteral("themeController"), QVariant::fromValue(theme.get())}}));
    if (!frame) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    auto *stack = qobject_cast<QQuickItem *>(frame.get());
    // This places the stack in the window's scene only; the unique_ptr above still owns it.
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(800, 600));

    const QList<QPair<QString, QVariantMap>> pages{{QStringLiteral("thread"), {{QStringLiteral("noteId"), noteId}}},
                                                   {QStringLiteral("search"), {}},
                                                   {QStringLiteral("settings"), {}}};
    Memory settled{};
    for (auto _ : state) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            for (const auto &[route, args] : pages) {
                bool closed = false;
                // The lambda is kept in a variable because a coroutine does not copy captures into
                // its own frame: they live in the lambda object, which has to last until the
                // awaited opening is over.
                auto open = [&]() -> QCoro::Task<> {
                    auto opened = Navigator::instance()->open(route, args);
                    co_await opened;
                    closed = true;
                };
                auto opening = open();
                // The empty initial item makes the depth 1, so 2 means the page has been pushed on
                // top of it.
                if (!test::waitUntil([&] { return stack->property("depth").toInt() == 2; }, 20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page did not open").arg(route)));
                    return;
                }
                // One frame of the page, as a person would see it.
                bool drawn = false;
                // Single shot, so the connection goes away after one frame. Otherwise thousands of
                // handlers would gather on the window, be counted as growth, and write to a
                // variable long out of scope.
                QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { drawn = true; }, Qt::SingleShotConnection);
                window.requestUpdate();
                if (!test::waitUntil([&] { return drawn; }, 20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page was not drawn").arg(route)));
                    return;
                }
                // Calls the function defined in kFrame, which pops the page. The wait that follows
                // is for the coroutine to resume, not just for the depth to drop.
                QMetaObject::invokeMethod(stack, "closeTop");
                if (!test::waitUntil([&] { return closed; }, 20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page did not close").arg(route)));
                    return;
                }
            }
            if (cycle == 99)
                settled = memoryNow();
        }
    }
    // The engine is still alive here, so whatever it caches is part of both readings.
    report(state, settled, memoryNow());
}

// Once each, whatever scripts/bench asks: a run is minutes long, and what it
// reports is a growth, not a time.
BENCHMARK(BM_CaptureDeleteCycles)->Arg(10000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
// A cycle opens all three pages, so 1,000 cycles make 3,000 openings, 2,700 of them after the
// settled reading.
BENCHMARK(BM_PageOpenCloseCycles)->Arg(1000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Built first, since windows need it; it takes Qt's own options out of argv before the
    // benchmark library reads the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
