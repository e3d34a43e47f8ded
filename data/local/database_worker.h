// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/database_connection.h"
#include "data/local/sqlite_connection.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

namespace quillery {

// Lives on the store's thread and owns the connection there. The file is
// opened (and prepared) before the first job; a failure to open is kept and
// handed to every job instead of a connection.
class DatabaseWorker : public QObject {
public:
    DatabaseWorker(QString path, std::exception_ptr pathError, DatabaseConnection::Opener prepare);

    void run(const std::function<void(sqlite::Connection *, std::exception_ptr)> &job);
    void shutDown();

private:
    QString m_path;
    std::exception_ptr m_openError;
    DatabaseConnection::Opener m_prepare;
    sqlite::Connection m_connection;
    bool m_opened = false;
};

} // namespace quillery
