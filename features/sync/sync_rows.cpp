// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/sync_rows.h"

#include "data/local/sqlite_connection.h"
#include "features/sync/revisions.h"

#include <QFileInfo>

namespace quillery::sync_rows {

using sync_ledger::Kind;

std::string idOf(sqlite::Connection &db, Kind kind, qint64 rowId)
{
    if (const std::optional<sync_ledger::Record> record = sync_ledger::recordOf(db, kind, rowId))
        return record->docId;
    // Written while the triggers were missing: it gets its record now.
    sync_ledger::Record made;
    made.docId = revisions::newUuid();
    made.kind = kind;
    made.rowId = rowId;
    made.pending = true;
    sync_ledger::adopt(db, made);
    return made.docId;
}

namespace {

// The media types attachments are sent with, by extension; the first
// extension of a type is the one a file of that type is stored with.
struct MediaType {
    const char *extension;
    const char *type;
};
constexpr MediaType kMediaTypes[] = {{"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},
    {"heic", "image/heic"}, {"heif", "image/heic"}, {"gif", "image/gif"}, {"webp", "image/webp"}, {"m4a", "audio/mp4"},
    {"mp4", "audio/mp4"}};

} // namespace

std::string contentTypeOf(const QString &file)
{
    const QString extension = QFileInfo(file).suffix().toLower();
    for (const MediaType &known : kMediaTypes) {
        if (extension == QLatin1String(known.extension))
            return known.type;
    }
    return "application/octet-stream";
}

QString extensionOf(const std::string &contentType)
{
    for (const MediaType &known : kMediaTypes) {
        if (contentType == known.type)
            return QLatin1Char('.') + QLatin1String(known.extension);
    }
    return QString();
}

std::optional<RowDocument> read(sqlite::Connection &db, const sync_ledger::Record &record)
{
    if (!record.rowId)
        return std::nullopt;
    if (record.kind == Kind::Stack) {
        auto stack = db.cached("SELECT \"name\", \"created_at\" FROM \"stacks\" WHERE \"id\" = ?1;");
        stack.bind(1, *record.rowId);
        if (!stack.step())
            return std::nullopt;
        RowDocument document{sync_documents::StackBody{stack.text(0), stack.int64(1)}, std::nullopt, {}};
        stack.reset();
        return document;
    }
    auto note = db.cached("SELECT \"content\", \"created_at\", \"stack_id\", \"reply_to_id\", \"attachment_type\", "
                          "\"attachment_path\", \"attachment_duration_ms\" FROM \"notes\" WHERE \"id\" = ?1;");
    note.bind(1, *record.rowId);
    if (!note.step())
        return std::nullopt;
    sync_documents::NoteBody body;
    body.content = note.text(0);
    body.createdAt = note.int64(1);
    const std::optional<qint64> stackId = note.optionalInt64(2);
    const std::optional<qint64> replyToId = note.optionalInt64(3);
    const std::optional<QString> type = note.optionalText(4);
    const std::optional<QString> path = note.optionalText(5);
    const std::optional<qint64> duration = note.optionalInt64(6);
    note.reset();
    if (stackId)
        body.stack = idOf(db, Kind::Stack, *stackId);
    if (replyToId)
        body.replyTo = idOf(db, Kind::Note, *replyToId);
    RowDocument document;
    const QString fileName = path ? QFileInfo(*path).fileName() : QString();
    if (type && !fileName.isEmpty() && (*type == QLatin1String("image") || *type == QLatin1String("audio"))) {
        // The key is the file's own name: it travels with the bytes but is
        // never taken as a file name on the other side.
        body.attachment = sync_documents::AttachmentRef{
            *type, fileName.toStdString(), *type == QLatin1String("audio") ? duration : std::nullopt};
        document.attachmentFile = *path;
        document.contentType = contentTypeOf(*path);
    }
    document.body = std::move(body);
    return document;
}

} // namespace quillery::sync_rows
