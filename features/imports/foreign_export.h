// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace quillery {

class SourceTree;

// A photo or voice note an export brings, by its file in the export.
struct ForeignAttachment {
    QString file;
    bool image = true;
    std::optional<qint64> durationMs;
    // A file carried inside an export file (an Evernote resource) rather than
    // beside it: where to find it, for the reader that wrote it. `file` then
    // names it for its kind and extension only.
    QString embedded;
    bool operator==(const ForeignAttachment &) const = default;
};

// One note as another app's export gives it.
struct ForeignNote {
    qint64 createdAtSeconds = 0;
    QString text;
    // A stack by its name, or none (the timeline).
    QString stack;
    // The note it answers, by its index among the export's notes; always a
    // note that answers none itself (threads are one level deep).
    qint32 replyTo = -1;
    std::optional<ForeignAttachment> attachment;
    // A reply made only to carry one more of its note's files, as a note
    // holds one: not a note of the export, and not counted as one.
    bool carriesFile = false;
    bool operator==(const ForeignNote &) const = default;
};

// What may be read from another app's export before it is refused.
struct ForeignLimits {
    qint64 maxJsonBytes = 256LL * 1024 * 1024;
    qint64 maxTextFileBytes = 16LL * 1024 * 1024;
    qint64 maxNotes = 1000000;
    qint64 maxNoteLength = 1000000;
    // A Telegram export's result.json, which is read as a stream: its
    // messages are taken one at a time, so its size costs no memory.
    qint64 maxStreamedJsonBytes = 8LL * 1024 * 1024 * 1024;
};

// What an export holds that Quillery does not keep, by kind, each counted
// in the summary with its own translatable text. In the order the summary
// lists them.
enum class SkipKind {
    AudioFiles,
    DamagedAttachments,
    DamagedMessages,
    EmptyFiles,
    EmptyMessages,
    EmptyNotes,
    EncryptedNotes,
    EncryptedSections,
    Files,
    MissingFiles,
    NotesInTheTrash,
    OtherMessages,
    PhotosNotAvailable,
    PhotosNotIncluded,
    PhotosTooLarge,
    ServiceMessages,
    Stickers,
    Videos,
    VoiceMessagesNotAvailable,
    VoiceMessagesNotIncluded,
    VoiceMessagesTooLarge,
};

// "3 videos", "1 photo not included in the export", in the user's language.
APP_EXPORT QString skippedKindText(SkipKind kind, qsizetype count);

// Another app's export, read: its notes in the order the app kept them,
// and what it holds that Quillery does not keep, counted by kind.
struct ForeignExport {
    // "Telegram export", "Memos export", "Google Keep export", "Markdown folder".
    QString format;
    // What the source calls one item: "message", "memo", "note".
    QString itemNoun;
    qsizetype items = 0;
    std::vector<ForeignNote> notes;
    QMap<SkipKind, qsizetype> skipped;
    // Read from the picked file alone (SourceTree::openAlone), and to be
    // imported from it alone.
    bool readAlone = false;

    qsizetype photos() const;
    qsizetype voiceNotes() const;
    qsizetype skippedCount() const;
    void skip(SkipKind kind, qsizetype count = 1) { skipped[kind] += count; }
    // "Telegram export: 2,314 messages, 18 photos, 6 voice messages"
    QString description() const;
    // "20 videos, 4 files"
    QString skippedText() const;
};

// Recognises the export by its content (never its name) and reads it.
// Fails with a BackupError when it is none Quillery knows, or is damaged.
APP_EXPORT ForeignExport readForeignExport(const SourceTree &tree, const ForeignLimits &limits = {});
// The export a picked file is on its own, if it is one; nothing otherwise.
APP_EXPORT std::optional<ForeignExport> readExportFileAlone(const SourceTree &tree, const ForeignLimits &limits = {});

// The readers, one per source, for the tests and fuzzers.
APP_EXPORT ForeignExport readTelegramExport(
    const SourceTree &tree, const QString &resultFile, const ForeignLimits &limits);
APP_EXPORT ForeignExport readMemosExport(const SourceTree &tree, const ForeignLimits &limits);
APP_EXPORT ForeignExport readKeepExport(const SourceTree &tree, const QString &folder, const ForeignLimits &limits);
APP_EXPORT ForeignExport readMarkdownFolder(const SourceTree &tree, const ForeignLimits &limits);
APP_EXPORT ForeignExport readJoplinExport(const SourceTree &tree, const ForeignLimits &limits);
APP_EXPORT ForeignExport readSimplenoteExport(const SourceTree &tree, const QString &file, const ForeignLimits &limits);
APP_EXPORT ForeignExport readStandardNotesBackup(
    const SourceTree &tree, const QString &file, const ForeignLimits &limits);

// Markdown as Quillery exports it and reads it back: the front matter of a
// note file, and the separator before each reply in it.
namespace markdown_format {
inline constexpr const char *replyRule = "* * *";
inline constexpr const char *replyMarkerStart = "<!-- reply";
// Seconds since the epoch as "2027-01-02T09:15:00Z", and back.
APP_EXPORT QString timeText(qint64 seconds);
APP_EXPORT std::optional<qint64> parseTime(const QString &text);
// A YAML double-quoted scalar, and back.
APP_EXPORT QString quoted(const QString &text);
} // namespace markdown_format

} // namespace quillery
