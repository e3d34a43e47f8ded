// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/database_connection.h"
#include "data/local/live_query_base.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillery {

// A query that delivers its complete result list soon after it is created and
// again after every write to a table it reads. Only the newest list arrives:
// a run overtaken by a write is dropped. Destroying the query cancels it.
template <class T>
class LiveQuery final : public LiveQueryBase {
public:
    using Fetch = std::function<T(sqlite::Connection &)>;
    using OnData = std::function<void(const T &)>;
    using OnError = std::function<void(const QString &)>;

    LiveQuery(AppDatabase *database, Tables reads, Fetch fetch);

    // Subscribes; the first list follows soon after. A caller that already
    // holds the list, read when the store's writesIssued() was `heldAsOf`,
    // gets no first list while no write has been issued since: only the
    // lists after the next write.
    void listen(OnData onData, OnError onError = {}, std::optional<quint64> heldAsOf = std::nullopt)
    {
        m_onData = std::move(onData);
        m_onError = std::move(onError);
        if (!heldAsOf || !m_database || *heldAsOf != m_database->writesIssued())
            run();
        else
            m_deliveredAsOf = *heldAsOf;
    }

protected:
    void run() override;

private:
    Fetch m_fetch;
    OnData m_onData;
    OnError m_onError;
};

template <class T>
LiveQuery<T>::LiveQuery(AppDatabase *database, Tables reads, Fetch fetch)
    : LiveQueryBase(database, reads)
    , m_fetch(std::move(fetch))
{
}

template <class T>
void LiveQuery<T>::run()
{
    if (isCancelled() || !m_database)
        return;
    if (m_abandon)
        m_abandon->store(true);
    m_abandon = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++m_generation;
    const quint64 asOf = m_database->writesIssued();

    QPointer<LiveQueryBase> self(this);
    m_database->connection().template run<T>(
        m_fetch,
        [self, this, generation, asOf](StoreReply<T> reply) {
            // Dropped when the query is gone, cancelled, overtaken or skipped.
            if (!self || isCancelled() || generation != m_generation)
                return;
            if (reply.value) {
                m_deliveredAsOf = asOf;
                if (m_onData)
                    m_onData(*reply.value);
            } else if (reply.error && m_onError) {
                try {
                    std::rethrow_exception(reply.error);
                } catch (const std::exception &error) {
                    m_onError(QString::fromUtf8(error.what()));
                }
            }
            // The listener may have ended the query.
            if (self)
                Q_EMIT runFinished(!reply.value);
        },
        m_abandon);
}

} // namespace quillery
