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
#include "chrome/engine_objects.h"
#include "features/onboarding/onboarding_controller.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"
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

void BM_CaptureDeleteCycles(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    test::AppFixture app;
    NotesPageState page;
    page.setServices(&app.services());
    page.setDatabase(&app.store());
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
            while (
                model->rowCount() == 0 || model->data(model->index(0), NoteListModel::ContentRole).toString() != text)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            page.deleteNote(model->data(model->index(0), NoteListModel::NoteIdRole).toLongLong());
            while (model->rowCount() != 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (cycle == 99)
                settled = memoryNow();
        }
    }
    report(state, settled, memoryNow());
}

void BM_PageOpenCloseCycles(benchmark::State &state)
{
    const int cycles = int(state.range(0));
    test::AppFixture app;
    AppDatabase *store = &app.store();
    const qint64 noteId = test::await(store->addNote(QStringLiteral("A note with a thread")));
    test::await(
        store->addNote(QStringLiteral("A reply"), {std::nullopt, std::nullopt, std::nullopt, std::nullopt, noteId}));
    app.preferences->values.insert(QString::fromLatin1(OnboardingController::completedKey), true);
    OnboardingController onboarding(*app.preferences, app.services().toasts());
    ThemeController theme(*app.preferences, nullptr, app.services().toasts());

    // The application's own frame, its pages opened through its navigator.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    giveToEngine(&engine, &app.services());
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    QQmlComponent component(&engine);
    component.setData(test::kAppFrameQml, QUrl(QStringLiteral("qrc:/bench/frame.qml")));
    std::unique_ptr<QObject> frame(
        component.createWithInitialProperties({{QStringLiteral("database"), QVariant::fromValue(store)},
            {QStringLiteral("controller"), QVariant::fromValue(&onboarding)},
            {QStringLiteral("theme"), QVariant::fromValue(&theme)}}));
    if (!frame) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    auto *stack = qobject_cast<QQuickItem *>(frame.get());
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(800, 600));
    Navigator *navigator = app.services().navigator();

    using Opening = std::function<QCoro::Task<>()>;
    const QList<QPair<QString, Opening>> pages{
        {QStringLiteral("thread"), [navigator, noteId] { return navigator->openThread(noteId); }},
        {QStringLiteral("search"), [navigator] { return navigator->openSearch({}); }},
        {QStringLiteral("settings"), [navigator] { return navigator->openSettings(); }}};
    Memory settled{};
    for (auto _ : state) {
        for (int cycle = 0; cycle < cycles; ++cycle) {
            for (const auto &page : pages) {
                const QString &route = page.first;
                const Opening openPage = page.second;
                bool closed = false;
                auto open = [&, openPage]() -> QCoro::Task<> {
                    auto opened = openPage();
                    co_await opened;
                    closed = true;
                };
                auto opening = open();
                if (!test::waitUntil(
                        [&] { return stack->property("depth").toInt() == 2 && !stack->property("busy").toBool(); },
                        20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page did not open").arg(route)));
                    return;
                }
                // One frame of the page, as a person would see it.
                bool drawn = false;
                QObject::connect(
                    &window, &QQuickWindow::frameSwapped, &window, [&] { drawn = true; }, Qt::SingleShotConnection);
                window.requestUpdate();
                if (!test::waitUntil([&] { return drawn; }, 20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page was not drawn").arg(route)));
                    return;
                }
                QMetaObject::invokeMethod(stack, "popPage");
                if (!test::waitUntil([&] { return closed; }, 20000)) {
                    state.SkipWithError(qPrintable(QStringLiteral("the %1 page did not close").arg(route)));
                    return;
                }
            }
            if (cycle == 99)
                settled = memoryNow();
        }
    }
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
