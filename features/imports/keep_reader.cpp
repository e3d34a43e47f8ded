// SPDX-License-Identifier: GPL-3.0-or-later
// Google Keep from Google Takeout: one JSON file a note.
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace quillery {

using namespace reading;

ForeignExport readKeepExport(const SourceTree &tree, const QString &folder, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Google Keep export");
    result.itemNoun = QStringLiteral("note");
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    for (const QString &file : tree.files()) {
        if (!file.startsWith(prefix) || !file.endsWith(QLatin1String(".json"))
            || file.mid(prefix.size()).contains(QLatin1Char('/')))
            continue;
        const Json keep = jsonOf(tree, file, limits);
        if (!keep.is_object() || (!keep.contains("createdTimestampUsec") && !keep.contains("userEditedTimestampUsec")))
            continue;
        ++result.items;
        if (keep.contains("isTrashed") && keep["isTrashed"].is_boolean() && keep["isTrashed"].get<bool>()) {
            result.skip(SkipKind::NotesInTheTrash);
            continue;
        }
        ForeignNote note;
        QStringList lines;
        if (const QString title = stringOf(keep, "title"); !title.isEmpty())
            lines.append(title);
        if (const QString body = stringOf(keep, "textContent"); !body.isEmpty())
            lines.append(body);
        if (keep.contains("listContent") && keep["listContent"].is_array()) {
            for (const Json &item : keep["listContent"]) {
                const bool checked = item.is_object() && item.contains("isChecked") && item["isChecked"].is_boolean()
                    && item["isChecked"].get<bool>();
                lines.append((checked ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ")) + stringOf(item, "text"));
            }
        }
        note.text = lines.join(QLatin1Char('\n'));
        if (keep.contains("annotations") && keep["annotations"].is_array()) {
            for (const Json &annotation : keep["annotations"]) {
                const QString url = stringOf(annotation, "url");
                if (!url.isEmpty() && !note.text.contains(url))
                    note.text += (note.text.isEmpty() ? QString() : QStringLiteral("\n")) + url;
            }
        }
        const auto micros = numberOf(keep, "createdTimestampUsec");
        const auto edited = numberOf(keep, "userEditedTimestampUsec");
        note.createdAtSeconds = (micros && *micros > 0 ? *micros : edited.value_or(0)) / 1000000;
        // Archived notes go to "Archived", as archived memos do; else the first label.
        if (keep.contains("isArchived") && keep["isArchived"].is_boolean() && keep["isArchived"].get<bool>())
            note.stack = QCoreApplication::translate("Backup", "Archived");
        else if (keep.contains("labels") && keep["labels"].is_array() && !keep["labels"].empty())
            note.stack = stringOf(keep["labels"][0], "name");
        std::vector<ForeignAttachment> attachments;
        if (keep.contains("attachments") && keep["attachments"].is_array()) {
            for (const Json &attachment : keep["attachments"]) {
                const QString written = stringOf(attachment, "filePath");
                auto path = SourceTree::resolve(file, written);
                // Keep names a photo ".jpeg" that Takeout stores as ".jpg", and the other way round.
                if (path && !tree.contains(*path)) {
                    QString other = *path;
                    if (other.endsWith(QLatin1String(".jpeg")))
                        other.replace(other.size() - 5, 5, QStringLiteral(".jpg"));
                    else if (other.endsWith(QLatin1String(".jpg")))
                        other.replace(other.size() - 4, 4, QStringLiteral(".jpeg"));
                    path = other;
                }
                if (!path || !tree.contains(*path)) {
                    result.skip(SkipKind::MissingFiles);
                    continue;
                }
                const FileKind kind = kindOf(*path, stringOf(attachment, "mimetype"));
                if (kind == FileKind::Other) {
                    result.skip(SkipKind::Files);
                    continue;
                }
                attachments.push_back(ForeignAttachment{*path, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        // The first picture on the note; the other files on replies.
        std::stable_partition(
            attachments.begin(), attachments.end(), [](const ForeignAttachment &a) { return a.image; });
        if (!attachments.empty())
            note.attachment = attachments.front();
        if (note.text.isEmpty() && !note.attachment) {
            result.skip(SkipKind::EmptyNotes);
            continue;
        }
        addWithFileReplies(result, std::move(note), attachments, limits);
    }
    if (result.items == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Google Keep notes."));
    return result;
}

const ForeignReader &reading::keepReader()
{
    // The folder of note JSONs, named "Keep" in English Takeouts and
    // otherwise in some languages; found by what its files hold.
    static const ForeignReader reader{false,
        [](const SourceTree &tree, const QString &, const ForeignLimits &limits) -> std::optional<QStringList> {
            QSet<QString> looked;
            for (const QString &file : tree.files()) {
                if (!file.endsWith(QLatin1String(".json")))
                    continue;
                const QString folder = SourceTree::folderOf(file);
                if (looked.contains(folder))
                    continue;
                looked.insert(folder);
                if (tree.size(file) > limits.maxJsonBytes)
                    continue;
                const QByteArray head = tree.read(file, limits.maxJsonBytes).left(8192);
                if (head.contains("\"createdTimestampUsec\"") || head.contains("\"userEditedTimestampUsec\""))
                    return QStringList{folder};
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits) {
            return readKeepExport(tree, starts.value(0), limits);
        }};
    return reader;
}

} // namespace quillery
