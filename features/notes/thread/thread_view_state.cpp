// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/thread_view_state.h"

#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/model/note_text.h"
#include "features/notes/thread/original_note_text.h"

#include "platform/platform_services.h"

#include <QTimer>

namespace quillery {

QString repliesLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Reply") : QStringLiteral(" Replies"));
}

ThreadViewState::ThreadViewState(QObject *parent)
    : DraftReceiver(parent)
    , m_replies(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
    , m_dialogs(new NotesDialogPresenter(NotesDialogPresenter::DeleteConfirmation::Card, this))
    , m_actions(new ActionRunner(this))
{
    m_replyActions = new NoteActions({.reply = {},
                                         .viewThread = {},
                                         .moveToStack = {},
                                         .edit = [this](qint64 id) { editNote(id); },
                                         .remove = [this](qint64 id) { deleteNote(id); }},
        this);
    // Replies carry no stack chips: a reply lives where its root note lives.
    m_replies->setStacks({}, false);
}

ThreadViewState::~ThreadViewState() = default;

void ThreadViewState::setDatabase(AppDatabase *database)
{
    if (m_database == database)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
}

void ThreadViewState::setServices(AppServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    m_actions->setToasts(services ? services->toasts() : nullptr);
    Q_EMIT servicesChanged();
}

NoteOperations ThreadViewState::operations() const
{
    return NoteOperations(m_database, AttachmentStorage::in(m_services ? m_services->platform() : PlatformServices{}));
}

void ThreadViewState::setNoteId(qint64 noteId)
{
    if (m_noteId == noteId)
        return;
    m_noteId = noteId;
    Q_EMIT noteIdChanged();
}

void ThreadViewState::componentComplete()
{
    m_completed = true;
    load();
}

QString ThreadViewState::rootTimestamp() const
{
    return m_thread.isEmpty() ? QString() : formatTimestamp(m_thread.first().createdAt());
}

bool ThreadViewState::rootHasText() const
{
    return !m_thread.isEmpty() && !m_thread.first().content.trimmed().isEmpty();
}

bool ThreadViewState::rootIsLong() const
{
    return !m_thread.isEmpty() && OriginalNoteText::isLong(m_thread.first().content);
}

QString ThreadViewState::rootText() const
{
    if (m_thread.isEmpty())
        return QString();
    const QString &content = m_thread.first().content;
    return m_rootRevealed > 0 ? NoteText::revealed(content, m_rootRevealed) : OriginalNoteText::shown(content, false);
}

bool ThreadViewState::rootHasMore() const
{
    return rootIsLong() && m_rootRevealed < m_thread.first().content.size();
}

void ThreadViewState::rootShowMore()
{
    if (!rootIsLong())
        return;
    m_rootRevealed = std::min(m_thread.first().content.size(), m_rootRevealed + NoteText::revealStep);
    Q_EMIT rootExpandedChanged();
    Q_EMIT rootTextChanged();
}

void ThreadViewState::rootShowLess()
{
    if (m_rootRevealed == 0)
        return;
    m_rootRevealed = 0;
    Q_EMIT rootExpandedChanged();
    Q_EMIT rootTextChanged();
}

void ThreadViewState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ThreadViewState::load()
{
    if (!m_database)
        return;
    setLoading(true);
    m_query = m_database->watchThread(m_noteId);
    m_query->listen([this](const QList<Note> &thread) { showThread(thread); },
        [this](const QString &message) {
            setLoading(false);
            if (m_services)
                m_services->toasts()->showFailure(message);
        });
}

void ThreadViewState::showThread(QList<Note> thread)
{
    // The replies are listed even when the note itself is gone; without its
    // root there is no thread to show.
    if (!thread.isEmpty() && thread.first().id != m_noteId)
        thread.clear();
    m_thread = std::move(thread);
    // A root edited down to a short text has nothing left to fold.
    if (!rootIsLong())
        m_rootRevealed = 0;
    // The list draws row 0 at the bottom: the oldest reply sits by the composer.
    m_replies->setNotes(m_thread.mid(1));
    Q_EMIT threadChanged();
    Q_EMIT rootExpandedChanged();
    Q_EMIT rootTextChanged();
    setLoading(false);
    if (!m_firstLoadDone) {
        m_firstLoadDone = true;
        // The composer appears with the loaded body; typing then goes to it.
        QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
    }
}

QCoro::Task<> ThreadViewState::awaitShown(QPointer<ThreadViewState> self)
{
    if (!self || !self->m_query || !self->m_database)
        co_return;
    auto delivering = self->m_query->awaitDeliveryOf(self->m_database->writesIssued());
    co_await delivering;
}

QCoro::Task<bool> ThreadViewState::storeDraft(NoteDraft draft)
{
    if (!m_database)
        co_return false;
    auto adding = m_actions->runAndWait(addReply(std::move(draft)));
    const bool stored = co_await adding;
    co_return stored;
}

QCoro::Task<> ThreadViewState::addReply(NoteDraft draft)
{
    QPointer<ThreadViewState> self(this);
    // A reply lives in the stack of the note it answers.
    NotePlace place{m_thread.isEmpty() ? std::nullopt : m_thread.first().stackId, m_noteId};
    auto adding = operations().add(std::move(draft), place);
    const std::optional<qint64> added = co_await adding;
    if (!added)
        co_return;
    // The composer clears once its reply is in the list.
    auto showing = awaitShown(self);
    co_await showing;
}

void ThreadViewState::editNote(qint64 noteId)
{
    if (!m_database)
        return;
    if (const auto note = m_replies->noteById(noteId))
        m_actions->run(editFlow(*note));
}

QCoro::Task<> ThreadViewState::editFlow(Note note)
{
    QPointer<ThreadViewState> self(this);
    auto editing = operations().editInEditor(*m_dialogs, this, std::move(note), NoteOperations::EditWrite::Always);
    const bool written = co_await editing;
    if (!written)
        co_return;
    auto showing = awaitShown(self);
    co_await showing;
}

void ThreadViewState::deleteNote(qint64 noteId)
{
    if (!m_database)
        return;
    if (const auto note = m_replies->noteById(noteId))
        m_actions->run(deleteFlow(*note));
}

QCoro::Task<> ThreadViewState::deleteFlow(Note note)
{
    QPointer<ThreadViewState> self(this);
    auto removing = operations().confirmAndRemove(*m_dialogs, std::move(note));
    const bool removed = co_await removing;
    if (!removed)
        co_return;
    auto showing = awaitShown(self);
    co_await showing;
}

} // namespace quillery
