// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_bubble_state.h"

#include "data/local/app_database.h"

namespace quillery {

// Keeps a bubble's reply count in step with its note while sparing the database. Setters for the
// database, note id and listed replies all schedule one queued check, which queries only if the id
// or the listed replies differ from the last query. Each query carries a generation, and an answer
// from an outdated one is dropped.
void NoteBubbleState::setDatabase(AppDatabase *database)
{
    if (m_database == database)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
    askReplyCount();
}

void NoteBubbleState::setNoteId(qint64 noteId)
{
    if (m_noteId == noteId)
        return;
    m_noteId = noteId;
    Q_EMIT noteIdChanged();
    askReplyCount();
}

void NoteBubbleState::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

void NoteBubbleState::setRepliesInList(int replies)
{
    if (m_repliesInList == replies)
        return;
    m_repliesInList = replies;
    Q_EMIT repliesInListChanged();
    askReplyCount();
}

void NoteBubbleState::askReplyCount()
{
    if (m_askScheduled)
        return;
    m_askScheduled = true;
    // Queued, so a row that gets id 7 and 3 listed replies in the same turn makes one query, with
    // both values in place.
    QMetaObject::invokeMethod(this, &NoteBubbleState::askIfStale, Qt::QueuedConnection);
}

void NoteBubbleState::askIfStale()
{
    m_askScheduled = false;
    // A row that now shows another note, or whose note's replies changed.
    if (!m_database || m_noteId <= 0 || (m_noteId == m_askedFor && m_repliesInList == m_askedWithReplies))
        return;
    // Noted before the answer arrives, so further checks for the same pair do not ask again while
    // it is pending.
    m_askedFor = m_noteId;
    m_askedWithReplies = m_repliesInList;
    ++m_countQueries;
    loadReplyCount(m_noteId, ++m_generation);
}

QCoro::Task<> NoteBubbleState::loadReplyCount(qint64 noteId, quint64 generation)
{
    QPointer<NoteBubbleState> self(this);
    int count = 0;
    try {
        auto counting = m_database->getReplyCount(noteId);
        count = co_await counting;
    } catch (const std::exception &) {
        // The count stays at 0 and "View thread" stays hidden.
        co_return;
    }
    // Dropped when the bubble is gone or now shows another note.
    if (!self || generation != m_generation)
        co_return;
    if (m_replyCount != count) {
        m_replyCount = count;
        Q_EMIT replyCountChanged();
    }
}

} // namespace quillery
