// SPDX-License-Identifier: GPL-3.0-or-later
// Search at 100,000 notes: one search against SQLite stepping the same LIKE
// scan by itself, and typing a word at ten keys a second until its list.
#include "data/local/app_database.h"
#include "features/notes/search/search_page_state.h"
#include "features/notes/search/search_service.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <random>
#include <stdexcept>

using namespace quillery;

namespace {

// The word searched for: about one note in a hundred holds it.
constexpr const char *kRareWord = "velvet";

void check(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Notes of mixed lengths (mostly a line or two, some paragraphs, a few long
// pastes), one in ten a reply, one in five in one of 200 stacks, a few with
// accented letters, and the rare word in about 1 %.
class SearchStore {
public:
    explicit SearchStore(int count)
        : m_path(QDir(m_dir.path()).filePath(QStringLiteral("quillery.sqlite")))
    {
        {
            const QString file = m_path;
            AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
            QCoro::waitFor(store.hasAnyNotes());
        }
        sqlite3 *db = nullptr;
        check(sqlite3_open(m_path.toUtf8().constData(), &db), db);
        check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db);
        std::mt19937 random(7);
        const std::vector<std::string> words = {"the", "a", "note", "meeting", "tomorrow", "idea", "remember", "call",
            "buy", "milk", "project", "draft", "review", "garden", "recipe", "book", "read", "write", "plan", "travel",
            "ticket", "friday", "email", "answer", "question", "music", "film", "river", "window", "coffee", "paper",
            "figures", "summary", "budget", "holiday", "train", "école", "café", "naïve", "Straße", "über", "señal",
            "déjà", "vu", "résumé"};
        for (int i = 1; i <= 200; ++i) {
            const std::string sql = "INSERT INTO stacks (name, created_at) VALUES ('Stack " + std::to_string(i) + "', "
                + std::to_string(1600000000 + i) + ");";
            check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
        }
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db,
                  "INSERT INTO notes (content, created_at, stack_id, reply_to_id) VALUES (?, ?, ?, ?);", -1, &insert,
                  nullptr),
            db);
        std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
        for (int i = 1; i <= count; ++i) {
            const int roll = int(random() % 100);
            const int length = roll < 60 ? 20 + int(random() % 100)
                : roll < 95              ? 120 + int(random() % 500)
                                         : 600 + int(random() % 3000);
            std::string content;
            while (int(content.size()) < length) {
                if (!content.empty())
                    content += ' ';
                content += words[size_t(pick(random))];
            }
            if (i % 100 == 42)
                content.insert(content.size() / 2, std::string(" ") + kRareWord + " ");
            // An emoji and a percentage now and then, as people write them.
            if (i % 100 == 17)
                content += " \xF0\x9F\x8E\x89 50% off";
            sqlite3_bind_text(insert, 1, content.c_str(), int(content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, 1700000000 + qint64(i) * 37);
            if (i % 5 == 1)
                sqlite3_bind_int64(insert, 3, 1 + random() % 200);
            else
                sqlite3_bind_null(insert, 3);
            if (i % 10 == 7)
                sqlite3_bind_int64(insert, 4, 1 + random() % (i - 1));
            else
                sqlite3_bind_null(insert, 4);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);

        const QString file = m_path;
        db_ = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }

    static SearchStore &forSize(int count)
    {
        static std::map<int, std::unique_ptr<SearchStore>> stores;
        auto &store = stores[count];
        if (!store)
            store = std::make_unique<SearchStore>(count);
        return *store;
    }

    QString path() const { return m_path; }
    AppDatabase *db() const { return db_.get(); }
    // The same store with its search index built (once).
    AppDatabase *indexed()
    {
        if (!m_indexed) {
            const QString file = m_path;
            m_indexed = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
            m_indexed->useSearchIndex(QDir(m_dir.path()).filePath(QStringLiteral("search.sqlite")));
            QCoro::waitFor(m_indexed->awaitSearchIndex());
        }
        return m_indexed.get();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<AppDatabase> db_;
    std::unique_ptr<AppDatabase> m_indexed;
};

// SQLite's own case-blind LIKE over the same rows, stepped to the end on the
// calling thread with the store's page cache size: the floor of any search.
class RawScan {
public:
    explicit RawScan(const QString &path)
    {
        check(sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr), m_db);
        check(sqlite3_exec(m_db, "PRAGMA cache_size = -32768;", nullptr, nullptr, nullptr), m_db);
        check(sqlite3_prepare_v2(m_db, "SELECT id FROM notes WHERE lower(content) LIKE ?1;", -1, &m_statement, nullptr),
            m_db);
        const std::string pattern = std::string("%") + kRareWord + "%";
        sqlite3_bind_text(m_statement, 1, pattern.c_str(), int(pattern.size()), SQLITE_TRANSIENT);
    }
    ~RawScan()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    int step()
    {
        int rows = 0;
        while (sqlite3_step(m_statement) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(m_statement);
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One search by the service and one raw scan, in turns, so that the drift
// of a shared machine hits both alike. "ratio" is the first over the second.
void BM_SearchOverRawScan(benchmark::State &state)
{
    SearchStore &store = SearchStore::forSize(int(state.range(0)));
    RawScan raw(store.path());
    SearchService service(store.db());
    double ours = 0;
    double baseline = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        const auto rawStart = Clock::now();
        benchmark::DoNotOptimize(raw.step());
        baseline += msSince(rawStart);
        const auto start = Clock::now();
        hits = test::await(service.search(QString::fromLatin1(kRareWord))).size();
        ours += msSince(start);
    }
    state.counters["ratio"] = ours / baseline;
    state.counters["search_ms"] = ours / double(state.iterations());
    state.counters["raw_ms"] = baseline / double(state.iterations());
    state.counters["hits"] = double(hits);
}

// Runs the event loop for `ms`, as the time between two keys.
void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
}

// The word typed into a fresh search page at ten keys a second (each key a
// change of the text and of the caret, as the field reports them): the time
// from the last key to the final list, and that time less one raw scan.
void BM_TypingToFinalList(benchmark::State &state)
{
    SearchStore &store = SearchStore::forSize(int(state.range(0)));
    RawScan raw(store.path());
    double afterLastKey = 0;
    double baseline = 0;
    const QString word = QString::fromLatin1(kRareWord);
    for (auto _ : state) {
        const auto rawStart = Clock::now();
        benchmark::DoNotOptimize(raw.step());
        baseline += msSince(rawStart);

        SearchPageState page;
        page.setDatabase(store.db());
        Clock::time_point lastKey;
        for (qsizetype typed = 1; typed <= word.size(); ++typed) {
            lastKey = Clock::now();
            page.queryChanged(word.left(typed));
            page.queryChanged(word.left(typed));
            if (typed < word.size())
                runEventsFor(100);
        }
        while (page.isSearching())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = msSince(lastKey);
        afterLastKey += ms;
        state.SetIterationTime(ms / 1000.0);
        if (page.results()->rowCount() == 0)
            state.SkipWithError("the final list is empty");
    }
    state.counters["raw_ms"] = baseline / double(state.iterations());
    state.counters["beyond_raw_ms"] = (afterLastKey - baseline) / double(state.iterations());
}

// The search index built anew over the store, beside a plain FTS5 trigram
// table filled with the same texts in one statement (what the sqlite3 shell
// would do), in turns. "ratio" is the first over the second.
void BM_IndexBuildOverPlainFts5(benchmark::State &state)
{
    SearchStore &store = SearchStore::forSize(int(state.range(0)));
    double ours = 0;
    double plain = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        {
            const QString fts = dir.filePath(QStringLiteral("plain.sqlite"));
            sqlite3 *db = nullptr;
            check(sqlite3_open(fts.toUtf8().constData(), &db), db);
            const std::string attach = "ATTACH DATABASE '" + store.path().toStdString() + "' AS notes;";
            check(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), db);
            const auto start = Clock::now();
            check(sqlite3_exec(db,
                      "CREATE VIRTUAL TABLE plain USING fts5(text, tokenize = 'trigram case_sensitive 1', "
                      "columnsize = 0); INSERT INTO plain (rowid, text) SELECT id, content FROM notes.notes;",
                      nullptr, nullptr, nullptr),
                db);
            plain += msSince(start);
            sqlite3_close(db);
        }
        const QString file = store.path();
        AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
        QCoro::waitFor(db.hasAnyNotes());
        const auto start = Clock::now();
        db.useSearchIndex(dir.filePath(QStringLiteral("index.sqlite")));
        QCoro::waitFor(db.awaitSearchIndex());
        ours += msSince(start);
    }
    state.counters["ours_s"] = ours / 1000 / double(state.iterations());
    state.counters["plain_fts5_s"] = plain / 1000 / double(state.iterations());
    state.counters["ratio"] = ours / plain;
}

