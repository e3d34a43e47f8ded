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
// usage: scroll_probe STORE [--notes N] [--step PIXELS] [--previews BASE]
#include "data/local/app_database.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "features/notes/notes_page_state.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "platform/platform_services.h"
#include "runner/services/qt_link_preview_fetcher.h"
#include "tests/support/fake_directories.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
void waitOrFail(const std::function<bool()> &done, const char *what)
{
    if (!test::waitUntil(done, 120000)) {
        std::fprintf(stderr, "gave up waiting for %s\n", what);
        std::exit(1);
    }
}

// Lets queued work and pending frames run out: the event loop is given a
// quarter of a second in which nothing asks for a frame.
void settle(QQuickWindow &window)
{
    QElapsedTimer quiet;
    quiet.start();
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { quiet.restart(); });
    while (quiet.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("store"), QStringLiteral("The notes database to scroll through."));
    parser.addOption({QStringLiteral("notes"), QStringLiteral("Notes to pass on the way up."), QStringLiteral("n"),
        QStringLiteral("3000")});
    parser.addOption(
        {QStringLiteral("step"), QStringLiteral("Pixels per frame."), QStringLiteral("px"), QStringLiteral("240")});
    parser.addOption({QStringLiteral("previews"),
        QStringLiteral("Give every note a link under this address and show previews."), QStringLiteral("base")});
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

    // One step per frame: up until the row at the top edge is `notesToPass`
    // notes back (or the oldest shows), then down to the newest again.
    std::vector<double> intervals;
    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    bool goingUp = true;
    bool done = false;
    // Frames are timed while the list moves or the view switches, not in the
    // idle time between.
    bool recording = true;
    int highestRow = 0;
    const auto topRow = [&] {
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list->width() / 2),
            Q_ARG(qreal, list->property("contentY").toReal() + 2));
        return row;
    };
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0 && recording)
            intervals.push_back(double(now - lastFrame) / 1e6);
        lastFrame = now;
        if (done)
            return;
        const qreal y = list->property("contentY").toReal();
        highestRow = std::max(highestRow, topRow());
        if (goingUp) {
            if (list->property("atYBeginning").toBool() || topRow() >= notesToPass)
                goingUp = false;
            else
                list->setProperty("contentY", y - step);
        }
        if (!goingUp) {
            if (list->property("atYEnd").toBool()) {
                done = true;
                recording = false;
            } else
                list->setProperty("contentY", y + step);
        }
        window.update();
    });
    window.update();
    waitOrFail([&] { return done; }, "the scrolling pass");
    const double peakMiB = statusMiB("VmHWM:");
    settle(window);
    const double settledMiB = statusMiB("VmRSS:");
    const size_t frames = intervals.size();
    const auto stalls = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 50; });
    const double p50 = percentile(intervals, 0.50);
    const double p95 = percentile(intervals, 0.95);
    const double worst = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());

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

    if (previews) {
        std::printf("{\"page_reads\": %d, \"rows_shown\": %d, ", fetcher.pageReads, highestRow + 1);
    } else {
        std::printf("{");
    }
    std::printf("\"frames\": %zu, \"p50_ms\": %.1f, \"p95_ms\": %.1f, \"max_ms\": %.1f, \"stalls_over_50ms\": %ld, "
                "\"loaded_mib\": %.0f, \"peak_mib\": %.0f, \"settled_mib\": %.0f, \"switch_ms\": %.0f, "
                "\"switch_max_frame_ms\": %.0f}\n",
        frames, p50, p95, worst, long(stalls), loadedMiB, peakMiB, settledMiB, switchMs, switchWorstMs);
    return 0;
}
