// SPDX-License-Identifier: GPL-3.0-or-later
// Scrolls the real notes page over a few thousand notes of a given store, from
// the newest up and back down, one step per frame as a quick wheel would, and
// prints one line of JSON: frame intervals (p50, p95, max), frames over 50 ms,
// resident memory once loaded, at its peak and settled after the pass, and
// what switching to a stack and back costs beyond the page's fade.
//
// With --previews BASE every note's text starts with a link of its own under BASE
// (a web server the caller runs), the page shows link previews read by the
// real fetcher, and the line also counts the pages read ("page_reads") and
// the rows drawn ("rows_shown").
//
// With --all it goes on, at the size of the given store: the scroll bar's
// handle dragged to the top (a jump to the oldest note) and a pass from there;
// ten notes written with Enter, edited and deleted, each timed to the frame
// that shows it; the search index built, then searches typed a key at a time
// and timed to the frame with their first hits and to the frame with the full
// list; and the longest thread opened, timed to the frame that shows it.
//
// usage: scroll_probe STORE [--notes N] [--step PIXELS] [--previews BASE] [--all]
#include "data/local/app_database.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/search/search_page_state.h"
#include "features/notes/search/search_result_model.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/notes/views/note_list_model.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "platform/platform_services.h"
#include "runner/graphics_backend.h"
#include "runner/services/qt_link_preview_fetcher.h"
#include "tests/support/fake_directories.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAbstractItemModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace quillery;

namespace {

// Resident and peak resident memory of this process, in MiB.
double statusMiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// A pass that stops making progress ends the probe instead of hanging the
// benchmark run.
// Waits in the event loop as the program's own loop does, woken by every
// event. QTest::qWaitFor sleeps 10 ms between its passes: a store's answer or
// a frame's turn that came during the sleep waited for it, and the probe
// counted that wait as the program's.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void waitOrFail(const std::function<bool()> &done, const char *what)
{
    if (!spinUntil(done, 120000)) {
        std::fprintf(stderr, "gave up waiting for %s\n", what);
        std::exit(1);
    }
}

QQuickItem *findList(QQuickItem *item)
{
    // The notes' list (newest at the bottom), not the sidebar's list of stacks.
    if (item->inherits("QQuickListView")
        && item->property("verticalLayoutDirection").toString() == QLatin1String("BottomToTop"))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findList(child))
            return found;
    return nullptr;
}

// Lets queued work and pending frames run out: the event loop is given a
// quarter of a second in which nothing asks for a frame, or two seconds at
// most (a list placed far from its start may go on moving an item off
// screen by fractions of a pixel).
void settle(QQuickWindow &window)
{
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { quiet.restart(); });
    while (quiet.elapsed() < 250 && total.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
}

// The real fetcher, counting the pages it is asked for.
class CountingFetcher final : public LinkPreviewFetcher {
public:
    QCoro::Task<LinkPreviewPage> fetchPage(QUrl url) override
    {
        ++pageReads;
        return m_fetcher.fetchPage(std::move(url));
    }
    QCoro::Task<QImage> fetchImage(QUrl url, QSize maxSize) override
    {
        return m_fetcher.fetchImage(std::move(url), maxSize);
    }
    int pageReads = 0;

private:
    host::QtLinkPreviewFetcher m_fetcher;
};

bool addLinks(const QString &file, const QString &base)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // In front, so that it is each note's first link: the store's own links
    // lead out of this machine.
    const QByteArray sql = "UPDATE notes SET content = '" + base.toUtf8() + "/n' || id || ' ' || content";
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QQuickItem *findNamed(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, objectName))
            return found;
    return nullptr;
}

