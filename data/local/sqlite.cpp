// SPDX-License-Identifier: GPL-3.0-or-later
#include "sqlite.h"

#include <sqlite3.h>

namespace quillery::sqlite {

// Wraps an SQLite connection and its statements so that failures surface as DatabaseError and
// handles are released by destructors. A Connection is opened first and then hands out Statement
// objects, which are bound, stepped and read column by column. Those from prepare() own their
// handle, while those from cached() borrow one that the connection keeps until close(). Each
// Statement points back to its Connection to report errors, so it must be gone before the
// connection is closed or destroyed.
Connection::~Connection()
{
    close();
}

void Connection::open(const QString &path)
{
    close();
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the error text and has to be
        // closed. The text is copied first because close() frees it.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        close();
        throw DatabaseError("Could not open the notes database at " + path.toStdString() + ": " + message);
    }
    // With extended codes on, errors are more exact: a broken UNIQUE constraint gives 2067 instead
    // of the general 19.
    sqlite3_extended_result_codes(m_db, 1);
}

void Connection::close()
{
    // Cached statements belong to the connection and nothing else finalizes them. Left alive, they
    // would keep SQLite from really releasing the database after sqlite3_close_v2().
    for (auto &[sql, statement] : m_cache)
        sqlite3_finalize(statement);
    m_cache.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The text comes from the connection's most recent error, so call this straight after the failing
// call, before another SQLite call replaces it.
void Connection::fail(int code) const
{
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    throw DatabaseError("SqliteException(" + std::to_string(code) + "): " + message);
}

void Connection::exec(const char *sql)
{
    char *error = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(code);
        // SQLite allocated this text, so it is freed once copied and before the throw; freeing
        // null does nothing.
        sqlite3_free(error);
        throw DatabaseError("SqliteException(" + std::to_string(code) + "): " + message);
    }
}

Statement Connection::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    // Only the first statement in the text is compiled. Text holding nothing but blanks or
    // comments succeeds with a null statement, which the Statement destructor accepts.
    const int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    return Statement(*this, statement);
}

Statement Connection::prepare(const std::string &sql)
{
    return prepare(sql.c_str());
}

// The key is the exact text, so a difference in spacing compiles a second statement. Two live
// handles for the same text would share one cursor and one set of bindings, so let the first go
// before asking again.
Statement Connection::cached(const std::string &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end()) {
        sqlite3_stmt *statement = nullptr;
        const int code = sqlite3_prepare_v3(m_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (code != SQLITE_OK)
            fail(code);
        // Stored only after a successful compile, so a failed one leaves no entry behind.
        it = m_cache.emplace(sql, statement).first;
    }
    return Statement(*this, it->second, false);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

Statement::Statement(Connection &connection, sqlite3_stmt *statement, bool owned)
    : m_connection(&connection)
    , m_statement(statement)
    , m_owned(owned)
{
}

Statement::~Statement()
{
    if (!m_statement)
        return;
    if (m_owned) {
        sqlite3_finalize(m_statement);
    } else {
        // Resetting ends the statement's read, which could otherwise hold a lock, but keeps its
        // parameters. Those are cleared separately so the next user of the cached statement
        // doesn't inherit them.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

// The source is left with a null statement, which its destructor skips; otherwise the handle would
// be released twice.
Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection)
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_owned(other.m_owned)
{
}

void Statement::bind(int index, qint64 value)
{
    const int code = sqlite3_bind_int64(m_statement, index, value);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

void Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // The length is in bytes, not QString units: "é" is one unit but two bytes. SQLITE_TRANSIENT
    // makes SQLite take its own copy, needed because utf8 is gone when this returns.
    const int code = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

void Statement::bindNull(int index)
{
    const int code = sqlite3_bind_null(m_statement, index);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

bool Statement::step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    m_connection->fail(code);
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    // A NULL column reads as 0 here; optionalInt64() tells the two apart.
    return sqlite3_column_int64(m_statement, column);
}

// Reads go through the column's value object: one library call per column
// instead of two (type, then content), which is most of what building a long
// list of records costs beyond stepping. The value is "unprotected", which only
// matters when other threads share the connection; ours has one thread.
namespace {

QString textOf(sqlite3_value *value)
{
    // The text is fetched before its size because this call may convert the value, and the byte
    // count must describe the UTF-8 result.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

} // namespace

QString Statement::text(int column) const
{
    return textOf(sqlite3_column_value(m_statement, column));
}

std::optional<qint64> Statement::optionalInt64(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_int64(value);
}

std::optional<QString> Statement::optionalText(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    // The type is checked before textOf() can convert the value. NULL gives nullopt, while a
    // stored empty text gives an empty string.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return textOf(value);
}

} // namespace quillery::sqlite
