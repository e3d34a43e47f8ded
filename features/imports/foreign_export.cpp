// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/imports/foreign_export.h"

#include "features/imports/counted_text.h"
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

// The plural forms of each counted phrase, for the translations; English
// builds its phrases from the words the readers name them by.
const char *translatableCount(const QString &plural)
{
    static const QHash<QString, const char *> phrases{
        {QStringLiteral("messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln messages")},
        {QStringLiteral("memos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln memos")},
        {QStringLiteral("notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln notes")},
        {QStringLiteral("photos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln photos")},
        {QStringLiteral("voice messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages")},
        {QStringLiteral("voice notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln voice notes")},
        {QStringLiteral("damaged messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged messages")},
        {QStringLiteral("service messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln service messages")},
        {QStringLiteral("photos not included in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export")},
        {QStringLiteral("voice messages not included in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export")},
        {QStringLiteral("encrypted sections"), QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted sections")},
        {QStringLiteral("encrypted notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln encrypted notes")},
        {QStringLiteral("damaged attachments"), QT_TRANSLATE_N_NOOP("Backup", "%Ln damaged attachments")},
        {QStringLiteral("photos not included in the export (too large)"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not included in the export (too large)")},
        {QStringLiteral("voice messages not included in the export (too large)"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not included in the export (too large)")},
        {QStringLiteral("photos not available in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln photos not available in the export")},
        {QStringLiteral("voice messages not available in the export"),
            QT_TRANSLATE_N_NOOP("Backup", "%Ln voice messages not available in the export")},
        {QStringLiteral("missing files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln missing files")},
        {QStringLiteral("videos"), QT_TRANSLATE_N_NOOP("Backup", "%Ln videos")},
        {QStringLiteral("stickers"), QT_TRANSLATE_N_NOOP("Backup", "%Ln stickers")},
        {QStringLiteral("audio files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln audio files")},
        {QStringLiteral("files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln files")},
        {QStringLiteral("other messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln other messages")},
        {QStringLiteral("empty messages"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty messages")},
        {QStringLiteral("notes in the trash"), QT_TRANSLATE_N_NOOP("Backup", "%Ln notes in the trash")},
        {QStringLiteral("empty notes"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty notes")},
        {QStringLiteral("empty files"), QT_TRANSLATE_N_NOOP("Backup", "%Ln empty files")},
    };
    return phrases.value(plural, nullptr);
}

QString counted(qsizetype count, const QString &singular, const QString &plural)
{
    return countedText(count, singular, plural, translatableCount(plural));
}

} // namespace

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

namespace {

// "1 service message", "1 photo not included in the export": the noun of a
// kind is the word before its "not" or "in", or its last word.
QString singularOf(const QString &kind)
{
    QStringList words = kind.split(QLatin1Char(' '));
    qsizetype noun = words.size() - 1;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("not") || words.at(i) == QLatin1String("in")) {
            noun = i - 1;
            break;
        }
    }
    if (noun >= 0 && words.at(noun).endsWith(QLatin1Char('s')))
        words[noun].chop(1);
    return words.join(QLatin1Char(' '));
}

} // namespace

QString ForeignExport::skippedText() const
{
    QStringList parts;
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        parts.append(counted(it.value(), singularOf(it.key()), it.key()));
    return parts.join(QStringLiteral(", "));
}

ForeignExport readForeignExport(const SourceTree &tree, const ForeignLimits &limits)
{
    // Telegram and Memos name their first file; an Evernote or Joplin export
    // is known before the Markdown folder it may look like; the folder last.
    const std::vector<const ForeignReader *> readers{&telegramReader(), &memosReader(), &enexReader(), &joplinReader(),
        &simplenoteReader(), &standardNotesReader(), &keepReader(), &markdownFolderReader()};
    // A file that is an export on its own is read alone, whatever lies beside it.
    if (const QString &picked = tree.picked(); !picked.isEmpty() && tree.contains(picked)) {
        for (const ForeignReader *reader : readers)
            if (reader->readsOneFile)
                if (const auto starts = reader->recognise(tree, picked, limits))
                    return reader->read(tree, *starts, limits);
    }
    for (const ForeignReader *reader : readers)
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
