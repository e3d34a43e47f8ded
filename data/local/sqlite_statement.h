// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <optional>
#include <string_view>

struct sqlite3_stmt;

namespace quillery::sqlite {

class Connection;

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
    // Text already in UTF-8, copied by SQLite.
    void bindUtf8(int index, std::string_view value);
    void bindNull(int index);
    // A pointer for a function of the application's own, of the named type;
    // SQL sees it as NULL. It must outlive the statement's steps.
    void bindPointer(int index, void *pointer, const char *type);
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
    // The column's text as stored, UTF-8 (valid or not); valid until the
    // next step or reset.
    std::string_view utf8(int column) const;
    std::optional<qint64> optionalInt64(int column) const;
    std::optional<QString> optionalText(int column) const;

private:
    Connection *m_connection;
    sqlite3_stmt *m_statement;
    bool m_owned;
};

} // namespace quillery::sqlite
