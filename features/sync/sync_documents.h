// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

// The documents stacks and notes travel as: one per record, keyed by the
// record's UUID, pointing at other records by their UUIDs (row ids differ
// between machines). A document another replica wrote is read strictly:
// whatever does not fit becomes a JsonFormatError, never a row.
namespace quillery::sync_documents {

struct APP_EXPORT StackBody {
    QString name;
    // Seconds since the epoch, as the notes file keeps them.
    qint64 createdAt = 0;
    bool operator==(const StackBody &) const = default;
};

// A note's photo or voice note: which kind, and the document attachment
// that holds its bytes.
struct APP_EXPORT AttachmentRef {
    // "image" or "audio", as the notes file names them.
    QString type;
    // The attachment's key in the document: a name of the sender's choosing,
    // never used as a file name here.
    std::string name;
    std::optional<qint64> durationMs;
    bool operator==(const AttachmentRef &) const = default;
};

struct APP_EXPORT NoteBody {
    QString content;
    qint64 createdAt = 0;
    // The UUIDs of its stack and of the note it answers.
    std::optional<std::string> stack;
    std::optional<std::string> replyTo;
    std::optional<AttachmentRef> attachment;
    bool operator==(const NoteBody &) const = default;
};

using Body = std::variant<StackBody, NoteBody>;

// The document's own fields (no "_id", "_rev", "_attachments"), keys in a
// fixed order so that every machine hashes an edit alike.
APP_EXPORT nlohmann::ordered_json bodyOf(const Body &body);
// The body of a live document. Throws JsonFormatError for a document of
// another kind, or one with a missing, mistyped or out-of-range field.
APP_EXPORT Body parse(const nlohmann::ordered_json &document);

// Whether the text is a UUID as records' ids are written (lower case, dashed).
APP_EXPORT bool isRecordId(const std::string &text);

} // namespace quillery::sync_documents
