// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/database_connection.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>

namespace quillery {

// Awaits one statement on the store's worker and yields its result (or
// throws its failure) on the awaiting thread.
template <class T>
class StoreCall {
public:
    StoreCall(DatabaseConnection &connection, std::function<T(sqlite::Connection &)> job)
        : m_connection(connection)
        , m_job(std::move(job))
    {
    }

    bool await_ready() const { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_connection.run<T>(std::move(m_job), [this, awaiting](StoreReply<T> reply) {
            m_reply = std::move(reply);
            awaiting.resume();
        });
    }

    T await_resume()
    {
        if (m_reply.error)
            std::rethrow_exception(m_reply.error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_reply.value);
    }

private:
    DatabaseConnection &m_connection;
    std::function<T(sqlite::Connection &)> m_job;
    StoreReply<T> m_reply;
};

} // namespace quillery
