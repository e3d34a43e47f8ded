// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/sqlite_statement.h"

#include "data/local/sqlite_connection.h"

#include <sqlite3.h>

#include <utility>

namespace quillery::sqlite {

// Binds parameters, steps through rows and reads columns of one SQLite statement, passing failures
// to the connection's fail(), which throws. The usual order is bind, step() until it returns
// false, reading columns only after a true, then reset() before binding again. An owned statement
// is finalized at the end; a borrowed one is put back ready for its next use.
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
        // A borrowed statement stays in the connection's cache, so it must go back with no open
        // read and no old parameters.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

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
    // A null QString still gives a non-null buffer here, so it is stored as empty text; bindNull()
    // is the way to store NULL.
    const QByteArray utf8 = value.toUtf8();
    const int code = sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

void Statement::bindUtf8(int index, std::string_view value)
{
    // The view needs no terminator because its size is passed, and SQLite copies the bytes, so
    // they may go after the call. A view whose data pointer is null binds NULL, not empty text.
    const int code = sqlite3_bind_text(m_statement, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

void Statement::bindNull(int index)
{
    const int code = sqlite3_bind_null(m_statement, index);
    if (code != SQLITE_OK)
        m_connection->fail(code);
}

void Statement::bindPointer(int index, void *pointer, const char *type)
{
    // SQL sees this parameter as NULL; only a C function asking for the same type string gets the
    // pointer. No destructor is passed, so the caller keeps ownership and must keep the object
    // alive while the statement uses it. The type string isn't copied either, so use a literal.
    const int code = sqlite3_bind_pointer(m_statement, index, pointer, type, nullptr);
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
    // The result is ignored because sqlite3_reset() only repeats the error of the last step, which
    // step() has already thrown.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

// Reads go through the column's value object: one library call per column
// instead of two (type, then content), which is most of what building a long
// list of records costs beyond stepping. The value is "unprotected", which only
// matters when other threads share the connection; ours has one thread.
namespace {

QString textOf(sqlite3_value *value)
{
    // Must come before the byte count: a number column is turned into text here, so 42 then
    // measures two bytes.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

} // namespace

QString Statement::text(int column) const
{
    // NULL gives no data and a length of zero, so it reads as an empty string; optionalText()
    // keeps the difference.
    return textOf(sqlite3_column_value(m_statement, column));
}

std::string_view Statement::utf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
}

std::optional<qint64> Statement::optionalInt64(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    // Without this check NULL would be read as 0 and look like a real value.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_int64(value);
}

std::optional<QString> Statement::optionalText(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement, column);
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return std::nullopt;
    return textOf(value);
}

} // namespace quillery::sqlite
