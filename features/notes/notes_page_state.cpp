// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_page_state.h"

#include "features/notes/platform/notification_utils.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quillery {

NotesPageState::NotesPageState(QObject *parent)
    : DraftReceiver(parent)
    , m_notes(new NoteListModel(this))
    , m_composer(new NoteInputController(this))
{
    connect(m_notes, &NoteListModel::countChanged, this, &NotesPageState::hasNotesChanged);
}

NotesPageState::~NotesPageState()
{
    if (m_controller)
        m_controller->dispose();
}

void NotesPageState::setDatabase(AppDatabase *database)
{
    if (m_database == database || m_controller)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
    if (database)
        start();
}

void NotesPageState::setSidebarVisible(bool visible)
{
    if (m_sidebarVisible == visible)
        return;
    m_sidebarVisible = visible;
    Q_EMIT sidebarVisibleChanged();
}

bool NotesPageState::isTimeline() const
{
    return !m_controller || !m_controller->currentStackId();
}

QString NotesPageState::emptyTitle() const
{
    return isTimeline() ? QStringLiteral("No notes yet") : QStringLiteral("No notes in this stack");
}

QString NotesPageState::emptyMessage() const
{
    return isTimeline() ? QStringLiteral("Start capturing your thoughts below")
                        : QStringLiteral("Add a note to keep this stack going");
}

void NotesPageState::refresh()
{
    if (!m_controller)
        return;
    m_notes->setStacks(m_controller->stacks(), isTimeline());
    m_notes->setNotes(m_controller->notes());
}

QCoro::Task<> NotesPageState::start()
{
    QPointer<NotesPageState> self(this);
    m_controller = std::make_unique<NotesPageController>(
        m_database, [this] { refresh(); }, [this] { refresh(); });
    try {
        auto initializing = m_controller->initialize();
        co_await initializing;
    } catch (const std::exception &error) {
        if (self)
            showSnack(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    refresh();
    m_loaded = true;
    Q_EMIT loadedChanged();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    // After the loaded page's first frame, typing goes to the composer.
    QTimer::singleShot(0, m_composer, &NoteInputController::focusComposer);
}

QCoro::Task<> NotesPageState::runAction(QCoro::Task<> action)
{
    QPointer<NotesPageState> self(this);
    ++m_running;
    try {
        co_await action;
    } catch (const std::exception &error) {
        // A failed store operation is not dropped silently: the page says so.
        if (self)
            showSnack(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    --m_running;
    refresh();
}

void NotesPageState::receiveDraft(const NoteDraft &draft)
{
    if (m_controller)
        runAction(m_controller->addNote(draft));
}

QCoro::Task<> NotesPageState::switchView(std::optional<qint64> stackId)
{
    QPointer<NotesPageState> self(this);
    auto switching = stackId ? m_controller->switchToStack(*stackId) : m_controller->switchToTimeline();
    co_await switching;
    m_notesVisible = false;
    Q_EMIT notesVisibleChanged();
    QTimer fade;
    fade.setSingleShot(true);
    fade.start(fadeMs);
    co_await fade;
    if (!self)
        co_return;
    Q_EMIT viewChanged();
    refresh();
    m_notesVisible = true;
    Q_EMIT notesVisibleChanged();
    m_composer->focusComposer();
}

void NotesPageState::switchToTimeline()
{
    if (m_controller && !isTimeline())
        runAction(switchView(std::nullopt));
}

void NotesPageState::switchToStack(qint64 stackId)
{
    if (m_controller && m_controller->currentStackId() != stackId)
        runAction(switchView(stackId));
}

void NotesPageState::deleteNote(int row)
{
    if (m_controller && row >= 0 && row < m_notes->rowCount())
        runAction(m_controller->deleteNote(this, m_notes->noteAt(row)));
}

void NotesPageState::editNote(int row)
{
    if (m_controller && row >= 0 && row < m_notes->rowCount())
        runAction(m_controller->editNote(this, m_notes->noteAt(row)));
}

QCoro::Task<std::optional<bool>> NotesPageState::confirm(ConfirmDialogRequest request)
{
    QPointer<NotesPageState> self(this);
    const int id = m_nextRequestId++;
    Q_EMIT confirmRequested(id, request.title, request.message, request.confirmLabel, request.cancelLabel,
                            request.isDestructive);
    while (self && !m_confirmAnswers.contains(id)) {
        auto answered = qCoro(this, &NotesPageState::dialogAnswered);
        co_await answered;
    }
    if (!self)
        co_return std::nullopt;
    const QVariant answer = m_confirmAnswers.take(id);
    if (answer.typeId() == QMetaType::Bool)
        co_return answer.toBool();
    co_return std::nullopt;
}

QCoro::Task<std::optional<NoteEditorResult>> NotesPageState::editNote(Note note)
{
    QPointer<NotesPageState> self(this);
    const int id = m_nextRequestId++;
    Q_EMIT editorRequested(id, note.id, note.content, note.attachmentPath ? note.attachmentType.value_or(QString()) : QString(),
                           note.attachmentPath.value_or(QString()));
    while (self && !m_editorAnswers.contains(id)) {
        auto answered = qCoro(this, &NotesPageState::dialogAnswered);
        co_await answered;
    }
    if (!self)
        co_return std::nullopt;
    co_return m_editorAnswers.take(id);
}

void NotesPageState::answerConfirm(int requestId, const QVariant &answer)
{
    m_confirmAnswers.insert(requestId, answer);
    Q_EMIT dialogAnswered(requestId);
}

void NotesPageState::answerEditor(int requestId, const QVariant &content, bool removeAttachment)
{
    if (content.isNull() || !content.isValid())
        m_editorAnswers.insert(requestId, std::nullopt);
    else
        m_editorAnswers.insert(requestId, NoteEditorResult{content.toString(), removeAttachment});
    Q_EMIT dialogAnswered(requestId);
}

void NotesPageState::showSnack(const QString &text)
{
    NotificationUtils::showSnackBar(text);
}

} // namespace quillery