// Queries the trigram index cannot take (an emoji, one or two letters, a
// percentage), with the index built: the time to the first screen of hits
// and to the whole list.
const QStringList kShortQueries = {QStringLiteral("\U0001F389"), QStringLiteral("é"), QStringLiteral("vu"),
    QStringLiteral("50%"), QStringLiteral("e_")};

void BM_ShortQueries(benchmark::State &state)
{
    SearchStore &store = SearchStore::forSize(int(state.range(0)));
    AppDatabase *db = store.indexed();
    const QString query = kShortQueries.at(state.range(1));
    SearchService service(db);
    double first = 0;
    double whole = 0;
    qsizetype hits = 0;
    for (auto _ : state) {
        auto stop = std::make_shared<std::atomic<bool>>(false);
        auto start = Clock::now();
        benchmark::DoNotOptimize(test::await(service.searchFirst(query, 50, stop)));
        first += msSince(start);
        start = Clock::now();
        const std::optional<QList<SearchHit>> all = test::await(service.searchAll(query, stop));
        whole += msSince(start);
        hits = all ? all->size() : 0;
    }
    state.SetLabel(query.toStdString());
    state.counters["first_ms"] = first / double(state.iterations());
    state.counters["whole_ms"] = whole / double(state.iterations());
    state.counters["hits"] = double(hits);
}

} // namespace

BENCHMARK(BM_SearchOverRawScan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingToFinalList)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
BENCHMARK(BM_ShortQueries)->ArgsProduct({{1000000}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IndexBuildOverPlainFts5)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
