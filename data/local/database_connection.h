// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "sqlite.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

class QThread;

namespace quillery {

class DatabaseWorker;

// Awaits a store future and moves its result out, so the caller holds the only
// reference: a whole timeline is then freed where and when the caller drops it,
// not later by the future's bookkeeping while the worker builds the next list.
template <class T>
class TakeResult {
public:
    explicit TakeResult(QFuture<T> future)
        : m_future(std::move(future))
    {
    }

    bool await_ready() const { return m_future.isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto *watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting] {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(m_future);
    }

    T await_resume()
    {
        if constexpr (std::is_void_v<T>)
            m_future.waitForFinished(); // rethrows the statement's failure
        else
            return m_future.takeResult();
    }

private:
    QFuture<T> m_future;
};

// The store's one SQLite connection, owned by a background thread. Nothing
// happens until the first statement: then the file's path is resolved, the
// worker thread starts, and the file is opened (created or upgraded) before the
// statement runs. Statements run one at a time in the order they were submitted.
class APP_EXPORT DatabaseConnection {
public:
    using PathResolver = std::function<QString()>;
    // Runs on the worker right after the file is opened, before any statement.
    using Opener = std::function<void(sqlite::Connection &)>;

    DatabaseConnection(PathResolver resolvePath, Opener prepare);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    // True once the first statement has been submitted.
    bool isStarted() const { return m_thread != nullptr; }

    // The job runs on the worker; its result or exception settles the future,
    // which reports on the thread that awaits it. A job whose `skip` flag is set
    // by the time its turn comes is not run and settles with no result.
    template <class T>
    QFuture<T> submit(std::function<T(sqlite::Connection &)> job, std::shared_ptr<std::atomic<bool>> skip = {})
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([promise, job = std::move(job), skip = std::move(skip)](sqlite::Connection *connection,
                                                                      std::exception_ptr openError) {
            if (skip && skip->load()) {
                promise->finish();
                return;
            }
            try {
                if (openError)
                    std::rethrow_exception(openError);
                if constexpr (std::is_void_v<T>)
                    job(*connection);
                else
                    promise->addResult(job(*connection));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

private:
    using Job = std::function<void(sqlite::Connection *, std::exception_ptr)>;
    void post(Job job);

    PathResolver m_resolvePath;
    Opener m_prepare;
    QThread *m_thread = nullptr;
    DatabaseWorker *m_worker = nullptr;
};

} // namespace quillery
