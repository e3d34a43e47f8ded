// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note_stack.h"

#include "data/local/record_json.h"

namespace quillery {

using namespace recordjson;

// Converts a stack to JSON and back. Reading needs all three fields, so a missing or null one
// throws JsonFormatError, while createdAt may be milliseconds or ISO 8601 text.
json NoteStack::toJson() const
{
    json object;
    object["id"] = id;
    object["name"] = name.toStdString();
    object["createdAt"] = createdAtMs;
    return object;
}

NoteStack NoteStack::fromJson(const json &object)
{
    requireObject(object);
    NoteStack stack;
    stack.id = readInteger(requiredKey(object, "id"), "id");
    stack.name = readText(requiredKey(object, "name"), "name");
    stack.setCreatedAt(readDateTime(object, "createdAt"));
    return stack;
}

} // namespace quillery
