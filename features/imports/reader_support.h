// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/imports/foreign_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace quillery {

class SourceTree;

// What the readers of other apps' exports share: reading a file as text or
// JSON, telling a picture from a sound, and adding notes within the limits.
// Failures are BackupErrors with the reason in the user's words.
namespace reading {

using Json = nlohmann::ordered_json;

[[noreturn]] void failForeign(const QString &message);

// A file as UTF-8 text, or a failure naming it.
QString textOf(const QByteArray &bytes, const QString &name);
// UTF-8, else (an older editor's file) Latin-1, which reads every byte.
QString lenientTextOf(const QByteArray &bytes);
Json jsonOf(const SourceTree &tree, const QString &name, const ForeignLimits &limits);
// The first bytes of a file, enough to know what wrote it however large it is.
QByteArray headOf(const SourceTree &tree, const QString &file, const ForeignLimits &limits);

QString stringOf(const Json &object, const char *key);
// "[words](address)": a link behind other words, as Markdown writes it and
// the bubbles draw it; the address in angle brackets only where it needs them.
QString markdownLink(const QString &shown, const QString &href);
// A number given as a number or as its digits.
std::optional<qint64> numberOf(const Json &object, const char *key);
// An ISO 8601 time, with or without its milliseconds.
std::optional<qint64> timeFromIso(const QString &text);

const QStringList &imageExtensions();
const QStringList &audioExtensions();
QString extensionOf(const QString &name);
enum class FileKind { Image, Audio, Other };
// By the type the export gives, else by the file's extension.
FileKind kindOf(const QString &name, const QString &mimeType = QString());

void checkLength(const QString &text, const ForeignLimits &limits);
void addNote(ForeignExport &result, ForeignNote note, const ForeignLimits &limits);
// A note with the first of its files; each further file goes on a reply of
// its own at the note's time, as a note carries one attachment.
void addWithFileReplies(ForeignExport &result, ForeignNote note, const std::vector<ForeignAttachment> &attachments,
    const ForeignLimits &limits);
// Replies to replies answer the note at the top of their chain.
void flattenReplies(std::vector<ForeignNote> &notes);

// One source's reader. `recognise` says, by what the files hold, whether
// the tree is this source's export and which files it starts from (none
// for a reader of the whole tree); `read` reads it, for the confirmation
// and then for the import. A reader of exports that are one file looks at
// `picked` alone when the user picked a file.
struct ForeignReader {
    bool readsOneFile = false;
    std::optional<QStringList> (*recognise)(const SourceTree &tree, const QString &picked, const ForeignLimits &limits);
    ForeignExport (*read)(const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits);
};

// Each in its own file, in the order they are tried.
const ForeignReader &telegramReader();
const ForeignReader &memosReader();
const ForeignReader &enexReader();
const ForeignReader &joplinReader();
const ForeignReader &simplenoteReader();
const ForeignReader &standardNotesReader();
const ForeignReader &keepReader();
const ForeignReader &markdownFolderReader();

} // namespace reading

} // namespace quillery
