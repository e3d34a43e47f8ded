// SPDX-License-Identifier: GPL-3.0-or-later
// The notes page at 10k (and 100k) notes: Enter to list model (the draft stored and the
// new note at the bottom row), and opening the page to its first loaded frame.
#include "bench/bench_fixture.h"
#include "features/notes/notes_page_state.h"
#include "chrome/app_services.h"
#include "chrome/engine_objects.h"
#include "platform/platform_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillery;
using namespace quillery::bench;

namespace {

struct StoreCopy {
    explicit StoreCopy(int count)
    {
        path = QDir(dir.path()).filePath(QStringLiteral("quillery.sqlite"));
        QFile::copy(NoteStoreFixture::forSize(count).path(), path);
        const QString file = path;
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        PlatformServices platform;
        platform.directories = std::make_shared<test::FakeDirectories>(dir.path());
        services = std::make_unique<AppServices>(platform);
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<AppServices> services;
};

void BM_CaptureToListModel(benchmark::State &state)
{
    StoreCopy store(int(state.range(0)));
    NotesPageState page;
    page.setServices(store.services.get());
    page.setDatabase(store.db.get());
    test::waitUntil([&] { return page.loaded(); }, 60000);
    int typed = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("Captured note %1, about as long as a quick thought typed into the "
                                            "composer and sent with Enter.")
                                 .arg(++typed);
        page.storeDraft(NoteDraft{text, std::nullopt});
        NoteListModel *model = page.notes();
        while (model->data(model->index(0), NoteListModel::ContentRole).toString() != text)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void BM_LoadedPageFirstFrame(benchmark::State &state)
{
    StoreCopy store(int(state.range(0)));
    for (auto _ : state) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        giveToEngine(&engine, store.services.get());
        QQuickWindow window;
        window.resize(800, 600);
        window.show();
        QElapsedTimer timer;
        timer.start();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Quillery/Notes/NotesPage.qml")));
        std::unique_ptr<QObject> page(
            component.createWithInitialProperties({{QStringLiteral("database"), QVariant::fromValue(store.db.get())}}));
        auto *item = qobject_cast<QQuickItem *>(page.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(800, 600));
        auto *pageState = item->property("pageState").value<NotesPageState *>();
        bool framed = false;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = pageState->loaded(); });
        while (!framed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

} // namespace

BENCHMARK(BM_CaptureToListModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Manual time makes the library use the value set in the loop instead of timing whole iterations,
// setup included.
BENCHMARK(BM_LoadedPageFirstFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
