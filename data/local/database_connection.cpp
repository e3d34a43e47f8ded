// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/database_connection.h"

#include "data/local/database_worker.h"

#include <QThread>

namespace quillery {

DatabaseConnection::DatabaseConnection(PathResolver resolvePath, Opener prepare, int busyTimeoutMs)
    : m_resolvePath(std::move(resolvePath))
    , m_prepare(std::move(prepare))
    , m_busyTimeoutMs(busyTimeoutMs)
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
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("quillery-database"));
        m_worker = new DatabaseWorker(m_prepare, m_busyTimeoutMs);
        m_worker->moveToThread(m_thread);
        m_thread->start();
    }
    if (!m_pathResolved) {
        std::exception_ptr pathError;
        try {
            m_path = m_resolvePath();
            m_pathResolved = true;
        } catch (...) {
            pathError = std::current_exception();
        }
        // Queued ahead of the job, so the worker knows where to open before it runs.
        QMetaObject::invokeMethod(m_worker, [worker = m_worker, path = m_path, pathError] {
            worker->setPath(path, pathError);
        }, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, job = std::move(job)] { worker->run(job); },
                              Qt::QueuedConnection);
}

} // namespace quillery
