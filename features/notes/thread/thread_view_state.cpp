// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/thread_view_state.h"

#include "features/notes/dialogs/note_editor_sheet.h"
#include "features/notes/model/note_operations.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/model/note_text.h"
#include "features/notes/thread/original_note_text.h"

#include <QTimer>

namespace quillery {

// Holds the data behind one note's thread and runs the changes made from it. A load reads the root
// and its replies into one list, whose first entry feeds the root properties and whose remainder
// goes to the reply model. Adding, editing and deleting run as coroutines on a shared action
// runner, and each reads the thread again after its write. Those coroutines may outlive this
// object, so they hold a QPointer to it and test it after waiting. Setting the database or the
// note id loads nothing: componentComplete or an explicit load does.
QString repliesLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Reply") : QStringLiteral(" Replies"));
}

ThreadViewState::ThreadViewState(QObject *parent)
    : DraftReceiver(parent)
    , m_replies(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
    , m_dialogs(new NotesDialogPresenter(this))
    , m_actions(new ActionRunner(this))
{
    // The handlers capture a bare this; the actions object is a child, so it is deleted along with
    // the object they point to.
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

// Whitespace alone counts as no text, so a root of blanks reports false.
bool ThreadViewState::rootHasText() const
{
    return !m_thread.isEmpty() && !m_thread.first().content.trimmed().isEmpty();
}

bool ThreadViewState::rootIsLong() const
{
    return !m_thread.isEmpty() && OriginalNoteText::isLong(m_thread.first().content);
}

// Collapsed, the text is what OriginalNoteText shows; once expanded, it is revealed up to
// m_rootRevealed. A thread without a root gives an empty string.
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
    // The cap stops the count at the text's end, where rootHasMore turns false. A text two and a
    // half steps long takes three calls: one step, two steps, then its full length.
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
    if (m_database)
        m_actions->run(loadThread());
}

QCoro::Task<> ThreadViewState::loadThread()
{
    // The view may be destroyed during the read; this pointer then turns null and the members are
    // left alone.
    QPointer<ThreadViewState> self(this);
    setLoading(true);
    auto reading = m_database->getThread(m_noteId);
    QList<Note> thread = co_await reading;
    if (!self)
        co_return;
    // getThread lists the replies even when the note itself is gone; without
    // its root there is no thread to show.
    if (!thread.isEmpty() && thread.first().id != m_noteId)
        thread.clear();
    // The list and the model are both filled before threadChanged, so a listener that reads the
    // reply count and the rows finds them in agreement.
    m_thread = std::move(thread);
    // The list draws row 0 at the bottom: the oldest reply sits by the composer.
    m_replies->setNotes(m_thread.mid(1));
    Q_EMIT threadChanged();
    Q_EMIT rootTextChanged();
    setLoading(false);
    // Just the first load moves the focus; the reloads after a change leave it where the user has
    // it.
    if (!m_firstLoadDone) {
        m_firstLoadDone = true;
        // The composer appears with the loaded body; typing then goes to it.
        QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
    }
}

// Static, because callers arrive here after an await during which their own object may have gone.
QCoro::Task<> ThreadViewState::reloadIfShown(QPointer<ThreadViewState> self)
{
    if (!self)
        co_return;
    auto reloading = self->loadThread();
    co_await reloading;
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
    auto adding = NoteOperations::add(m_database, std::move(draft), place);
    const std::optional<qint64> added = co_await adding;
    if (!added)
        co_return;
    auto reloading = reloadIfShown(self);
    co_await reloading;
}

// Looks among the replies, so the root's id finds nothing. The note is copied into the flow, which
// keeps its own version even if a reload replaces the list while the sheet is open.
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
    auto editing = NoteEditorSheet::show(m_dialogs, note);
    const std::optional<NoteEditorResult> result = co_await editing;
    if (!result || !self)
        co_return;
    auto applying = NoteOperations::applyEdit(m_database, note, *result, NoteOperations::EditWrite::Always);
    co_await applying;
    auto reloading = reloadIfShown(self);
    co_await reloading;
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
    auto asking = m_dialogs->confirmDeleteNote();
    const std::optional<bool> answer = co_await asking;
    // An answer without a value differs from true just as false does, so deletion needs an
    // explicit yes.
    if (answer != true || !self)
        co_return;
    auto removing = NoteOperations::remove(m_database, note);
    co_await removing;
    auto reloading = reloadIfShown(self);
    co_await reloading;
}

} // namespace quillery
