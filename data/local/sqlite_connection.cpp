// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/sqlite_connection.h"

#include "data/local/database_error.h"
#include "data/local/search_index.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace quillery::sqlite {

Connection::Connection() = default;

// Manages one SQLite connection and sorts its failures into error kinds. After open(), statements
// come from prepare() or from the cache, and errors from running SQL pass through fail(), which
// picks the kind and remembers damage. The cached statements and the list of defined functions
// last only as long as the open handle, so close() clears both.
Connection::~Connection()
{
    close();
}

namespace {

ErrorKind kindOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return ErrorKind::DatabaseDamaged;
    case SQLITE_NOTADB:
        return ErrorKind::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::DatabaseLocked;
    case SQLITE_READONLY:
        return ErrorKind::DatabaseReadOnly;
    case SQLITE_FULL:
        return ErrorKind::DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErrorKind::DatabaseUnavailable;
    default:
        return ErrorKind::DatabaseFailed;
    }
}

} // namespace

void Connection::open(const QString &path, int busyTimeoutMs)
{
    // SQLite counts every allocation under one lock for the whole process
    // unless told not to, and nothing here reads the count: with it on, two
    // connections reading at once (a search's two halves) take turns.
    static const bool uncounted = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(uncounted);
    close();
    m_sawDamage = false;
    const int code = sqlite3_open_v2(
        path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        close();
        throw DatabaseError(ErrorKind::DatabaseUnavailable,
            "Could not open the notes database at " + path.toStdString() + ": " + message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    m_busyTimeoutMs = busyTimeoutMs;
}

bool Connection::isReadOnly() const
{
    // SQLite falls back to read-only when a file can't be written, even though open() asks for
    // both. It answers -1 for an unknown database name, hence the comparison with 1.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Connection::setSearchIndexPath(QString path)
{
    if (path == m_searchIndexPath)
        return;
    m_searchIndex.reset();
    m_searchIndexPath = std::move(path);
}

SearchIndex *Connection::searchIndex()
{
    if (!m_searchIndex && !m_searchIndexPath.isEmpty() && m_db)
        m_searchIndex = std::make_unique<SearchIndex>(m_searchIndexPath);
    return m_searchIndex.get();
}

void Connection::close()
{
    m_searchIndex.reset();
    m_pendingUpgrade = {};
    for (auto &[sql, statement] : m_cache)
        sqlite3_finalize(statement);
    m_cache.clear();
    m_functions.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::fail(int code, const std::string &message)
{
    const ErrorKind kind = kindOf(code);
    if (kind == ErrorKind::DatabaseDamaged || kind == ErrorKind::NotADatabase)
        m_sawDamage = true;
    // A message passed in wins, then the connection's latest error, then the general text for the
    // code when there is no handle.
    const std::string text = !message.empty() ? message : m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    throw DatabaseError(kind, "SqliteException(" + std::to_string(code) + "): " + text);
}

void Connection::exec(const char *sql)
{
    char *error = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        fail(code, message);
    }
}

Statement Connection::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    return Statement(*this, statement);
}

Statement Connection::prepare(const std::string &sql)
{
    return prepare(sql.c_str());
}

Statement Connection::cached(const std::string &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        sqlite3_stmt *statement = nullptr;
        const int code = sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (code != SQLITE_OK)
            fail(code);
        // The map owns this statement from here on; the returned handle is marked as not owning,
        // so it only resets it.
        it = m_cache.emplace(sql, statement).first;
    }
    return Statement(*this, it->second, false);
}

void Connection::defineFunction(const char *name, int argumentCount, FunctionBody body)
{
    const std::string key = std::string(name) + '/' + std::to_string(argumentCount);
    if (m_functions.contains(key))
        return;
    const int code
        = sqlite3_create_function_v2(m_db, name, argumentCount, SQLITE_UTF8, nullptr, body, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    m_functions.insert(key);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

qint64 Connection::totalChanges() const
{
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Connection::retryWhileLocked(const std::function<void()> &attempt)
{
    const qint64 waitMs = qint64(m_busyTimeoutMs) * lockedWriteRounds;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 before = totalChanges();
        try {
            attempt();
            return;
        } catch (const AppError &failure) {
            const bool untouched = isOpen() && !inTransaction() && totalChanges() == before;
            if (failure.kind() != ErrorKind::DatabaseLocked || !untouched || waited.elapsed() >= waitMs)
                throw;
        }
        // A lock taken without a busy wait of our own (a test's zero wait)
        // would otherwise turn this into a spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace quillery::sqlite
