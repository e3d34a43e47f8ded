// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/thread_view_state.h"

#include "chrome/user_message.h"

#include "features/notes/model/attachment_storage.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/model/note_text.h"
#include "features/notes/thread/original_note_text.h"

#include "platform/platform_services.h"

#include <QCoreApplication>
#include <QTimer>

namespace quillery {

QString repliesLabel(int count)
{
    // English keeps its singular for one and its plural otherwise; a
    // translation gives each source the plural forms of its language.
    return count == 1 ? QCoreApplication::translate("Thread", "%n Reply", nullptr, count)
                      : QCoreApplication::translate("Thread", "%n Replies", nullptr, count);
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
                                         .remove = [this](qint64 id) { deleteNote(id); },
                                         .toggleTask = [this](qint64 id, int task) { toggleTask(id, task); }},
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
    return m_root ? formatTimestamp(m_root->createdAt()) : QString();
}

bool ThreadViewState::rootHasText() const
{
    return m_root && !m_root->content.trimmed().isEmpty();
}

bool ThreadViewState::rootIsLong() const
{
    return m_root && OriginalNoteText::isLong(m_root->content);
}

QString ThreadViewState::rootText() const
{
    if (!m_root)
        return QString();
    const QString &content = m_root->content;
    return m_rootRevealed > 0 ? NoteText::revealed(content, m_rootRevealed) : OriginalNoteText::shown(content, false);
}

bool ThreadViewState::rootHasMore() const
{
    return rootIsLong() && m_rootRevealed < m_root->content.size();
}

void ThreadViewState::rootShowMore()
{
    if (!rootIsLong())
        return;
    m_rootRevealed = std::min(m_root->content.size(), m_rootRevealed + NoteText::revealStep);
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
    disconnect(m_changes);
    // The root is read whole; the replies by window, like any list.
    m_changes = connect(m_database, &AppDatabase::changed, this, &ThreadViewState::onStoreChanged);
    connect(m_replies, &NoteListModel::countChanged, this, &ThreadViewState::threadChanged, Qt::UniqueConnection);
    connect(m_replies, &NoteListModel::modelReset, this, &ThreadViewState::threadChanged, Qt::UniqueConnection);
    readRoot();
}

QCoro::Task<> ThreadViewState::readRoot()
{
    QPointer<ThreadViewState> self(this);
    const quint64 reading = ++m_rootReads;
    std::optional<Note> root;
    try {
        auto rooting = m_database->getNote(m_noteId);
        root = co_await rooting;
        if (!self || reading != m_rootReads)
            co_return;
        // A reply is no thread of its own.
        if (root && root->replyToId)
            root.reset();
        if (root && m_replies->scope() != NoteScope::replies(m_noteId)) {
            auto showing = m_replies->show(m_database, NoteScope::replies(m_noteId));
            co_await showing;
            if (!self || reading != m_rootReads)
                co_return;
        }
    } catch (const std::exception &error) {
        if (!self || reading != m_rootReads)
            co_return;
        setLoading(false);
        if (m_services)
            m_services->toasts()->showFailure(userMessageFor(error));
        co_return;
    }
    showRoot(std::move(root));
}

void ThreadViewState::onStoreChanged(const StoreChanges &changes)
{
    if (!changes.rowsComplete) {
        readRoot();
        return;
    }
    for (const StoreChanges::NoteChange &change : changes.notes) {
        if (change.id == m_noteId) {
            readRoot();
            return;
        }
    }
}

void ThreadViewState::showRoot(std::optional<Note> root)
{
    m_root = std::move(root);
    // A root edited down to a short text has nothing left to fold.
    if (!rootIsLong())
        m_rootRevealed = 0;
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
    if (!self)
        co_return;
    QPointer<NoteListModel> replies = self->m_replies;
    auto settling = replies->awaitSettled();
    co_await settling;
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
    NotePlace place{m_root ? m_root->stackId : std::nullopt, m_noteId};
    auto adding = operations().add(std::move(draft), place);
    const std::optional<qint64> added = co_await adding;
    if (!added)
        co_return;
    // The composer clears once its reply is in the list.
    auto showing = awaitShown(self);
    co_await showing;
}

void ThreadViewState::followRootLink(const QString &link)
{
    const QString task = QString::fromLatin1(NoteMarkup::taskScheme) + QLatin1Char(':');
    if (link.startsWith(task)) {
        bool ok = false;
        const int index = link.mid(task.size()).toInt(&ok);
        if (ok && m_root)
            toggleTask(m_root->id, index);
    } else if (m_services && !link.isEmpty()) {
        m_services->openLink(link);
    }
}

void ThreadViewState::toggleTask(qint64 noteId, int task)
{
    if (!m_database)
        return;
    m_actions->run([](NoteOperations operations, qint64 id, int item) -> QCoro::Task<> {
        auto toggling = operations.toggleTask(id, item);
        co_await toggling;
    }(operations(), noteId, task));
}

void ThreadViewState::editNote(qint64 noteId)
{
    if (!m_database)
        return;
    if (const auto listed = m_replies->noteById(noteId)) {
        Note note = listed->note;
        // A text longer than the list holds is read whole by the editor.
        if (!listed->textComplete)
            note.content = QString();
        m_actions->run(editFlow(std::move(note)));
    }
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
    if (const auto listed = m_replies->noteById(noteId))
        m_actions->run(deleteFlow(listed->note));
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
