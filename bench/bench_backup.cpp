// SPDX-License-Identifier: GPL-3.0-or-later
// The backup archive: export of 100,000 text notes; export of 1 GB of
// attachment files against `cp` copying the same files, and import of that
// archive against its export, all in one run; peak memory above the start of
// each operation (the kernel's high-water mark, reset before each).
#include "bench_fixture.h"
#include "data/local/app_database.h"
#include "features/backup/import_export_service.h"
#include "platform/file_selector.h"
#include "platform/package_info.h"
#include "platform/platform_services.h"
#include "tests/support/fake_directories.h"
#include "tests/support/fixed_services.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quillery;

namespace {

class PathFileSelector final : public FileSelector {
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override
    {
        co_return std::optional<QString>(open);
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override
    {
        co_return std::optional<QString>(save);
    }
    QString open;
    QString save;
};

// Resident memory now, and the peak since the last reset, in bytes.
qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    // If the file cannot be opened, both readings are 0 and the reported peak is 0 as well.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For "VmRSS: 5120 kB" the name is cut off, the blanks are trimmed and the first word,
        // 5120, is multiplied by 1024, giving 5242880 bytes.
        if (line.startsWith(name))
            return line.mid(qsizetype(strlen(name))).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

void resetPeak()
{
    // On Linux, writing 5 here sets VmHWM back to the current resident size. If the file cannot be
    // opened, the mark keeps the highest value reached earlier in the process.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs `operation` and yields (seconds, peak bytes above the resident size at its start).
template <class F>
std::pair<double, double> measured(F operation)
{
    // Reset before the starting size is read, so that the mark covers this operation and not a
    // larger one before it.
    resetPeak();
    const qint64 start = statusField("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    operation();
    // The clock is read before the status file, which keeps that reading out of the result.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // A start of 200 MB and a mark of 260 MB give 60 MB. The lower bound of 0 covers a mark that
    // reads below the start.
    return {seconds, double(std::max<qint64>(0, statusField("VmHWM:") - start))};
}

struct Services {
    QTemporaryDir home;
    std::shared_ptr<PathFileSelector> files = std::make_shared<PathFileSelector>();
    PlatformServices platform;
    Services()
    {
        platform.directories = std::make_shared<test::FakeDirectories>(home.path());
        platform.files = files;
        platform.package = std::make_shared<test::FixedPackageInfo>();
    }
};

void BM_ExportTextNotes(benchmark::State &state)
{
    Services services;
    auto &fixture = bench::NoteStoreFixture::forSize(int(state.range(0)));
    const QString file = fixture.path();
    AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
    services.files->save = QDir(services.home.path()).filePath(QStringLiteral("text.quillery"));
    ImportExportService::Options options;
    options.temporaryDirectory = services.home.path();
    double peak = 0;
    for (auto _ : state) {
        ImportExportService service(&store, services.platform, options);
        peak = std::max(peak, measured([&] { test::await(service.exportData()); }).second);
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["archive_MB"] = double(QFileInfo(services.files->save).size()) / 1e6;
}
BENCHMARK(BM_ExportTextNotes)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 100,000 notes exported and imported into an empty store in turns:
// the import is one transaction, and its time is reported over the export's.
void BM_ImportTextNotes(benchmark::State &state)
{
    Services services;
    auto &fixture = bench::NoteStoreFixture::forSize(int(state.range(0)));
    const QString file = fixture.path();
    AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
    const QString archive = QDir(services.home.path()).filePath(QStringLiteral("text.quillery"));
    services.files->save = archive;
    services.files->open = archive;
    ImportExportService::Options options;
    options.temporaryDirectory = services.home.path();
    double exportSeconds = 0, importSeconds = 0, importPeak = 0;
    int runs = 0;
    for (auto _ : state) {
        {
            ImportExportService service(&store, services.platform, options);
            exportSeconds += measured([&] { test::await(service.exportData()); }).first;
        }
        const QString targetFile = QDir(services.home.path()).filePath(QStringLiteral("import%1.sqlite").arg(runs));
        {
            AppDatabase target(AppDatabase::connectionTo([targetFile] { return targetFile; }));
            test::await(target.hasAnyNotes());
            ImportExportService service(&target, services.platform, options);
            const auto [seconds, peak] = measured([&] { test::await(service.importData()); });
            importSeconds += seconds;
            importPeak = std::max(importPeak, peak);
        }
        QFile::remove(targetFile);
        QFile::remove(targetFile + QStringLiteral("-wal"));
        QFile::remove(targetFile + QStringLiteral("-shm"));
        ++runs;
        state.SetIterationTime(importSeconds / runs);
    }
    state.counters["export_s"] = exportSeconds / runs;
    state.counters["import_s"] = importSeconds / runs;
    state.counters["import_over_export"] = importSeconds / exportSeconds;
    state.counters["import_peak_MB"] = importPeak / 1e6;
}
BENCHMARK(BM_ImportTextNotes)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1 GB in 200 incompressible files, half "photos", half "voice notes", each
// the attachment of one note.
void BM_AttachmentsAgainstCp(benchmark::State &state)
{
    Services services;
    const QString originals = QDir(services.home.path()).filePath(QStringLiteral("originals"));
    QDir().mkpath(originals);
    const QString storeFile = QDir(services.home.path()).filePath(QStringLiteral("source.sqlite"));
    AppDatabase store(AppDatabase::connectionTo([storeFile] { return storeFile; }));
    std::mt19937_64 random(3);
    const int files = 200;
    const qint64 size = qint64(state.range(0)) * 1024 * 1024 / files;
    QByteArray chunk(size, Qt::Uninitialized);
    QList<PartialNote> rows;
    for (int i = 0; i < files; ++i) {
        for (qsizetype at = 0; at + 8 <= chunk.size(); at += 8) {
            const quint64 value = random();
            memcpy(chunk.data() + at, &value, 8);
        }
        const bool photo = i % 2 == 0;
        const QString path = QDir(originals).filePath(QStringLiteral("file%1.%2").arg(i).arg(photo ? "jpg" : "m4a"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(chunk);
        out.close();
        rows.append(PartialNote::insert(QStringLiteral("attachment %1").arg(i), {},
            Value<QString>(QString::fromLatin1(photo ? "image" : "audio")), Value<QString>(path)));
    }
    test::await(store.insertNotes(rows));
    chunk.clear();
    const QString archive = QDir(services.home.path()).filePath(QStringLiteral("files.quillery"));
    const QString copies = QDir(services.home.path()).filePath(QStringLiteral("copies"));
    ImportExportService::Options options;
    options.temporaryDirectory = services.home.path();

    double cpSeconds = 0, cpSyncSeconds = 0, exportSeconds = 0, importSeconds = 0, exportPeak = 0, importPeak = 0;
    int runs = 0;
    for (auto _ : state) {
        QDir(copies).removeRecursively();
        QFile::remove(archive);
        const QString targetFile = QDir(services.home.path()).filePath(QStringLiteral("target%1.sqlite").arg(runs));
        QDir(QDir(services.home.path()).filePath(QStringLiteral("documents/attachments"))).removeRecursively();
        // All three read files the page cache already holds, and start with
        // nothing else waiting to be written.
        QProcess::execute(QStringLiteral("sync"), {});
        cpSeconds += measured([&] {
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), originals, copies});
        }).first;
        // Export and import return once their files are on disk; cp does not
        // wait for that, so it is also timed with the flush of its copies.
        cpSyncSeconds += measured([&] { QProcess::execute(QStringLiteral("sync"), {}); }).first;
        services.files->save = archive;
        {
            ImportExportService service(&store, services.platform, options);
            const auto [seconds, peak] = measured([&] { test::await(service.exportData()); });
            exportSeconds += seconds;
            exportPeak = std::max(exportPeak, peak);
        }
        services.files->open = archive;
        {
            AppDatabase target(AppDatabase::connectionTo([targetFile] { return targetFile; }));
            ImportExportService service(&target, services.platform, options);
            const auto [seconds, peak] = measured([&] { test::await(service.importData()); });
            importSeconds += seconds;
            importPeak = std::max(importPeak, peak);
        }
        ++runs;
        state.SetIterationTime(exportSeconds / runs);
    }
    state.counters["cp_s"] = cpSeconds / runs;
    state.counters["cp_sync_s"] = (cpSeconds + cpSyncSeconds) / runs;
    state.counters["export_s"] = exportSeconds / runs;
    state.counters["import_s"] = importSeconds / runs;
    // Export's throughput as a share of cp's (higher is better), and import's time over export's.
    state.counters["export_vs_cp"] = cpSeconds / exportSeconds;
    state.counters["export_vs_cp_sync"] = (cpSeconds + cpSyncSeconds) / exportSeconds;
    state.counters["import_over_export"] = importSeconds / exportSeconds;
    state.counters["export_peak_MB"] = exportPeak / 1e6;
    state.counters["import_peak_MB"] = importPeak / 1e6;
}
BENCHMARK(BM_AttachmentsAgainstCp)->Arg(1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Waiting for coroutines and running QProcess need an application object, so it is created
    // before the benchmarks run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