// Milliseconds from `act` to the end of the first frame drawn after each of
// `happened` turned true (each later one implies the ones before). The
// conditions are looked at every millisecond on the GUI thread; a frame
// counts when its sync began after the change was seen.
std::vector<double> timesToFrames(QQuickWindow &window, const std::function<void()> &act,
    const std::vector<std::function<bool()>> &happened, const char *what, int patienceMs = 0)
{
    const size_t count = happened.size();
    std::vector<bool> seen(count, false);
    std::vector<std::atomic<bool>> synced(count);
    std::vector<std::atomic<qint64>> drawnAt(count);
    std::atomic<size_t> drawn{0};
    for (size_t i = 0; i < count; ++i) {
        synced[i] = false;
        drawnAt[i] = -1;
    }
    QElapsedTimer clock;
    QTimer looking;
    looking.setTimerType(Qt::PreciseTimer);
    looking.setInterval(1);
    QObject::connect(&looking, &QTimer::timeout, &window, [&] {
        for (size_t i = 0; i < count; ++i)
            if (!seen[i] && happened[i]()) {
                seen[i] = true;
                window.update();
            }
    });
    std::vector<std::atomic<bool>> seenBySync(count);
    for (size_t i = 0; i < count; ++i)
        seenBySync[i] = false;
    const auto mark = [&] {
        for (size_t i = 0; i < count; ++i)
            if (seen[i])
                seenBySync[i] = true;
    };
    // Marked on the GUI thread just before each frame's sync.
    const auto polish = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, mark);
    const auto sync = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] {
            for (size_t i = 0; i < count; ++i)
                if (seenBySync[i])
                    synced[i] = true;
        },
        Qt::DirectConnection);
    const auto swap = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            for (size_t i = 0; i < count; ++i)
                if (synced[i] && drawnAt[i] < 0) {
                    drawnAt[i] = clock.nsecsElapsed();
                    ++drawn;
                }
        },
        Qt::DirectConnection);
    clock.start();
    act();
    looking.start();
    // With patience, a change that does not come within it is told as -1
    // and the probe goes on.
    if (patienceMs > 0)
        spinUntil([&] { return drawn == count; }, patienceMs);
    else
        waitOrFail([&] { return drawn == count; }, what);
    looking.stop();
    QObject::disconnect(polish);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    std::vector<double> times;
    for (size_t i = 0; i < count; ++i)
        times.push_back(drawnAt[i] < 0 ? -1.0 : double(drawnAt[i]) / 1e6);
    return times;
}

double timeToFrame(QQuickWindow &window, const std::function<void()> &act, const std::function<bool()> &happened,
    const char *what, int patienceMs = 0)
{
    return timesToFrames(window, act, {happened}, what, patienceMs).front();
}

struct Pass {
    std::vector<double> intervals;
    int highestRow = 0;
};

// One step per frame, from where the list is: towards the older notes
// (`upFirst`) or the newer until `notesToPass` rows are behind or the edge
// shows, then back to the edge it started at.
Pass scrollPass(QQuickWindow &window, QQuickItem *list, bool upFirst, int notesToPass, qreal step)
{
    Pass pass;
    // The row under the top edge, below the room kept above the oldest note.
    const auto topRow = [&] {
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list->width() / 2),
            Q_ARG(qreal, list->property("contentY").toReal() + 60));
        return row;
    };
    const int startRow = topRow();
    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    bool outward = true;
    bool done = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0 && !done) {
            pass.intervals.push_back(double(now - lastFrame) / 1e6);
        }
        lastFrame = now;
        if (done)
            return;
        const qreal y = list->property("contentY").toReal();
        const int row = topRow();
        pass.highestRow = std::max(pass.highestRow, row);
        const bool atOlderEnd = list->property("atYBeginning").toBool();
        const bool atNewerEnd = list->property("atYEnd").toBool();
        if (outward) {
            const bool far = row >= 0 && std::abs(row - startRow) >= notesToPass;
            if (far || (upFirst ? atOlderEnd : atNewerEnd))
                outward = false;
            else
                list->setProperty("contentY", upFirst ? y - step : y + step);
        }
        if (!outward) {
            if (upFirst ? atNewerEnd : atOlderEnd)
                done = true;
            else
                list->setProperty("contentY", upFirst ? y + step : y - step);
        }
        window.update();
    });
    window.update();
    waitOrFail([&] { return done; }, "the scrolling pass");
    QObject::disconnect(connection);
    return pass;
}

double worstOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

long over50(const std::vector<double> &values)
{
    return long(std::count_if(values.begin(), values.end(), [](double ms) { return ms > 50; }));
}

// The note with the most replies, and how many it has.
std::pair<qint64, qint64> longestThread(const QString &file)
{
    sqlite3 *db = nullptr;
    std::pair<qint64, qint64> found{-1, 0};
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db,
                "SELECT reply_to_id, count(*) AS n FROM notes WHERE reply_to_id IS NOT NULL "
                "GROUP BY reply_to_id ORDER BY n DESC LIMIT 1;",
                -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            found = {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1)};
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}

