// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/foreign_export.h"

#include "features/backup/counted_text.h"
#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace quillery {

using namespace reading;

qsizetype ForeignExport::photos() const
{
    return std::count_if(notes.cbegin(), notes.cend(),
        [](const ForeignNote &note) { return note.attachment && note.attachment->image; });
}

qsizetype ForeignExport::voiceNotes() const
{
    return std::count_if(notes.cbegin(), notes.cend(),
        [](const ForeignNote &note) { return note.attachment && !note.attachment->image; });
}

qsizetype ForeignExport::skippedCount() const
{
    qsizetype total = 0;
    for (qsizetype count : skipped)
        total += count;
    return total;
}

namespace {

// The plural forms of the counted nouns of the confirmation, for the
// translations; English builds its phrases from the words the readers name
// their items by.
const char *translatableCount(const QString &plural)
{
    static const QHash<QString, const char *> phrases{
        {QStringLiteral("messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln messages")},
        {QStringLiteral("memos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln memos")},
        {QStringLiteral("notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln notes")},
        {QStringLiteral("photos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln photos")},
        {QStringLiteral("voice messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages")},
        {QStringLiteral("voice notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice notes")},
    };
    return phrases.value(plural, nullptr);
}

QString counted(qsizetype count, const QString &singular, const QString &plural)
{
    return countedText(count, singular, plural, translatableCount(plural));
}

struct SkipWords {
    const char *singular;
    const char *plural;
    const char *translatable;
};

SkipWords wordsOf(SkipKind kind)
{
    switch (kind) {
    case SkipKind::AudioFiles:
        return {"audio file", "audio files", QT_TRANSLATE_N_NOOP("Backup", "%Ln audio files")};
    case SkipKind::DamagedAttachments:
        return {"damaged attachment", "damaged attachments", QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged attachments")};
    case SkipKind::DamagedMessages:
        return {"damaged message", "damaged messages", QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged messages")};
    case SkipKind::EmptyFiles:
        return {"empty file", "empty files", QT_TRANSLATE_N_NOOP("Backup", "%Ln empty files")};
    case SkipKind::EmptyMessages:
        return {"empty message", "empty messages", QT_TRANSLATE_N_NOOP("Backup", "%Ln empty messages")};
    case SkipKind::EmptyNotes:
        return {"empty note", "empty notes", QT_TRANSLATE_N_NOOP("Backup", "%Ln empty notes")};
    case SkipKind::EncryptedNotes:
        return {"encrypted note", "encrypted notes", QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted notes")};
    case SkipKind::EncryptedSections:
        return {"encrypted section", "encrypted sections", QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted sections")};
    case SkipKind::Files:
        return {"file", "files", QT_TRANSLATE_N_NOOP("Backup", "%Ln files")};
    case SkipKind::MissingFiles:
        return {"missing file", "missing files", QT_TRANSLATE_N_NOOP("Backup", "%Ln missing files")};
    case SkipKind::NotesInTheTrash:
        return {"note in the trash", "notes in the trash", QT_TRANSLATE_N_NOOP("Backup", "%Ln notes in the trash")};
    case SkipKind::OtherMessages:
        return {"other message", "other messages", QT_TRANSLATE_N_NOOP("Backup", "%Ln other messages")};
    case SkipKind::PhotosNotAvailable:
        return {"photo not available in the export", "photos not available in the export",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not available in the export")};
    case SkipKind::PhotosNotIncluded:
        return {"photo not included in the export", "photos not included in the export",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export")};
    case SkipKind::PhotosTooLarge:
        return {"photo not included in the export (too large)", "photos not included in the export (too large)",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export (too large)")};
    case SkipKind::ServiceMessages:
        return {"service message", "service messages", QT_TRANSLATE_N_NOOP("Backup", "%Ln service messages")};
    case SkipKind::Stickers:
        return {"sticker", "stickers", QT_TRANSLATE_N_NOOP("Backup", "%Ln stickers")};
    case SkipKind::Videos:
        return {"video", "videos", QT_TRANSLATE_N_NOOP("Backup", "%Ln videos")};
    case SkipKind::VoiceMessagesNotAvailable:
        return {"voice message not available in the export", "voice messages not available in the export",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not available in the export")};
    case SkipKind::VoiceMessagesNotIncluded:
        return {"voice message not included in the export", "voice messages not included in the export",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export")};
    case SkipKind::VoiceMessagesTooLarge:
        return {"voice message not included in the export (too large)",
            "voice messages not included in the export (too large)",
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export (too large)")};
    }
    return {"item", "items", QT_TRANSLATE_N_NOOP("Backup", "%Ln items")};
}

} // namespace

QString skippedKindText(SkipKind kind, qsizetype count)
{
    const SkipWords words = wordsOf(kind);
    return countedText(
        count, QString::fromLatin1(words.singular), QString::fromLatin1(words.plural), words.translatable);
}

QString ForeignExport::description() const
{
    QStringList parts{counted(items, itemNoun, itemNoun + QLatin1Char('s'))};
    if (const qsizetype photoCount = photos())
        parts.append(counted(photoCount, QStringLiteral("photo"), QStringLiteral("photos")));
    if (const qsizetype voiceCount = voiceNotes())
        parts.append(counted(voiceCount,
            itemNoun == QLatin1String("message") ? QStringLiteral("voice message") : QStringLiteral("voice note"),
            itemNoun == QLatin1String("message") ? QStringLiteral("voice messages") : QStringLiteral("voice notes")));
    return format + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString ForeignExport::skippedText() const
{
    QStringList parts;
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        parts.append(skippedKindText(it.key(), it.value()));
    return parts.join(QStringLiteral(", "));
}

namespace {

// Telegram and Memos name their first file; an Evernote or Joplin export is
// known before the Markdown folder it may look like; the folder last.
const std::vector<const ForeignReader *> &readers()
{
    static const std::vector<const ForeignReader *> all{&telegramReader(), &memosReader(), &enexReader(),
        &joplinReader(), &simplenoteReader(), &standardNotesReader(), &keepReader(), &markdownFolderReader()};
    return all;
}

} // namespace

std::optional<ForeignExport> readExportFileAlone(const SourceTree &tree, const ForeignLimits &limits)
{
    const QString &picked = tree.picked();
    if (picked.isEmpty() || !tree.contains(picked))
        return std::nullopt;
    for (const ForeignReader *reader : readers())
        if (reader->readsOneFile)
            if (const auto starts = reader->recognise(tree, picked, limits))
                return reader->read(tree, *starts, limits);
    return std::nullopt;
}

ForeignExport readForeignExport(const SourceTree &tree, const ForeignLimits &limits)
{
    // A file that is an export on its own is read alone, whatever lies beside it.
    if (std::optional<ForeignExport> alone = readExportFileAlone(tree, limits))
        return std::move(*alone);
    for (const ForeignReader *reader : readers())
        if (const auto starts = reader->recognise(tree, QString(), limits))
            return reader->read(tree, *starts, limits);
    // Quillery's own backup, picked here instead of under Import Data.
    if (tree.contains(QStringLiteral("manifest.json")) && tree.contains(QStringLiteral("notes.json"))
        && tree.contains(QStringLiteral("stacks.json")))
        failForeign(
            QCoreApplication::translate("Backup", "This is a Quillery backup: bring it back with Import Data."));
    failForeign(QCoreApplication::translate("Backup",
        "This is no export Quillery can read: choose a Telegram export's result.json, a Memos or "
        "Google Takeout archive, an Evernote export (.enex), a Joplin export (JEX or RAW), a Simplenote "
        "export, a decrypted Standard Notes backup, or a note of a folder of Markdown files."));
}

} // namespace quillery
