// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace quillery::test {

// Direct access to a database file with the plain SQLite API, to build old
// stores and to look at what the application wrote.
class RawDatabase {
public:
    explicit RawDatabase(const QString &path);
    ~RawDatabase();

    void exec(const QString &sql);
    // The first column of every row, as text (NULL as a null QVariant).
    QVariantList column(const QString &sql);
    QVariant scalar(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
};

} // namespace quillery::test
