// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "data/local/app_database.h"
#include "data/local/records.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quillery {

// One attachment of a composer draft: a stored photo or a recorded voice note.
struct APP_EXPORT NoteAttachment {
    NoteAttachmentType type = NoteAttachmentType::image;
    QString path;
    std::optional<std::chrono::microseconds> duration; // voice notes only

    bool operator==(const NoteAttachment &) const = default;
};

// What a composer hands to its page: trimmed text (possibly empty when there
// is an attachment) and at most one attachment.
struct APP_EXPORT NoteDraft {
    QString text;
    std::optional<NoteAttachment> attachment;

    bool operator==(const NoteDraft &) const = default;
};

// The note editor's answer.
struct APP_EXPORT NoteEditorResult {
    QString content;
    bool removeAttachment = false;
};

// A voice note's length as the store keeps it: whole milliseconds, the
// fraction dropped.
inline std::optional<qint64> durationInMilliseconds(const std::optional<std::chrono::microseconds> &duration)
{
    if (!duration)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count();
}

// The attachment columns of a new note made from a draft; the caller adds
// where the note goes (stack, reply).
inline AppDatabase::NoteFields draftFields(const NoteDraft &draft)
{
    AppDatabase::NoteFields fields;
    if (draft.attachment) {
        fields.attachmentType = attachmentTypeName(draft.attachment->type);
        fields.attachmentPath = draft.attachment->path;
        fields.attachmentDurationMs = durationInMilliseconds(draft.attachment->duration);
    }
    return fields;
}

// The columns of an edited note that the edit leaves as they were: its place
// (stack, reply) and, unless it is dropped, its attachment.
inline AppDatabase::NoteFields unchangedFields(const Note &note, bool keepAttachment)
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

} // namespace quillery
