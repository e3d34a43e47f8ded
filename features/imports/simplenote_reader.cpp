// SPDX-License-Identifier: GPL-3.0-or-later
// Simplenote's export: source/notes.json.
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>

#include <algorithm>

namespace quillery {

using namespace reading;

ForeignExport readSimplenoteExport(const SourceTree &tree, const QString &file, const ForeignLimits &limits)
{
    const Json all = jsonOf(tree, file, limits);
    if (!all.is_object() || !all.contains("activeNotes") || !all["activeNotes"].is_array())
        failForeign(QCoreApplication::translate("Backup", "%1 is not a Simplenote export.").arg(file));
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Simplenote export");
    result.itemNoun = QStringLiteral("note");
    std::vector<ForeignNote> notes;
    for (const Json &entry : all["activeNotes"]) {
        ++result.items;
        ForeignNote note;
        // Simplenote keeps the title as the text's first line, with Windows line ends.
        note.text = stringOf(entry, "content").replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        if (const auto time = timeFromIso(stringOf(entry, "creationDate")))
            note.createdAtSeconds = *time;
        else if (const auto modified = timeFromIso(stringOf(entry, "lastModified")))
            note.createdAtSeconds = *modified;
        if (entry.is_object() && entry.contains("tags") && entry["tags"].is_array()) {
            for (const Json &tag : entry["tags"]) {
                if (tag.is_string() && !tag.get<std::string>().empty()) {
                    note.stack = QString::fromStdString(tag.get<std::string>());
                    break;
                }
            }
        }
        if (note.text.isEmpty()) {
            result.skip(SkipKind::EmptyNotes);
            continue;
        }
        notes.push_back(std::move(note));
    }
    if (all.contains("trashedNotes") && all["trashedNotes"].is_array() && !all["trashedNotes"].empty()) {
        result.items += qsizetype(all["trashedNotes"].size());
        result.skip(SkipKind::NotesInTheTrash, qsizetype(all["trashedNotes"].size()));
    }
    // Listed newest first or in any order: brought in oldest first, as the timeline reads.
    std::stable_sort(notes.begin(), notes.end(),
        [](const ForeignNote &a, const ForeignNote &b) { return a.createdAtSeconds < b.createdAtSeconds; });
    for (ForeignNote &note : notes)
        addNote(result, std::move(note), limits);
    return result;
}

const ForeignReader &reading::simplenoteReader()
{
    // source/notes.json, in the export's ZIP or its folder, or picked itself.
    static const ForeignReader reader{true,
        [](const SourceTree &tree, const QString &picked, const ForeignLimits &limits) -> std::optional<QStringList> {
            const auto isNotes
                = [&](const QString &file) { return headOf(tree, file, limits).contains("\"activeNotes\""); };
            if (!picked.isEmpty())
                return isNotes(picked) ? std::optional<QStringList>(QStringList{picked}) : std::nullopt;
            for (const QString &file : tree.files()) {
                if (SourceTree::fileNameOf(file) == QLatin1String("notes.json") && file.count(QLatin1Char('/')) <= 2
                    && isNotes(file))
                    return QStringList{file};
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits) {
            return readSimplenoteExport(tree, starts.value(0), limits);
        }};
    return reader;
}

} // namespace quillery
