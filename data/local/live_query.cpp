// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/live_query.h"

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
