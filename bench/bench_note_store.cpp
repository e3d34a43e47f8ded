// SPDX-License-Identifier: GPL-3.0-or-later
// The note store's reads and the capture path at 1k, 10k and 100k notes, with
// a baseline that steps the timeline SELECT through the plain SQLite API.
#include "bench/bench_fixture.h"
#include "app/allocator.h"
#include "data/local/app_database.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

using namespace quillery;
using namespace quillery::bench;

namespace {

// A copy of the fixture per benchmark, so writes do not pile up between them.
struct Store {
    explicit Store(int count)
    {
        path = QDir(dir.path()).filePath(QStringLiteral("quillery.sqlite"));
        QFile::copy(NoteStoreFixture::forSize(count).path(), path);
        const QString file = path;
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        test::await(db->hasAnyNotes()); // open before timing
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AppDatabase> db;
};

void BM_GetAllNotesDesc(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        QList<Note> notes = test::await(store.db->getAllNotesDesc());
        benchmark::DoNotOptimize(notes);
    }
}

constexpr const char *kTimelineSelect =
    "SELECT \"id\", \"content\", \"created_at\", \"attachment_type\", \"attachment_path\", "
    "\"attachment_duration_ms\", \"stack_id\", \"reply_to_id\" FROM \"notes\" ORDER BY \"created_at\" DESC;";

// The two halves of getAllNotesDesc on the store's worker: stepping alone, and
// stepping plus building the records (dropped on the worker).
void BM_RawSelectOnWorker(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        const qint64 touched = test::await(store.db->read<qint64>([](sqlite::Connection &connection) {
            auto statement = connection.prepare(kTimelineSelect);
            qint64 sum = 0;
            while (statement.step()) {
                sum += statement.int64(0) + statement.int64(2);
                for (int column = 3; column < 8; ++column)
                    sum += statement.isNull(column);
            }
            return sum;
        }));
        benchmark::DoNotOptimize(touched);
    }
}
BENCHMARK(BM_RawSelectOnWorker)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildRecordsOnWorker(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        const qint64 count = test::await(store.db->read<qint64>([](sqlite::Connection &connection) {
            return qint64(AppDatabase::fetchAllNotesDesc(connection).size());
        }));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BuildRecordsOnWorker)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline's work: every row stepped and every column touched, no
// records built.
qint64 stepRawTimeline(sqlite3_stmt *statement)
{
    qint64 touched = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        touched += sqlite3_column_int64(statement, 0);
        touched += sqlite3_column_bytes(statement, 1);
        touched += sqlite3_column_int64(statement, 2);
        for (int column = 3; column < 8; ++column)
            touched += sqlite3_column_type(statement, column);
    }
    sqlite3_reset(statement);
    return touched;
}

void BM_RawTimelineSelectBaseline(benchmark::State &state)
{
    Store store(int(state.range(0)));
    sqlite3 *db = nullptr;
    sqlite3_open(store.path.toUtf8().constData(), &db);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, kTimelineSelect, -1, &statement, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stepRawTimeline(statement));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// getAllNotesDesc and the raw baseline taken in turns within one run, so
// that the machine's drift (large on a shared VM) hits both alike; the
// counter "ratio" is the first's total time over the second's.
void BM_GetAllNotesDescOverBaseline(benchmark::State &state)
{
    Store store(int(state.range(0)));
    sqlite3 *db = nullptr;
    sqlite3_open(store.path.toUtf8().constData(), &db);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, kTimelineSelect, -1, &statement, nullptr);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, raw{};
    for (auto _ : state) {
        const auto rawStart = Clock::now();
        benchmark::DoNotOptimize(stepRawTimeline(statement));
        const auto oursStart = Clock::now();
        raw += oursStart - rawStart;
        {
            QList<Note> notes = test::await(store.db->getAllNotesDesc());
            benchmark::DoNotOptimize(notes);
        }
        ours += Clock::now() - oursStart;
    }
    state.counters["ratio"] = double(ours.count()) / double(raw.count());
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void BM_GetNotesByStackDesc(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        QList<Note> notes = test::await(store.db->getNotesByStackDesc(1));
        benchmark::DoNotOptimize(notes);
    }
}

void BM_GetReplyCount(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(test::await(store.db->getReplyCount(1)));
}

void BM_HasAnyNotes(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(test::await(store.db->hasAnyNotes()));
}

// Enter to list: the insert, then the timeline's live query delivering the
// list that holds the new note.
void BM_AddNoteThenTimelineList(benchmark::State &state)
{
    Store store(int(state.range(0)));
    auto timeline = store.db->watchAllNotesDesc();
    qint64 newestId = 0;
    timeline->listen([&](const QList<Note> &notes) { newestId = notes.isEmpty() ? 0 : notes.first().id; });
    test::waitUntil([&] { return newestId != 0; });
    for (auto _ : state) {
        const qint64 id = test::await(store.db->addNote(QStringLiteral("A new note typed just now, about 150 characters "
                                                                       "long so that it weighs as much as the others "
                                                                       "in the store do on average.")));
        while (newestId != id)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

BENCHMARK(BM_GetAllNotesDesc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTimelineSelectBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllNotesDescOverBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNotesByStackDesc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetReplyCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HasAnyNotes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddNoteThenTimelineList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    configureAllocator(); // as the host program does
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
