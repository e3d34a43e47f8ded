// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/live_query.h"

#include "platform/pending_answer.h"

#include <algorithm>

namespace quillery {

// Enters a live query in its store's list on creation and removes it on cancel or destruction. A
// write first outdates the current run through m_generation and the abandon flag; a new run starts
// when the write settles.
LiveQueryBase::LiveQueryBase(AppDatabase *database, Tables reads)
    : m_database(database)
    , m_reads(reads)
{
    if (database)
        database->m_liveQueries.push_back(this);
}

LiveQueryBase::~LiveQueryBase()
{
    cancel();
}

void LiveQueryBase::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_abandon)
        m_abandon->store(true);
    // Null once the store is gone, and then there is no list to leave.
    if (m_database) {
        auto &queries = m_database->m_liveQueries;
        queries.erase(std::remove(queries.begin(), queries.end(), this), queries.end());
    }
}

QCoro::Task<> LiveQueryBase::awaitDeliveryOf(quint64 asOf)
{
    QPointer<LiveQueryBase> self(this);
    while (self && !m_cancelled && m_deliveredAsOf < asOf) {
        // The query's end (or the application's) ends the wait as well: a
        // wait on its signal alone would never resume after it.
        PendingAnswer finished;
        const QMetaObject::Connection run = connect(
            this, &LiveQueryBase::runFinished, this, [finished](bool failed) mutable { finished.give(failed); });
        const QMetaObject::Connection end
            = connect(this, &QObject::destroyed, [finished]() mutable { finished.give(true); });
        auto waiting = finished.wait();
        const QVariant failed = co_await waiting;
        if (!self)
            co_return;
        disconnect(run);
        disconnect(end);
        if (!failed.isValid() || failed.toBool())
            co_return;
    }
}

void LiveQueryBase::writeIssued()
{
    // The run in flight no longer shows the newest state: drop it.
    ++m_generation;
    if (m_abandon)
        m_abandon->store(true);
}

void LiveQueryBase::writeSettled()
{
    run();
}

} // namespace quillery