std::unique_ptr<QQuickItem> makePage(
    QQmlEngine &engine, QQuickWindow &window, const char *url, const QVariantMap &properties)
{
    QQmlComponent component(&engine, QUrl(QString::fromLatin1(url)));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
    auto *item = qobject_cast<QQuickItem *>(made.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    made.release();
    item->setParentItem(window.contentItem());
    item->setSize(window.contentItem()->size());
    return std::unique_ptr<QQuickItem>(item);
}

} // namespace

// The measurements of --all, as more members of the JSON line.
QString everythingElse(QQuickWindow &window, QQmlEngine &engine, AppDatabase &database, NotesPageState &state,
    QQuickItem *list, const QString &file, int notesToPass, qreal step)
{
    QString out;
    const auto add = [&out](const char *key, double value) {
        out += QStringLiteral(", \"%1\": %2").arg(QLatin1String(key)).arg(value, 0, 'f', 1);
    };
    NoteListModel *notes = state.notes();

    // The scroll bar's handle dragged to the top, a frame per step, then the
    // first frame whose top rows are read.
    // The list's own bar, a child of the list beside its content (a long
    // bubble may hold one of its own).
    QQuickItem *bar = nullptr;
    for (QQuickItem *child : list->childItems())
        if (child->inherits("QQuickScrollBar"))
            bar = child;
    if (!bar) {
        std::fprintf(stderr, "no scroll bar on the list\\n");
        std::exit(1);
    }
    {
        std::vector<double> intervals;
        QElapsedTimer clock;
        clock.start();
        qint64 lastFrame = -1;
        const auto timing = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastFrame >= 0)
                intervals.push_back(double(now - lastFrame) / 1e6);
            lastFrame = now;
        });
        // Frames come only when something changed (the software renderer
        // draws none while nothing moves), so a long interval between two
        // may be idle time: the longest the GUI thread could not run, which
        // is how long the window could not draw or take input, is measured
        // beside it.
        QTimer heartbeat;
        QElapsedTimer beatClock;
        beatClock.start();
        double longestBlockMs = 0;
        qint64 lastBeat = beatClock.nsecsElapsed();
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, &window, [&] {
            const qint64 now = beatClock.nsecsElapsed();
            longestBlockMs = std::max(longestBlockMs, double(now - lastBeat) / 1e6);
            lastBeat = now;
        });
        heartbeat.start();
        const qreal barHeight = bar->height();
        const qreal handleY = (bar->property("position").toReal() + bar->property("size").toReal() / 2) * barHeight;
        const QPointF grip = bar->mapToScene(QPointF(bar->width() / 2, std::min(handleY, barHeight - 4)));
        QTest::mousePress(&window, Qt::LeftButton, {}, grip.toPoint());
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const QPointF at(grip.x(), grip.y() - (grip.y() - bar->mapToScene(QPointF(0, 1)).y()) * i / steps);
            bool swapped = false;
            const auto next = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
            QTest::mouseMove(&window, at.toPoint());
            window.update();
            waitOrFail([&] { return swapped; }, "a frame of the drag");
            QObject::disconnect(next);
        }
        const QPointF end = bar->mapToScene(QPointF(bar->width() / 2, 1));
        const double jumpMs = timeToFrame(
            window, [&] { QTest::mouseRelease(&window, Qt::LeftButton, {}, end.toPoint()); },
            [&] {
                // Below the room the list keeps above the oldest note.
                int row = -1;
                QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list->width() / 2),
                    Q_ARG(qreal, list->property("contentY").toReal() + 60));
                return row == notes->rowCount() - 1
                    && notes->data(notes->index(row), NoteListModel::LoadedRole).toBool();
            },
            "the oldest notes", 20000);
        if (qEnvironmentVariableIsSet("PROBE_MOVE_AWAY"))
            QTest::mouseMove(&window, QPoint(qEnvironmentVariableIntValue("PROBE_MOVE_AWAY"), 300));
        settle(window);
        QObject::disconnect(timing);
        add("jump_ms", jumpMs);
        heartbeat.stop();
        add("jump_max_frame_ms", worstOf(intervals));
        add("jump_longest_block_ms", longestBlockMs);
        const Pass fromOldest = scrollPass(window, list, false, notesToPass, step);
        add("oldest_p95_ms", percentile(fromOldest.intervals, 0.95));
        add("oldest_max_ms", worstOf(fromOldest.intervals));
        add("oldest_over_50ms", double(over50(fromOldest.intervals)));
        list->setProperty("contentY", list->property("contentY").toReal());
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        settle(window);
    }
    // For looking at the jump alone.
    if (qEnvironmentVariableIsSet("PROBE_ONLY_JUMP"))
        return out;

    // Ten notes written as a person would: typed, then Enter.
    QQuickItem *field = findNamed(window.contentItem(), QStringLiteral("composerField"));
    if (!field) {
        std::fprintf(stderr, "no composer on the page\\n");
        std::exit(1);
    }
    std::vector<double> capture, edit, removal;
    for (int i = 0; i < 10; ++i) {
        field->forceActiveFocus();
        for (const QChar c : QStringLiteral("written %1").arg(i))
            QTest::keyClick(&window, c.toLatin1());
        settle(window);
        std::atomic<bool> inserted{false};
        const auto watch
            = QObject::connect(notes, &QAbstractItemModel::rowsInserted, &window, [&] { inserted = true; });
        capture.push_back(timeToFrame(
            window, [&] { QTest::keyClick(&window, Qt::Key_Return); }, [&] { return inserted.load(); },
            "the new bubble"));
        QObject::disconnect(watch);
        settle(window);
    }
    for (int i = 0; i < 10; ++i) {
        const qint64 id = notes->data(notes->index(i), NoteListModel::NoteIdRole).toLongLong();
        std::atomic<bool> changed{false};
        const auto watch = QObject::connect(
            notes, &QAbstractItemModel::dataChanged, &window, [&](const QModelIndex &first, const QModelIndex &last) {
                if (first.row() <= i && i <= last.row())
                    changed = true;
            });
        std::optional<QCoro::Task<int>> task;
        edit.push_back(timeToFrame(
            window, [&] { task.emplace(database.updateNote(id, QStringLiteral("edited %1").arg(i), {})); },
            [&] { return changed.load(); }, "the edited bubble"));
        QObject::disconnect(watch);
        QCoro::waitFor(std::move(*task));
        settle(window);
    }
    for (int i = 0; i < 10; ++i) {
        const qint64 id = notes->data(notes->index(0), NoteListModel::NoteIdRole).toLongLong();
        std::atomic<bool> removed{false};
        const auto watch = QObject::connect(notes, &QAbstractItemModel::rowsRemoved, &window, [&] { removed = true; });
        std::optional<QCoro::Task<int>> task;
        removal.push_back(timeToFrame(
            window, [&] { task.emplace(database.deleteNote(id)); }, [&] { return removed.load(); }, "the bubble gone"));
        QObject::disconnect(watch);
        QCoro::waitFor(std::move(*task));
        settle(window);
    }
    add("capture_ms", percentile(capture, 0.5));
    add("capture_max_ms", worstOf(capture));
    add("edit_ms", percentile(edit, 0.5));
    add("edit_max_ms", worstOf(edit));
    add("delete_ms", percentile(removal, 0.5));
    add("delete_max_ms", worstOf(removal));

    // The longest thread, opened over the notes page.
    const std::pair<qint64, qint64> longest = longestThread(file);
    const qint64 rootId = longest.first;
    const qint64 replies = longest.second;
    if (rootId > 0) {
        std::unique_ptr<QQuickItem> thread;
        ThreadViewState *threadState = nullptr;
        const double openMs = timeToFrame(
            window,
            [&] {
                thread = makePage(engine, window, "qrc:/qt/qml/Quillery/Notes/Thread/ThreadViewPage.qml",
                    {{QStringLiteral("database"), QVariant::fromValue(&database)},
                        {QStringLiteral("noteId"), double(rootId)}});
                threadState = thread->property("threadState").value<ThreadViewState *>();
            },
            [&] { return threadState && !threadState->isLoading() && threadState->replies()->rowCount() > 0; },
            "the thread");
        add("thread_replies", double(replies));
        add("thread_open_ms", openMs);
        settle(window);
        const Pass threadPass
            = scrollPass(window, findList(thread.get()) ? findList(thread.get()) : list, true, notesToPass, step);
        add("thread_p95_ms", percentile(threadPass.intervals, 0.95));
        add("thread_max_ms", worstOf(threadPass.intervals));
        thread.reset();
        settle(window);
    }

    // The search index built as the program builds it, then searches typed
    // at ten keys a second: the frame with the first hits, and the frame
    // with the full list, after the last key.
    {
        QElapsedTimer building;
        building.start();
        database.useSearchIndex(QDir(QFileInfo(file).path()).filePath(QStringLiteral("search-index.sqlite")));
        QCoro::waitFor(database.awaitSearchIndex());
        add("index_build_s", double(building.elapsed()) / 1000);
        std::unique_ptr<QQuickItem> search
            = makePage(engine, window, "qrc:/qt/qml/Quillery/Notes/Search/SearchPage.qml",
                {{QStringLiteral("database"), QVariant::fromValue(&database)}});
        auto *searchState = search->property("searchState").value<SearchPageState *>();
        settle(window);
        const std::vector<std::pair<const char *, QString>> queries
            = {{"common", QStringLiteral("garden")}, {"phrase", QStringLiteral("basil tide")},
                {"accented", QStringLiteral("STRASSE")}, {"none", QStringLiteral("zebrafish")}};
        for (const auto &named : queries) {
            const char *name = named.first;
            const QString query = named.second;
            searchState->queryChanged(QString());
            settle(window);
            for (int length = 1; length < query.size(); ++length) {
                searchState->queryChanged(query.left(length));
                QElapsedTimer key;
                key.start();
                while (key.elapsed() < 100)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            SearchResultModel *results = searchState->results();
            // The page's body changes as the search starts, and again with
            // its first hits shown.
            std::atomic<int> bodies{0};
            const auto shown = QObject::connect(
                searchState, &SearchPageState::bodyChanged, &window, [&] { ++bodies; }, Qt::DirectConnection);
            const std::vector<double> times = timesToFrames(
                window, [&] { searchState->queryChanged(query); },
                {[&] { return bodies >= 2; }, [&] { return bodies >= 2 && !searchState->isSearching(); }},
                "the full list of hits");
            QObject::disconnect(shown);
            add((std::string("search_") + name + "_first_ms").c_str(), times[0]);
            add((std::string("search_") + name + "_full_ms").c_str(), times[1]);
            add((std::string("search_") + name + "_hits").c_str(), double(results->rowCount()));
        }
        search.reset();
    }
    return out;
}

