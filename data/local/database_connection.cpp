// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_connection.h"

#include <QThread>

namespace quillery {

// Lives on the store's thread and owns the connection there.
class DatabaseWorker : public QObject {
public:
    DatabaseWorker(QString path, std::exception_ptr pathError, DatabaseConnection::Opener prepare)
        : m_path(std::move(path))
        , m_openError(std::move(pathError))
        , m_prepare(std::move(prepare))
    {
    }

    void run(const std::function<void(sqlite::Connection *, std::exception_ptr)> &job)
    {
        if (!m_opened) {
            m_opened = true;
            if (!m_openError) {
                try {
                    m_connection.open(m_path);
                    m_prepare(m_connection);
                } catch (...) {
                    m_connection.close();
                    m_openError = std::current_exception();
                }
            }
        }
        job(m_openError ? nullptr : &m_connection, m_openError);
    }

    void shutDown() { m_connection.close(); }

private:
    QString m_path;
    std::exception_ptr m_openError;
    DatabaseConnection::Opener m_prepare;
    sqlite::Connection m_connection;
    bool m_opened = false;
};

DatabaseConnection::DatabaseConnection(PathResolver resolvePath, Opener prepare)
    : m_resolvePath(std::move(resolvePath))
    , m_prepare(std::move(prepare))
    , m_replies(new QObject)
{
}

DatabaseConnection::~DatabaseConnection()
{
    // Replies still queued for the UI thread are dropped with their receiver.
    const std::unique_ptr<QObject> replies(m_replies);
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] {
        worker->shutDown();
        delete worker;
    }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void DatabaseConnection::post(Job job)
{
    if (!m_thread) {
        QString path;
        std::exception_ptr pathError;
        try {
            path = m_resolvePath();
        } catch (...) {
            pathError = std::current_exception();
        }
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("quillery-database"));
        m_worker = new DatabaseWorker(path, pathError, m_prepare);
        m_worker->moveToThread(m_thread);
        m_thread->start();
    }
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, job = std::move(job)] { worker->run(job); },
                              Qt::QueuedConnection);
}

} // namespace quillery
