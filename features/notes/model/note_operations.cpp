// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/note_operations.h"

#include "features/notes/model/attachment_storage.h"
#include "platform/haptics.h"

namespace quillery {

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

QCoro::Task<std::optional<qint64>> NoteOperations::add(AppDatabase *database, NoteDraft draft, NotePlace place)
{
    const QString text = draft.text.trimmed();
    // Tested after trimming: a draft of blanks with a photo goes on with empty text, while blanks
    // alone end here, before the tap and the write.
    if (text.isEmpty() && !draft.attachment)
        co_return std::nullopt;
    requestLightImpact();
    auto adding = database->addNote(text, draftFields(draft, place));
    const qint64 id = co_await adding;
    co_return std::optional<qint64>(id);
}

QCoro::Task<bool> NoteOperations::applyEdit(AppDatabase *database, Note note, NoteEditorResult result,
                                            EditWrite write)
{
    const QString newText = result.content.trimmed();
    bool keepAttachment = !result.removeAttachment;
    if (write == EditWrite::OnlyChanges) {
        // A note with a type or duration but no path is written without its attachment columns.
        keepAttachment = keepAttachment && note.attachmentPath.has_value();
        // Stored " milk " against an answer of "milk" counts as no change; removing the attachment
        // forces the write even when the text is the same.
        if (newText == note.content.trimmed() && !result.removeAttachment)
            co_return false;
    }
    auto updating = database->updateNote(note.id, newText, unchangedFields(note, keepAttachment));
    co_await updating;
    // The path comes from the caller's copy of the note, since the row has already been rewritten
    // without it.
    if (result.removeAttachment && note.attachmentPath) {
        auto removing = AttachmentStorage::deleteAttachment(note.attachmentPath);
        co_await removing;
    }
    co_return true;
}

QCoro::Task<> NoteOperations::remove(AppDatabase *database, Note note)
{
    auto deleting = database->deleteNote(note.id);
    co_await deleting;
    if (note.attachmentPath) {
        auto removing = AttachmentStorage::deleteAttachment(note.attachmentPath);
        co_await removing;
    }
}

} // namespace quillery
