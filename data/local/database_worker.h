// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/database_connection.h"
#include "data/local/integrity_check.h"
#include "data/local/sqlite_connection.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace quillery {

// Lives on the store's thread and owns the connection there. The file is
// opened (and prepared) before the first job; when that fails, the job gets
// the failure and the next job tries again, so a lock another program held
// for a while, or a folder made meanwhile, does not keep the store shut. A
// file found damaged is different: from then on no job runs on it, so
// nothing more is written into a file that is already broken.
class DatabaseWorker : public QObject {
public:
    // `onDamage` is told, on this thread, when a check finds the file damaged
    // after it was opened.
    // `checkGate` holds the background check of each opened file back until it opens.
    DatabaseWorker(DatabaseConnection::Opener prepare, int busyTimeoutMs, std::function<void()> onDamage,
        std::shared_ptr<CheckGate> checkGate);

    // The file to open; a failure to name it is handed to every job instead.
    void setPath(QString path, std::exception_ptr pathError);
    void setSearchIndexPath(const QString &path) { m_connection.setSearchIndexPath(path); }
    void run(const std::function<void(sqlite::Connection *, std::exception_ptr)> &job);
    void shutDown();

private:
    std::exception_ptr open();
    // Takes the background check's verdict once it is in; `wait` waits for it.
    void settleCheck(bool wait);

    QString m_path;
    std::exception_ptr m_pathError;
    DatabaseConnection::Opener m_prepare;
    int m_busyTimeoutMs;
    sqlite::Connection m_connection;
    std::exception_ptr m_damage;
    std::unique_ptr<IntegrityCheck> m_check;
    std::shared_ptr<CheckGate> m_checkGate;
    std::function<void()> m_onDamage;
};

} // namespace quillery
