// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace quillery {

// Any failure of the note store: an SQLite error, a file that cannot be opened,
// a row that fails its checks. The message is fit to show behind a screen's prefix.
class APP_EXPORT DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace sqlite {

class Statement;

// One SQLite connection. Used only on the store's worker thread.
class APP_EXPORT Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens or creates the file; throws DatabaseError.
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs statements that take no parameters and return no rows.
    void exec(const char *sql);
    Statement prepare(const char *sql);
    Statement prepare(const std::string &sql);
    // The same statement text is compiled once per connection and reused; the
    // statement is reset when the returned handle goes.
    Statement cached(const std::string &sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    sqlite3 *handle() const { return m_db; }

    [[noreturn]] void fail(int code) const;

private:
    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> m_cache;
};

// A prepared statement. Parameters are 1-based, columns 0-based.
class APP_EXPORT Statement {
public:
    Statement(Connection &connection, sqlite3_stmt *statement, bool owned = true);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, qint64 value);
    void bind(int index, const QString &value);
    void bindNull(int index);
    template <class T>
    void bind(int index, const std::optional<T> &value)
    {
        if (value)
            bind(index, *value);
        else
            bindNull(index);
    }

    // True while a row is available.
    bool step();
    void reset();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    std::optional<qint64> optionalInt64(int column) const;
    std::optional<QString> optionalText(int column) const;

private:
    Connection *m_connection;
    sqlite3_stmt *m_statement;
    bool m_owned;
};

} // namespace sqlite
} // namespace quillery
