// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_fixture.h"

#include "data/local/app_database.h"

#include <QDir>

#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include <sqlite3.h>

namespace quillery::bench {

namespace {

// Builds SQLite stores filled with repeatable notes for the benchmarks. The application's own
// store class first creates the schema, then a plain SQLite connection inserts the rows in one
// transaction, and forSize() keeps each finished store for reuse. Failures pass through check(),
// which accepts the codes for success, a finished statement and an available row, and throws
// SQLite's message for the rest.
void check(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

NoteStoreFixture::NoteStoreFixture(int count)
    : m_path(QDir(m_dir.path()).filePath(QStringLiteral("quillery.sqlite")))
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(m_path.toUtf8().constData(), &db), db);
    // Let the application create its schema (and indexes) as it would.
    sqlite3_close(db);
    {
        const QString file = m_path;
        AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
        QCoro::waitFor(store.hasAnyNotes());
    }
    check(sqlite3_open(m_path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db);
    for (int i = 1; i <= 20; ++i) {
        const std::string sql = "INSERT INTO stacks (name) VALUES ('Stack " + std::to_string(i) + "');";
        check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
    }
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO notes (content, created_at, stack_id, reply_to_id) VALUES (?, ?, ?, ?);",
              -1, &insert, nullptr),
        db);
    std::mt19937 random(42);
    const std::string base
        = "Remember to look at the draft again before Friday; the figures in the second table still read wrong, "
          "and the summary needs a shorter opening line. #";
    const qint64 start = 1700000000;
    for (int i = 1; i <= count; ++i) {
        const std::string content = base + std::to_string(i);
        sqlite3_bind_text(insert, 1, content.c_str(), int(content.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, start + i * 37);
        if (i % 10 == 3)
            sqlite3_bind_int64(insert, 3, 1 + random() % 20);
        else
            sqlite3_bind_null(insert, 3);
        if (i % 10 == 7 && i > 1)
            sqlite3_bind_int64(insert, 4, 1 + random() % (i - 1));
        else
            sqlite3_bind_null(insert, 4);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Give note 1 a few replies of its own so the count has something to count.
    check(sqlite3_exec(db, "UPDATE notes SET reply_to_id = 1 WHERE id IN (7, 17, 27);", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

NoteStoreFixture &NoteStoreFixture::forSize(int count)
{
    static std::map<int, std::unique_ptr<NoteStoreFixture>> fixtures;
    // A new count gets an empty entry. If building the store throws, the entry stays empty and the
    // next call tries again.
    auto &fixture = fixtures[count];
    if (!fixture)
        fixture = std::make_unique<NoteStoreFixture>(count);
    return *fixture;
}

} // namespace quillery::bench
