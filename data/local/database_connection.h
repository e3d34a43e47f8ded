// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/sqlite_connection.h"
#include "data/local/store_reply.h"
#include "platform/app_export.h"

#include <QObject>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class QThread;

namespace quillery {

class DatabaseWorker;
class CheckGate;

// The store's one SQLite connection, owned by a background thread. Nothing
// happens until the first statement: then the file's path is resolved, the
// worker thread starts, and the file is opened (created or upgraded) before the
// statement runs. Statements run one at a time in the order they were
// submitted. A path that could not be resolved is asked for again with the
// next statement.
class APP_EXPORT DatabaseConnection {
public:
    using PathResolver = std::function<QString()>;
    // Runs on the worker right after the file is opened, before any
    // statement. True when the file's integrity is still to be checked: the
    // worker checks it on a connection of its own beside the first reads,
    // and the first write waits for the verdict.
    using Opener = std::function<bool(sqlite::Connection &)>;

    // How long a statement waits for a lock another program holds.
    static constexpr int defaultBusyTimeoutMs = 5000;

    DatabaseConnection(PathResolver resolvePath, Opener prepare, int busyTimeoutMs = defaultBusyTimeoutMs);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    // True once the first statement has been submitted.
    bool isStarted() const { return m_thread != nullptr; }
    // Told (on this connection's thread, right after it is queued) of the
    // first statement.
    void setStartHandler(std::function<void()> handler) { m_onStart = std::move(handler); }

    // Told on this connection's thread when the file, opened and being read,
    // is found damaged by its check; every statement fails from then on. Set
    // before the first statement.
    void setDamageHandler(std::function<void()> handler) { m_onDamage = std::move(handler); }
    // The file's background check waits until releaseIntegrityCheck() (or a
    // write that needs its verdict). Set before the first statement.
    void holdIntegrityCheck();
    void releaseIntegrityCheck();
    // The database file, once it has been named; empty before.
    QString path() const { return m_path; }
    // Where the file's search index is kept; handed to the worker with the
    // first statement (or at once when it runs).
    void setSearchIndexPath(QString path);

    // The job runs on the worker; its reply is handed to `done` on the thread
    // that made this connection (one queued call, no future bookkeeping). A
    // job whose `skip` flag is set by the time its turn comes is not run and
    // replies with neither value nor error.
    template <class T>
    void run(std::function<T(sqlite::Connection &)> job, std::function<void(StoreReply<T>)> done,
        std::shared_ptr<std::atomic<bool>> skip = {})
    {
        post([job = std::move(job), done = std::move(done), skip = std::move(skip), replies = m_replies,
                 outbox = m_outbox](sqlite::Connection *connection, std::exception_ptr openError) mutable {
            StoreReply<T> reply;
            if (!(skip && skip->load())) {
                try {
                    if (openError)
                        std::rethrow_exception(openError);
                    if constexpr (std::is_void_v<T>) {
                        job(*connection);
                        reply.value = true;
                    } else {
                        reply.value = job(*connection);
                    }
                } catch (...) {
                    reply.error = std::current_exception();
                }
            }
            outbox->send(replies, [done = std::move(done), reply = std::move(reply)](bool closed) mutable {
                if (closed)
                    reply = StoreReply<T>{std::nullopt, closedError()};
                done(std::move(reply));
            });
        });
    }

private:
    using Job = std::function<void(sqlite::Connection *, std::exception_ptr)>;
    using Delivery = std::function<void(bool closed)>;

    // Replies on their way from the worker to the connection's thread, kept
    // here and not only in Qt's event queue: when the connection goes, those
    // not yet delivered are still at hand, to be answered with an error.
    class APP_EXPORT Outbox {
    public:
        // From the worker: queues the reply and asks `receiver`'s thread to deliver it.
        void send(QObject *receiver, Delivery delivery);
        // The replies never delivered, in order; none are delivered after this.
        std::deque<Delivery> takeAll();

    private:
        void deliverOne();
        std::mutex m_lock;
        std::deque<Delivery> m_waiting;
    };

    static std::exception_ptr closedError();
    void post(Job job);

    PathResolver m_resolvePath;
    Opener m_prepare;
    std::function<void()> m_onDamage;
    std::function<void()> m_onStart;
    int m_busyTimeoutMs;
    QString m_path;
    bool m_pathResolved = false;
    QString m_searchIndexPath;
    QThread *m_thread = nullptr;
    DatabaseWorker *m_worker = nullptr;
    std::shared_ptr<CheckGate> m_checkGate;
    // Lives on the creating thread; replies are delivered through it.
    QObject *m_replies;
    std::shared_ptr<Outbox> m_outbox = std::make_shared<Outbox>();
};

} // namespace quillery
