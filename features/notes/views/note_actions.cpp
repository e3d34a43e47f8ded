// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_actions.h"

namespace quillery {

// Passes each bubble action, with its note id, to the handler the page supplied for it; the
// handlers are fixed at construction.
NoteActions::NoteActions(Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
}

void NoteActions::call(const Handler &handler, qint64 noteId)
{
    // An empty std::function throws when called, so an action the page left out has to stop here.
    if (handler)
        handler(noteId);
}

void NoteActions::toggleTask(qint64 noteId, int task) const
{
    if (m_handlers.toggleTask)
        m_handlers.toggleTask(noteId, task);
}

void NoteActions::reply(qint64 noteId) const
{
    call(m_handlers.reply, noteId);
}

void NoteActions::viewThread(qint64 noteId) const
{
    call(m_handlers.viewThread, noteId);
}

void NoteActions::moveToStack(qint64 noteId) const
{
    call(m_handlers.moveToStack, noteId);
}

void NoteActions::edit(qint64 noteId) const
{
    call(m_handlers.edit, noteId);
}

void NoteActions::remove(qint64 noteId) const
{
    call(m_handlers.remove, noteId);
}

} // namespace quillery
