// SPDX-License-Identifier: GPL-3.0-or-later
// The note store's reads and the capture path at 1k, 10k and 100k notes, with
// a baseline that steps the timeline SELECT through the plain SQLite API.
#include "bench/bench_fixture.h"
#include "data/local/app_database.h"
#include "data/local/live_query.h"
#include "data/local/note_listing.h"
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

constexpr const char *kTimelineSelect
    = "SELECT \"id\", \"content\", \"created_at\", \"attachment_type\", \"attachment_path\", "
      "\"attachment_duration_ms\", \"stack_id\", \"reply_to_id\" FROM \"notes\" ORDER BY \"created_at\" DESC;";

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

// The timeline SELECT prepared with the plain API, either on a connection of
// its own used from the calling thread, or on the store's own connection and
// stepped on its worker (so it pays the same two thread hops as a store read).
class RawTimeline {
public:
    enum Where { CallingThread, StoreWorker };

    RawTimeline(Store &store, Where where)
        : m_store(store)
        , m_where(where)
    {
        if (where == CallingThread) {
            // Opened and tuned as the store opens its own, so the two read alike.
            sqlite3_open_v2(
                store.path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            sqlite3_exec(m_db, "PRAGMA cache_size = -32768;", nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(m_db, kTimelineSelect, -1, &m_statement, nullptr);
        } else {
            m_statement = test::await(store.db->read<sqlite3_stmt *>([](sqlite::Connection &connection) {
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(connection.handle(), kTimelineSelect, -1, &statement, nullptr);
                return statement;
            }));
        }
    }

    ~RawTimeline()
    {
        if (m_where == CallingThread) {
            sqlite3_finalize(m_statement);
            sqlite3_close(m_db);
        } else {
            test::await(m_store.db->read<bool>(
                [statement = m_statement](sqlite::Connection &) { return sqlite3_finalize(statement) == SQLITE_OK; }));
        }
    }

    qint64 step()
    {
        if (m_where == CallingThread)
            return stepRawTimeline(m_statement);
        return test::await(m_store.db->read<qint64>(
            [statement = m_statement](sqlite::Connection &) { return stepRawTimeline(statement); }));
    }

private:
    Store &m_store;
    Where m_where;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

void BM_RawTimelineSelectBaseline(benchmark::State &state)
{
    Store store(int(state.range(0)));
    RawTimeline raw(store, RawTimeline::CallingThread);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.step());
}

void BM_RawTimelineSelectOnWorker(benchmark::State &state)
{
    Store store(int(state.range(0)));
    RawTimeline raw(store, RawTimeline::StoreWorker);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.step());
}

// Stepping plus building the records, dropped on the worker: with the line
// above, splits getAllNotesDesc into stepping, building, and handing over.
void BM_BuildRecordsOnWorker(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        const qint64 count = test::await(store.db->read<qint64>(
            [](sqlite::Connection &connection) { return qint64(AppDatabase::fetchAllNotesDesc(connection).size()); }));
        benchmark::DoNotOptimize(count);
    }
}

// getAllNotesDesc and a raw baseline taken in turns within one run, so that
// the machine's drift (large on a shared VM) hits both alike; the counter
// "ratio" is the first's total time over the second's.
void measureAgainst(benchmark::State &state, RawTimeline::Where where)
{
    Store store(int(state.range(0)));
    RawTimeline raw(store, where);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, baseline{};
    for (auto _ : state) {
        const auto rawStart = Clock::now();
        benchmark::DoNotOptimize(raw.step());
        const auto oursStart = Clock::now();
        baseline += oursStart - rawStart;
        {
            QList<Note> notes = test::await(store.db->getAllNotesDesc());
            benchmark::DoNotOptimize(notes);
        }
        ours += Clock::now() - oursStart;
    }
    state.counters["ratio"] = double(ours.count()) / double(baseline.count());
}

void BM_GetAllNotesDescOverBaseline(benchmark::State &state)
{
    measureAgainst(state, RawTimeline::CallingThread);
}

// The same with the baseline stepped on the store's worker: what building
// the records costs, the fixed thread hop left out of the ratio.
void BM_GetAllNotesDescOverWorkerBaseline(benchmark::State &state)
{
    measureAgainst(state, RawTimeline::StoreWorker);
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

// Types a note and waits for the query's list that holds it, per iteration.
template <class Query, class NewestOf>
void typeUntilListed(benchmark::State &state, Store &store, Query &query, NewestOf newestOf)
{
    qint64 newestId = 0;
    query.listen([&](const auto &list) { newestId = newestOf(list); });
    test::waitUntil([&] { return newestId != 0; });
    for (auto _ : state) {
        const qint64 id
            = test::await(store.db->addNote(QStringLiteral("A new note typed just now, about 150 characters "
                                                           "long so that it weighs as much as the others "
                                                           "in the store do on average.")));
        while (newestId != id)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Enter to list: the insert, then the timeline's live query delivering the
// list that holds the new note.
void BM_AddNoteThenTimelineList(benchmark::State &state)
{
    Store store(int(state.range(0)));
    auto timeline = store.db->watchAllNotesDesc();
    typeUntilListed(
        state, store, *timeline, [](const QList<Note> &notes) { return notes.isEmpty() ? 0 : notes.first().id; });
}

// The list the notes page reads: every note's fields from the timeline's
// index and the newest hundred texts.
void BM_TimelineListing(benchmark::State &state)
{
    Store store(int(state.range(0)));
    for (auto _ : state) {
        NoteListing listing = test::await(store.db->getListingDesc(std::nullopt, 100));
        benchmark::DoNotOptimize(listing);
    }
}

// Enter to list as the notes page has it: the insert, then the listing's
// live query delivering the list that holds the new note.
void BM_AddNoteThenTimelineListing(benchmark::State &state)
{
    Store store(int(state.range(0)));
    auto timeline = store.db->watchListingDesc(std::nullopt, 100);
    typeUntilListed(state, store, *timeline,
        [](const NoteListing &listing) { return listing.notes.isEmpty() ? 0 : listing.notes.first().id; });
}

} // namespace

BENCHMARK(BM_TimelineListing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddNoteThenTimelineListing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllNotesDesc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTimelineSelectBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllNotesDescOverBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawTimelineSelectOnWorker)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRecordsOnWorker)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllNotesDescOverWorkerBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNotesByStackDesc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetReplyCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HasAnyNotes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddNoteThenTimelineList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