int main(int argc, char **argv)
{
    // Drawn as the program draws on this machine.
    quillery::host::chooseSceneRendererForThisMachine();
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("store"), QStringLiteral("The notes database to scroll through."));
    parser.addOption({QStringLiteral("notes"), QStringLiteral("Notes to pass on the way up."), QStringLiteral("n"),
        QStringLiteral("3000")});
    parser.addOption(
        {QStringLiteral("step"), QStringLiteral("Pixels per frame."), QStringLiteral("px"), QStringLiteral("240")});
    parser.addOption({QStringLiteral("previews"),
        QStringLiteral("Give every note a link under this address and show previews."), QStringLiteral("base")});
    parser.addOption({QStringLiteral("all"),
        QStringLiteral(
            "Also jump to the oldest note, write, edit and delete notes, search and open the longest thread.")});
    parser.addHelpOption();
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const int notesToPass = parser.value(QStringLiteral("notes")).toInt();
    const qreal step = parser.value(QStringLiteral("step")).toDouble();

    // Scrolls a copy: the page may write its starter content to an empty one.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("quillery.sqlite"));
    if (!QFile::copy(parser.positionalArguments().first(), file)) {
        std::fprintf(stderr, "cannot copy the store\n");
        return 1;
    }
    PlatformServices platform;
    platform.directories = std::make_shared<test::FakeDirectories>(dir.path());
    AppServices services(platform);
    const QString previewBase = parser.value(QStringLiteral("previews"));
    CountingFetcher fetcher;
    test::MemoryPreferences preferences;
    std::unique_ptr<LinkPreviewService> previews;
    if (!previewBase.isEmpty()) {
        if (!addLinks(file, previewBase)) {
            std::fprintf(stderr, "cannot add links to the store\n");
            return 1;
        }
        previews = std::make_unique<LinkPreviewService>(
            &fetcher, &preferences, QDir(dir.path()).filePath(QStringLiteral("previews")));
    }
    AppDatabase database(AppDatabase::connectionTo([file] { return file; }));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    giveToEngine(&engine, &services);
    if (previews)
        giveToEngine(&engine, previews.get());
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Quillery/Notes/NotesPage.qml")));
    std::unique_ptr<QObject> page(
        component.createWithInitialProperties({{QStringLiteral("database"), QVariant::fromValue(&database)}}));
    auto *item = qobject_cast<QQuickItem *>(page.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(800, 600));
    auto *state = item->property("pageState").value<NotesPageState *>();
    waitOrFail([&] { return state->loaded(); }, "the loaded page");
    settle(window);
    QQuickItem *list = findList(item);
    if (!list) {
        std::fprintf(stderr, "no list on the page\n");
        return 1;
    }
    const double loadedMiB = statusMiB("VmRSS:");

    // Up until the row at the top edge is `notesToPass` notes back (or the
    // oldest shows), then down to the newest again.
    const Pass firstPass = scrollPass(window, list, true, notesToPass, step);
    std::vector<double> intervals = firstPass.intervals;
    const int highestRow = firstPass.highestRow;
    const double peakMiB = statusMiB("VmHWM:");
    settle(window);
    const double settledMiB = statusMiB("VmRSS:");
    const size_t frames = intervals.size();
    const auto stalls = over50(intervals);
    const double p50 = percentile(intervals, 0.50);
    const double p95 = percentile(intervals, 0.95);
    const double worst = worstOf(intervals);
    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    bool recording = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0 && recording)
            intervals.push_back(double(now - lastFrame) / 1e6);
        lastFrame = now;
    });

    // Switching to a stack and back: from the click to the frame that shows
    // the new list, less the 200 ms fade out, and the longest frame meanwhile.
    double switchMs = -1;
    double switchWorstMs = 0;
    if (!state->stacks()->stacks().isEmpty()) {
        const qint64 stackId = state->stacks()->stacks().first().id;
        std::vector<double> times;
        for (const bool toStack : {true, false, true, false}) {
            lastFrame = -1;
            recording = true;
            const size_t firstInterval = intervals.size();
            QElapsedTimer switching;
            switching.start();
            bool shown = false;
            const auto visible = QObject::connect(state, &NotesPageState::notesVisibleChanged, &window, [&] {
                if (state->notesVisible())
                    QObject::connect(
                        &window, &QQuickWindow::frameSwapped, &window, [&] { shown = true; }, Qt::SingleShotConnection);
            });
            if (toStack)
                state->switchToStack(stackId);
            else
                state->switchToTimeline();
            waitOrFail([&] { return shown; }, "the switched view");
            recording = false;
            QObject::disconnect(visible);
            times.push_back(double(switching.nsecsElapsed()) / 1e6 - 200);
            for (size_t i = firstInterval; i < intervals.size(); ++i)
                switchWorstMs = std::max(switchWorstMs, intervals[i]);
            settle(window);
        }
        switchMs = percentile(times, 0.5);
    }

    QString more;
    if (parser.isSet(QStringLiteral("all")))
        more = everythingElse(window, engine, database, *state, list, file, notesToPass, step);

    if (previews) {
        std::printf("{\"page_reads\": %d, \"rows_shown\": %d, ", fetcher.pageReads, highestRow + 1);
    } else {
        std::printf("{");
    }
    std::printf("\"renderer\": \"%s\", ",
        window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software
            ? "software"
            : "hardware interface");
    std::printf("\"frames\": %zu, \"p50_ms\": %.1f, \"p95_ms\": %.1f, \"max_ms\": %.1f, \"stalls_over_50ms\": %ld, "
                "\"loaded_mib\": %.0f, \"peak_mib\": %.0f, \"settled_mib\": %.0f, \"switch_ms\": %.0f, "
                "\"switch_max_frame_ms\": %.0f%s}\n",
        frames, p50, p95, worst, long(stalls), loadedMiB, peakMiB, settledMiB, switchMs, switchWorstMs,
        qPrintable(more));
    return 0;
}
