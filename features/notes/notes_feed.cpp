// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_feed.h"

namespace quillery {

NotesFeed::NotesFeed(AppDatabase *database, NoteListModel *notes, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_notes(notes)
{
}

NotesFeed::~NotesFeed()
{
    dispose();
}

QCoro::Task<> NotesFeed::initialize()
{
    QPointer<NotesFeed> self(this);
    auto readingStacks = m_database->getAllStacks();
    QList<NoteStack> stacks = co_await readingStacks;
    if (!self || m_disposed)
        co_return;
    m_stacks = std::move(stacks);
    if (m_notes)
        m_notes->setStacks(m_stacks, !m_currentStackId);
    auto showing = showCurrent();
    co_await showing;
    if (!self || m_disposed)
        co_return;
    m_stacksSubscription = m_database->watchAllStacks();
    m_stacksSubscription->listen([this](const QList<NoteStack> &stacks) {
        if (m_disposed)
            return;
        m_stacks = stacks;
        Q_EMIT stacksChanged();
    });
}

QCoro::Task<> NotesFeed::showCurrent()
{
    if (!m_notes || m_disposed)
        co_return;
    const NoteScope scope = m_currentStackId ? NoteScope::stack(*m_currentStackId) : NoteScope::timeline();
    auto showing = m_notes->show(m_database, scope);
    co_await showing;
}

QCoro::Task<> NotesFeed::showTimeline()
{
    m_currentStackId.reset();
    return showCurrent();
}

QCoro::Task<> NotesFeed::showStack(qint64 stackId)
{
    m_currentStackId = stackId;
    return showCurrent();
}

QCoro::Task<> NotesFeed::awaitFreshNotes()
{
    QPointer<NoteListModel> notes = m_notes;
    if (!notes)
        co_return;
    auto settling = notes->awaitSettled();
    co_await settling;
}

void NotesFeed::dispose()
{
    m_disposed = true;
    m_stacksSubscription.reset();
}

} // namespace quillery
