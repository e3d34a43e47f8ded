// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note.h"

#include "data/local/record_json.h"

namespace quillery {

using namespace recordjson;

// Turns a note into a JSON object and back through the recordjson helpers. Unset optional fields
// are written as null, and reading treats null like a missing key, so they survive the round trip.
json Note::toJson() const
{
    json object;
    object["id"] = id;
    object["content"] = content.toStdString();
    object["createdAt"] = createdAtMs;
    object["attachmentType"] = jsonOf(attachmentType);
    object["attachmentPath"] = jsonOf(attachmentPath);
    object["attachmentDurationMs"] = jsonOf(attachmentDurationMs);
    object["stackId"] = jsonOf(stackId);
    object["replyToId"] = jsonOf(replyToId);
    return object;
}

Note Note::fromJson(const json &object)
{
    // Checked before the lookups, which expect an object.
    requireObject(object);
    Note note;
    note.id = readInteger(requiredKey(object, "id"), "id");
    note.content = readText(requiredKey(object, "content"), "content");
    // Takes ISO 8601 text as well as the milliseconds toJson() writes.
    note.setCreatedAt(readDateTime(object, "createdAt"));
    // Kept as plain text; an unknown type name is not refused here.
    note.attachmentType = optionalText(object, "attachmentType");
    note.attachmentPath = optionalText(object, "attachmentPath");
    note.attachmentDurationMs = optionalInteger(object, "attachmentDurationMs");
    note.stackId = optionalInteger(object, "stackId");
    note.replyToId = optionalInteger(object, "replyToId");
    return note;
}

} // namespace quillery
