// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/notes_page_controller.h"

#include "chrome/pending_answer.h"
#include "data/local/live_query.h"
#include "data/local/note_listing.h"
#include "features/notes/dialogs/notes_dialogs.h"
#include "features/notes/model/note_operations.h"

#include <qcoro/qcorosignal.h>

namespace quillery {

NotesPageController::NotesPageController(AppDatabase *database, std::function<void()> onStacksChanged,
                                         std::function<void()> onNotesChanged, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_onStacksChanged(std::move(onStacksChanged))
    , m_onNotesChanged(std::move(onNotesChanged))
{
}

NotesPageController::~NotesPageController()
{
    dispose();
}

void NotesPageController::setNotes(NoteListing notes)
{
    if (m_disposed)
        return;
    m_notes = std::move(notes);
    if (m_onNotesChanged)
        m_onNotesChanged();
}

QCoro::Task<> NotesPageController::loadCurrentNotes()
{
    QPointer<NotesPageController> self(this);
    const quint64 asOf = m_database->writesIssued();
    auto reading = m_database->getListingDesc(m_currentStackId, kListedTexts);
    NoteListing notes = co_await reading;
    if (!self)
        co_return;
    m_notesAsOf = asOf;
    m_notesOfCurrentView = true;
    setNotes(std::move(notes));
}

QCoro::Task<> NotesPageController::initialize()
{
    QPointer<NotesPageController> self(this);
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
        if (m_onStacksChanged)
            m_onStacksChanged();
    });
}

void NotesPageController::updateNotesStream(std::optional<quint64> heldAsOf)
{
    // The old list stays until the new view's first list replaces it.
    m_notesOfCurrentView = heldAsOf.has_value();
    m_notesSubscription = m_database->watchListingDesc(m_currentStackId, kListedTexts);
    m_notesSubscription->listen(
        [this](const NoteListing &notes) {
            m_notesOfCurrentView = true;
            setNotes(notes);
            Q_EMIT notesRunFinished(false);
        },
        [this](const QString &) { Q_EMIT notesRunFinished(true); }, heldAsOf);
}

QCoro::Task<> NotesPageController::addNote(NoteDraft draft)
{
    QPointer<NotesPageController> self(this);
    auto adding = NoteOperations::add(m_database, std::move(draft), NotePlace{m_currentStackId, std::nullopt});
    const std::optional<qint64> added = co_await adding;
    if (!added || !self || m_disposed)
        co_return;
    auto refreshing = awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageController::awaitFreshNotes()
{
    // The live query's run for the writes just made is queued behind them,
    // so its list holds them: wait for that list instead of reading the whole
    // view a second time. It may already be here (when the operation awaited
    // more after its write); a failed run ends the wait too. Without a
    // subscription, read once.
    if (!m_notesSubscription) {
        auto loading = loadCurrentNotes();
        co_await loading;
        co_return;
    }
    QPointer<NotesPageController> self(this);
    const quint64 target = m_database->writesIssued();
    while (self && m_notesSubscription && m_notesSubscription->deliveredAsOf() < target) {
        // The controller's end (or the application's) ends the wait as well:
        // a wait on its signal alone would never resume after it.
        PendingAnswer delivered;
        const QMetaObject::Connection run =
            connect(this, &NotesPageController::notesRunFinished, this, [delivered](bool failed) mutable { delivered.give(failed); });
        const QMetaObject::Connection end = connect(this, &QObject::destroyed, [delivered]() mutable { delivered.give(true); });
        auto waiting = delivered.wait();
        const QVariant failed = co_await waiting;
        if (!self)
            co_return;
        disconnect(run);
        disconnect(end);
        if (!failed.isValid() || failed.toBool())
            co_return;
    }
}

QCoro::Task<> NotesPageController::deleteNote(NotesDialogs *dialogs, Note note)
{
    QPointer<NotesPageController> self(this);
    auto asking = dialogs->confirm(ConfirmDialogRequest{
        QStringLiteral("Delete Note"), QStringLiteral("The note and any attachments will be permanently removed."),
        QStringLiteral("Delete"), QStringLiteral("Cancel"), true});
    const std::optional<bool> confirmed = co_await asking;
    if (confirmed != true || !self || m_disposed)
        co_return;
    auto removing = NoteOperations::remove(m_database, note);
    co_await removing;
    if (!self || m_disposed)
        co_return;
    auto refreshing = awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageController::editNote(NotesDialogs *dialogs, Note note)
{
    QPointer<NotesPageController> self(this);
    // The shown list may not have read this note's text: the editor starts
    // from the stored one.
    if (note.content.isNull()) {
        auto reading = m_database->getNote(note.id);
        const std::optional<Note> stored = co_await reading;
        if (!stored || !self || m_disposed)
            co_return;
        note = *stored;
    }
    auto editing = dialogs->editNote(note);
    const std::optional<NoteEditorResult> result = co_await editing;
    if (!result || !self || m_disposed)
        co_return;
    auto applying = NoteOperations::applyEdit(m_database, note, *result, NoteOperations::EditWrite::OnlyChanges);
    const bool written = co_await applying;
    if (!written || !self || m_disposed)
        co_return;
    auto refreshing = awaitFreshNotes();
    co_await refreshing;
}

QCoro::Task<> NotesPageController::switchToTimeline()
{
    if (!m_currentStackId)
        co_return;
    m_currentStackId.reset();
    updateNotesStream();
}

QCoro::Task<> NotesPageController::switchToStack(qint64 stackId)
{
    if (m_currentStackId == stackId)
        co_return;
    m_currentStackId = stackId;
    updateNotesStream();
}

void NotesPageController::dispose()
{
    m_disposed = true;
    m_notesSubscription.reset();
    m_stacksSubscription.reset();
}

} // namespace quillery
