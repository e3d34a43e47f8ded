// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/database_connection.h"

#include <QPointer>

#include "data/local/database_error.h"
#include "data/local/database_worker.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace quillery {

DatabaseConnection::DatabaseConnection(PathResolver resolvePath, Opener prepare, int busyTimeoutMs)
    : m_resolvePath(std::move(resolvePath))
    , m_prepare(std::move(prepare))
    , m_busyTimeoutMs(busyTimeoutMs)
    , m_replies(new QObject)
{
}

namespace {

// Replies of closed connections, answered with an error once the store is
// gone: on the event loop's next turn, or when the application object goes
// if no turn comes. Whoever awaited one then unwinds instead of waiting
// forever (and its coroutine is freed instead of leaked).
class ClosedReplies {
public:
    static void add(std::deque<std::function<void(bool)>> replies)
    {
        auto &self = instance();
        {
            const std::lock_guard<std::mutex> locked(self.m_lock);
            for (auto &reply : replies)
                self.m_waiting.push_back(std::move(reply));
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            deliver();
            return;
        }
        if (!self.m_atExit.exchange(true))
            qAddPostRoutine(&ClosedReplies::deliver);
        QMetaObject::invokeMethod(app, &ClosedReplies::deliver, Qt::QueuedConnection);
    }

private:
    static ClosedReplies &instance()
    {
        static ClosedReplies replies;
        return replies;
    }

    static void deliver()
    {
        auto &self = instance();
        for (;;) {
            std::function<void(bool)> next;
            {
                const std::lock_guard<std::mutex> locked(self.m_lock);
                if (self.m_waiting.empty())
                    break;
                next = std::move(self.m_waiting.front());
                self.m_waiting.pop_front();
            }
            next(true);
        }
        // The routine is gone with the application object; a later one registers again.
        if (!QCoreApplication::instance() || QCoreApplication::closingDown())
            self.m_atExit = false;
    }

    std::mutex m_lock;
    std::deque<std::function<void(bool)>> m_waiting;
    std::atomic<bool> m_atExit{false};
};

} // namespace

void DatabaseConnection::Outbox::send(QObject *receiver, Delivery delivery)
{
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        m_waiting.push_back(std::move(delivery));
    }
    // Each call delivers the oldest reply, so they arrive in the order the worker sent them.
    QMetaObject::invokeMethod(
        receiver, [this] { deliverOne(); }, Qt::QueuedConnection);
}

void DatabaseConnection::Outbox::deliverOne()
{
    Delivery next;
    {
        const std::lock_guard<std::mutex> locked(m_lock);
        if (m_waiting.empty())
            return;
        next = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    next(false);
}

std::deque<DatabaseConnection::Delivery> DatabaseConnection::Outbox::takeAll()
{
    const std::lock_guard<std::mutex> locked(m_lock);
    return std::exchange(m_waiting, {});
}

std::exception_ptr DatabaseConnection::closedError()
{
    return std::make_exception_ptr(
        DatabaseError(ErrorKind::DatabaseFailed, "The notes store was closed before it answered."));
}

DatabaseConnection::~DatabaseConnection()
{
    if (m_thread) {
        // Every statement already submitted runs first, and sends its reply.
        QMetaObject::invokeMethod(
            m_worker,
            [worker = m_worker] {
                worker->shutDown();
                delete worker;
            },
            Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    // The receiver goes with its queued calls; the replies they were to
    // deliver are answered with an error once this store is gone, not from
    // inside its destructor, where whoever resumed would still find it.
    delete m_replies;
    std::deque<Delivery> undelivered = m_outbox->takeAll();
    if (!undelivered.empty())
        ClosedReplies::add(std::move(undelivered));
}

void DatabaseConnection::holdIntegrityCheck()
{
    if (!m_thread && !m_checkGate)
        m_checkGate = std::make_shared<CheckGate>(false);
}

void DatabaseConnection::releaseIntegrityCheck()
{
    if (m_checkGate)
        m_checkGate->open();
}

void DatabaseConnection::setSearchIndexPath(QString path)
{
    m_searchIndexPath = path;
    if (m_worker) {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, path = std::move(path)] { worker->setSearchIndexPath(path); },
            Qt::QueuedConnection);
    }
}

void DatabaseConnection::post(Job job)
{
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("quillery-database"));
        std::function<void()> onDamage;
        if (m_onDamage) {
            onDamage = [receiver = QPointer<QObject>(m_replies), handler = m_onDamage] {
                QMetaObject::invokeMethod(
                    receiver, [handler] { handler(); }, Qt::QueuedConnection);
            };
        }
        if (!m_checkGate)
            m_checkGate = std::make_shared<CheckGate>(true);
        m_worker = new DatabaseWorker(m_prepare, m_busyTimeoutMs, std::move(onDamage), m_checkGate);
        m_worker->setSearchIndexPath(m_searchIndexPath);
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
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, path = m_path, pathError] { worker->setPath(path, pathError); },
            Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, job = std::move(job)] { worker->run(job); }, Qt::QueuedConnection);
    if (m_onStart)
        std::exchange(m_onStart, {})();
}

} // namespace quillery
