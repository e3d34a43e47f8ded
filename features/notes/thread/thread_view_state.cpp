// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/thread_view_state.h"

#include "app/services/haptics.h"
#include "app/services/service_registry.h"
#include "features/notes/attachment_storage.h"
#include "features/notes/failure_message.h"
#include "features/notes/platform/notification_utils.h"
#include "features/notes/timestamp_formatter.h"

#include <QTimer>

namespace quillery {

bool OriginalNoteText::isLong(const QString &content)
{
    return content.size() > collapsedLength || content.count(QLatin1Char('\n')) + 1 > collapsedLines;
}

QString OriginalNoteText::shown(const QString &content, bool expanded)
{
    if (!isLong(content) || expanded)
        return content;
    // A cut through a surrogate pair would leave half a character on screen.
    qsizetype length = collapsedLength;
    if (content.at(length - 1).isHighSurrogate())
        --length;
    return content.left(length) + QStringLiteral("...");
}

QString repliesLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Reply") : QStringLiteral(" Replies"));
}

ThreadViewState::ThreadViewState(QObject *parent)
    : DraftReceiver(parent)
    , m_replies(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
    , m_dialogs(new DialogPresenter(this))
{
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
    return m_thread.isEmpty() ? QString() : OriginalNoteText::shown(m_thread.first().content, m_rootExpanded);
}

void ThreadViewState::toggleRootExpanded()
{
    m_rootExpanded = !m_rootExpanded;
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
        run(loadThread());
}

QCoro::Task<> ThreadViewState::loadThread()
{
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
    m_thread = std::move(thread);
    QList<Note> replies = m_thread.mid(1);
    // The list draws row 0 at the bottom: the oldest reply sits by the composer.
    m_replies->setNotes(replies);
    Q_EMIT threadChanged();
    Q_EMIT rootTextChanged();
    setLoading(false);
    if (!m_firstLoadDone) {
        m_firstLoadDone = true;
        // The composer appears with the loaded body; typing then goes to it.
        QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
    }
}

QCoro::Task<> ThreadViewState::run(QCoro::Task<> action)
{
    QPointer<ThreadViewState> self(this);
    ++m_running;
    try {
        co_await action;
    } catch (const std::exception &error) {
        if (self)
            NotificationUtils::showSnackBar(userMessageFor(error));
    }
    if (self)
        --m_running;
}

void ThreadViewState::receiveDraft(const NoteDraft &draft)
{
    if (m_database)
        run(addReply(draft));
}

QCoro::Task<> ThreadViewState::addReply(NoteDraft draft)
{
    QPointer<ThreadViewState> self(this);
    const QString text = draft.text.trimmed();
    if (text.isEmpty() && !draft.attachment)
        co_return;
    requestLightImpact();
    AppDatabase::NoteFields fields = draftFields(draft);
    fields.replyToId = m_noteId;
    if (!m_thread.isEmpty())
        fields.stackId = m_thread.first().stackId;
    auto adding = m_database->addNote(text, fields);
    co_await adding;
    if (!self)
        co_return;
    auto reloading = loadThread();
    co_await reloading;
}

void ThreadViewState::editNote(int row)
{
    if (m_database && row >= 0 && row < m_replies->rowCount())
        run(editFlow(m_replies->noteAt(row)));
}


QCoro::Task<> ThreadViewState::editFlow(Note note)
{
    QPointer<ThreadViewState> self(this);
    auto editing = NoteEditorSheet::show(m_dialogs, note);
    const std::optional<NoteEditorResult> result = co_await editing;
    if (!result || !self)
        co_return;
    const AppDatabase::NoteFields fields = unchangedFields(note, !result->removeAttachment);
    // Written even when nothing changed: the thread applies what the editor says.
    auto updating = m_database->updateNote(note.id, result->content, fields);
    co_await updating;
    auto finishing = afterChange(self, result->removeAttachment ? note.attachmentPath : std::nullopt);
    co_await finishing;
}

void ThreadViewState::deleteNote(int row)
{
    if (m_database && row >= 0 && row < m_replies->rowCount())
        run(deleteFlow(m_replies->noteAt(row)));
}

QCoro::Task<> ThreadViewState::deleteFlow(Note note)
{
    QPointer<ThreadViewState> self(this);
    auto asking = m_dialogs->confirmDeleteNote();
    const std::optional<bool> answer = co_await asking;
    if (answer != true || !self)
        co_return;
    auto deleting = m_database->deleteNote(note.id);
    co_await deleting;
    // The files of replies that went with the note stay, as on the notes page.
    auto finishing = afterChange(self, note.attachmentPath);
    co_await finishing;
}

QCoro::Task<> ThreadViewState::afterChange(QPointer<ThreadViewState> self, std::optional<QString> droppedFile)
{
    if (droppedFile) {
        auto removing = AttachmentStorage::deleteAttachment(*droppedFile);
        co_await removing;
    }
    if (!self)
        co_return;
    auto reloading = self->loadThread();
    co_await reloading;
}

} // namespace quillery
