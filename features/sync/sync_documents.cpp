// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/sync_documents.h"

#include "data/local/json_format_error.h"
#include "data/local/partial_stack.h"

namespace quillery::sync_documents {

namespace {

using Json = nlohmann::ordered_json;

// Limits a document must keep to, against a server that sends anything:
// a note of 50 MB of text, a creation time past the year 9999.
constexpr size_t kLongestContentBytes = 50u * 1024 * 1024;
constexpr qint64 kLatestSecond = 253402300799; // 9999-12-31T23:59:59Z
constexpr qint64 kEarliestSecond = -62135596800; // 0001-01-01T00:00:00Z
constexpr size_t kLongestAttachmentName = 255;
constexpr qint64 kLongestDurationMs = qint64(1000) * 60 * 60 * 24;

const Json &field(const Json &document, const char *key)
{
    const auto it = document.find(key);
    if (it == document.end())
        throw JsonFormatError(std::string("A synced document has no \"") + key + "\".");
    return *it;
}

QString text(const Json &document, const char *key, size_t longest)
{
    const Json &value = field(document, key);
    if (!value.is_string())
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is not text.");
    const std::string &bytes = value.get_ref<const std::string &>();
    if (bytes.size() > longest)
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is too long.");
    return QString::fromStdString(bytes);
}

qint64 second(const Json &document, const char *key)
{
    const Json &value = field(document, key);
    if (!value.is_number_integer())
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is not a whole number.");
    const qint64 seconds = value.get<qint64>();
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(kLatestSecond))
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is out of range.");
    if (seconds < kEarliestSecond || seconds > kLatestSecond)
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is out of range.");
    return seconds;
}

std::optional<std::string> reference(const Json &document, const char *key)
{
    const auto it = document.find(key);
    if (it == document.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string() || !isRecordId(it->get_ref<const std::string &>()))
        throw JsonFormatError(std::string("A synced document's \"") + key + "\" is not a record's id.");
    return it->get<std::string>();
}

std::optional<AttachmentRef> attachmentOf(const Json &document)
{
    const auto it = document.find("attachment");
    if (it == document.end() || it->is_null())
        return std::nullopt;
    if (!it->is_object())
        throw JsonFormatError("A synced note's \"attachment\" is not an object.");
    AttachmentRef ref;
    ref.type = text(*it, "type", 16);
    if (ref.type != QLatin1String("image") && ref.type != QLatin1String("audio"))
        throw JsonFormatError("A synced note's attachment is neither a photo nor a voice note.");
    const QString name = text(*it, "name", kLongestAttachmentName);
    if (name.isEmpty())
        throw JsonFormatError("A synced note's attachment has no name.");
    ref.name = name.toStdString();
    const auto duration = it->find("duration_ms");
    if (duration != it->end() && !duration->is_null()) {
        if (!duration->is_number_integer() || duration->get<qint64>() < 0
            || (duration->is_number_unsigned() && duration->get<quint64>() > quint64(kLongestDurationMs))
            || duration->get<qint64>() > kLongestDurationMs)
            throw JsonFormatError("A synced note's attachment has a duration out of range.");
        ref.durationMs = duration->get<qint64>();
    }
    // A document's attachments are listed beside its fields; the one named
    // must be there.
    const auto attachments = document.find("_attachments");
    if (attachments == document.end() || !attachments->is_object() || !attachments->contains(ref.name))
        throw JsonFormatError("A synced note names an attachment it does not carry.");
    return ref;
}

} // namespace

bool isRecordId(const std::string &text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

Json bodyOf(const Body &body)
{
    if (const auto *stack = std::get_if<StackBody>(&body))
        return {{"type", "stack"}, {"name", stack->name.toStdString()}, {"created_at", stack->createdAt}};
    const auto &note = std::get<NoteBody>(body);
    Json json = {{"type", "note"}, {"content", note.content.toStdString()}, {"created_at", note.createdAt},
        {"stack", note.stack ? Json(*note.stack) : Json(nullptr)},
        {"reply_to", note.replyTo ? Json(*note.replyTo) : Json(nullptr)}};
    if (note.attachment) {
        Json attachment = {{"type", note.attachment->type.toStdString()}, {"name", note.attachment->name}};
        if (note.attachment->durationMs)
            attachment["duration_ms"] = *note.attachment->durationMs;
        json["attachment"] = std::move(attachment);
    } else {
        json["attachment"] = nullptr;
    }
    return json;
}

Body parse(const Json &document)
{
    if (!document.is_object())
        throw JsonFormatError("A synced document is not an object.");
    const Json &type = field(document, "type");
    if (type == "stack") {
        StackBody stack;
        stack.name = text(document, "name", 4 * PartialStack::maxNameLength);
        if (stack.name.isEmpty() || stack.name.size() > PartialStack::maxNameLength)
            throw JsonFormatError("A synced stack's name is empty or too long.");
        stack.createdAt = second(document, "created_at");
        return stack;
    }
    if (type == "note") {
        NoteBody note;
        note.content = text(document, "content", kLongestContentBytes);
        note.createdAt = second(document, "created_at");
        note.stack = reference(document, "stack");
        note.replyTo = reference(document, "reply_to");
        note.attachment = attachmentOf(document);
        return note;
    }
    throw JsonFormatError("A synced document is neither a stack nor a note.");
}

} // namespace quillery::sync_documents
