// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/note_operations.h"

#include "features/notes/model/note_markup.h"

#include "features/notes/model/attachment_storage.h"

namespace quillery {

NoteOperations::NoteOperations(AppDatabase *database, AttachmentStorage attachments)
    : m_database(database)
    , m_attachments(std::move(attachments))
{
}

// Turns a composer's draft or an editor's answer into a store write, and touches the attachment
// file only after that write has been awaited. A new row takes its columns from the draft and the
// place, an edited row from the note passed in. If the store write throws, the deletion after it
// is not reached, so the file stays on disk.
AppDatabase::NoteFields NoteOperations::draftFields(const NoteDraft &draft, NotePlace place)
{
    AppDatabase::NoteFields fields;
    if (draft.attachment) {
        fields.attachmentType = attachmentTypeName(draft.attachment->type);
        fields.attachmentPath = draft.attachment->path;
        fields.attachmentDurationMs = draft.attachment->durationMs();
    }
    fields.stackId = place.stackId;
    fields.replyToId = place.replyToId;
    return fields;
}

AppDatabase::NoteFields NoteOperations::unchangedFields(const Note &note, bool keepAttachment)
{
    AppDatabase::NoteFields fields;
    if (keepAttachment) {
        fields.attachmentType = note.attachmentType;
        fields.attachmentPath = note.attachmentPath;
        fields.attachmentDurationMs = note.attachmentDurationMs;
    }
    fields.stackId = note.stackId;
    fields.replyToId = note.replyToId;
    return fields;
}

QCoro::Task<std::optional<qint64>> NoteOperations::add(NoteDraft draft, NotePlace place) const
{
    const QString text = draft.text.trimmed();
    if (text.isEmpty() && !draft.attachment)
        co_return std::nullopt;
    QPointer<AppDatabase> database = m_database;
    if (!database)
        co_return std::nullopt;
    auto adding = database->addNote(text, draftFields(draft, place));
    const qint64 id = co_await adding;
    co_return std::optional<qint64>(id);
}

QCoro::Task<bool> NoteOperations::applyEdit(Note note, NoteEditorResult result, EditWrite write) const
{
    // Copied: the operations object may go while the edit is written.
    QPointer<AppDatabase> database = m_database;
    const AttachmentStorage attachments = m_attachments;
    if (!database)
        co_return false;
    const QString newText = result.content.trimmed();
    bool keepAttachment = !result.removeAttachment;
    if (write == EditWrite::OnlyChanges) {
        keepAttachment = keepAttachment && note.attachmentPath.has_value();
        if (newText == note.content.trimmed() && !result.removeAttachment)
            co_return false;
    }
    auto updating = database->updateNote(note.id, newText, unchangedFields(note, keepAttachment));
    co_await updating;
    if (result.removeAttachment && note.attachmentPath) {
        auto removing = attachments.deleteAttachment(note.attachmentPath);
        co_await removing;
    }
    co_return true;
}

QCoro::Task<bool> NoteOperations::toggleTask(qint64 noteId, int task) const
{
    QPointer<AppDatabase> database = m_database;
    if (!database)
        co_return false;
    // The stored text, whole: the list may hold only a long note's start.
    auto reading = database->getNote(noteId);
    const std::optional<Note> note = co_await reading;
    if (!note || !database)
        co_return false;
    const std::optional<QString> toggled = NoteMarkup::toggledTask(note->content, task);
    if (!toggled)
        co_return false;
    auto updating = database->updateNote(note->id, *toggled, unchangedFields(*note, note->attachmentPath.has_value()));
    co_await updating;
    co_return true;
}

QCoro::Task<> NoteOperations::remove(Note note) const
{
    QPointer<AppDatabase> database = m_database;
    const AttachmentStorage attachments = m_attachments;
    if (!database)
        co_return;
    auto deleting = database->deleteNote(note.id);
    co_await deleting;
    if (note.attachmentPath) {
        auto removing = attachments.deleteAttachment(note.attachmentPath);
        co_await removing;
    }
}

QCoro::Task<bool> NoteOperations::confirmAndRemove(NotesDialogs &dialogs, Note note) const
{
    const NoteOperations operations = *this;
    auto asking = dialogs.confirmDeleteNote();
    const std::optional<bool> confirmed = co_await asking;
    if (confirmed != true)
        co_return false;
    auto removing = operations.remove(std::move(note));
    co_await removing;
    co_return true;
}

QCoro::Task<bool> NoteOperations::editInEditor(
    NotesDialogs &dialogs, QPointer<QObject> screen, Note note, EditWrite write) const
{
    const NoteOperations operations = *this;
    QPointer<AppDatabase> database = m_database;
    if (note.content.isNull()) {
        if (!database)
            co_return false;
        auto reading = database->getNote(note.id);
        const std::optional<Note> stored = co_await reading;
        // The dialogs are the screen's: they went with it.
        if (!stored || !screen)
            co_return false;
        note = *stored;
    }
    // A save that fails opens the editor again over what was typed, with
    // the failure: the typed text is never dropped with the sheet.
    std::optional<NoteEditorRetry> retry;
    for (;;) {
        auto editing = dialogs.editNote(note, retry);
        const std::optional<NoteEditorResult> result = co_await editing;
        if (!result)
            co_return false;
        try {
            auto applying = operations.applyEdit(note, *result, write);
            const bool written = co_await applying;
            co_return written;
        } catch (const std::exception &) {
            if (!screen)
                throw;
            retry = NoteEditorRetry{*result, std::current_exception()};
        }
    }
}

} // namespace quillery
