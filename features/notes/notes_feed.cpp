// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_feed.h"

#include "data/local/live_query.h"
#include "data/local/note_listing.h"

#include <qcoro/qcorosignal.h>

namespace quillery {

NotesFeed::NotesFeed(AppDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

NotesFeed::~NotesFeed()
{
    dispose();
}

void NotesFeed::setNotes(NoteListing notes)
{
    if (m_disposed)
        return;
    m_notes = std::move(notes);
    Q_EMIT notesChanged();
}

QCoro::Task<> NotesFeed::loadCurrentNotes()
{
    QPointer<NotesFeed> self(this);
    const quint64 asOf = m_database->writesIssued();
    auto reading = m_database->getListingDesc(m_currentStackId, kListedTexts);
    NoteListing notes = co_await reading;
    if (!self)
        co_return;
    m_notesAsOf = asOf;
    m_notesOfCurrentView = true;
    setNotes(std::move(notes));
}

QCoro::Task<> NotesFeed::initialize()
{
    QPointer<NotesFeed> self(this);
    auto loading = loadCurrentNotes();
    co_await loading;
    if (!self || m_disposed)
        co_return;
    auto readingStacks = m_database->getAllStacks();
    QList<NoteStack> stacks = co_await readingStacks;
    if (!self || m_disposed)
        co_return;
    m_stacks = std::move(stacks);

    // The list just read stays current until the next write: the live query
    // need not read the whole view again at start.
    updateNotesStream(m_notesAsOf);
    m_stacksSubscription = m_database->watchAllStacks();
    m_stacksSubscription->listen([this](const QList<NoteStack> &stacks) {
        if (m_disposed)
            return;
        m_stacks = stacks;
        Q_EMIT stacksChanged();
    });
}

void NotesFeed::updateNotesStream(std::optional<quint64> heldAsOf)
{
    // The old list stays until the new view's first list replaces it.
    m_notesOfCurrentView = heldAsOf.has_value();
    m_notesSubscription = m_database->watchListingDesc(m_currentStackId, kListedTexts);
    m_notesSubscription->listen(
        [this](const NoteListing &notes) {
            m_notesOfCurrentView = true;
            setNotes(notes);
        },
        {}, heldAsOf);
}

QCoro::Task<> NotesFeed::awaitFreshNotes()
{
    // The live query's run for the writes just made is queued behind them,
    // so its list holds them: wait for that list instead of reading the whole
    // view a second time. Without a subscription, read once.
    if (!m_notesSubscription) {
        auto loading = loadCurrentNotes();
        co_await loading;
        co_return;
    }
    auto delivering = m_notesSubscription->awaitDeliveryOf(m_database->writesIssued());
    co_await delivering;
}

void NotesFeed::showTimeline()
{
    if (!m_currentStackId)
        return;
    m_currentStackId.reset();
    updateNotesStream();
}

void NotesFeed::showStack(qint64 stackId)
{
    if (m_currentStackId == stackId)
        return;
    m_currentStackId = stackId;
    updateNotesStream();
}

void NotesFeed::dispose()
{
    m_disposed = true;
    m_notesSubscription.reset();
    m_stacksSubscription.reset();
}

} // namespace quillery
