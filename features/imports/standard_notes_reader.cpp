// SPDX-License-Identifier: GPL-3.0-or-later
// A decrypted Standard Notes backup: one JSON file of items.
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace quillery {

using namespace reading;

ForeignExport readStandardNotesBackup(const SourceTree &tree, const QString &file, const ForeignLimits &limits)
{
    const Json backup = jsonOf(tree, file, limits);
    if (!backup.is_object() || !backup.contains("items") || !backup["items"].is_array())
        failForeign(QCoreApplication::translate("Backup", "%1 is not a Standard Notes backup.").arg(file));
    const Json &items = backup["items"];
    // An encrypted backup seals each item's content in a string ("004:…")
    // and carries the key's parameters; nothing in it can be read here.
    const bool encrypted = backup.contains("keyParams") || backup.contains("auth_params")
        || std::any_of(items.begin(), items.end(), [](const Json &item) {
               return item.is_object() && item.contains("content") && item["content"].is_string();
           });
    if (encrypted)
        failForeign(QCoreApplication::translate("Backup",
            "This Standard Notes backup is encrypted. In Standard Notes, choose Preferences → Backups and "
            "download a decrypted backup, then import that file."));
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Standard Notes backup");
    result.itemNoun = QStringLiteral("note");
    // A note's stack is the first tag that names it.
    QHash<QString, QString> tagOf;
    for (const Json &item : items) {
        if (stringOf(item, "content_type") != QLatin1String("Tag") || !item.contains("content"))
            continue;
        const Json &content = item["content"];
        const QString title = stringOf(content, "title");
        if (title.isEmpty() || !content.is_object() || !content.contains("references")
            || !content["references"].is_array())
            continue;
        for (const Json &reference : content["references"]) {
            const QString uuid = stringOf(reference, "uuid");
            if (!uuid.isEmpty() && !tagOf.contains(uuid))
                tagOf.insert(uuid, title);
        }
    }
    std::vector<ForeignNote> notes;
    for (const Json &item : items) {
        if (stringOf(item, "content_type") != QLatin1String("Note"))
            continue;
        ++result.items;
        const Json content = item.is_object() && item.contains("content") ? item["content"] : Json::object();
        const auto flag = [&](const char *key) {
            return content.is_object() && content.contains(key) && content[key].is_boolean()
                && content[key].get<bool>();
        };
        if (flag("trashed")
            || (item.is_object() && item.contains("deleted") && item["deleted"].is_boolean()
                && item["deleted"].get<bool>())) {
            result.skip(SkipKind::NotesInTheTrash);
            continue;
        }
        ForeignNote note;
        const QString title = stringOf(content, "title").trimmed();
        const QString body = stringOf(content, "text").trimmed();
        note.text = title.isEmpty() || body.startsWith(title) ? body
            : body.isEmpty()                                  ? title
                                                              : title + QLatin1Char('\n') + body;
        if (const auto time = timeFromIso(stringOf(item, "created_at")))
            note.createdAtSeconds = *time;
        if (flag("archived"))
            note.stack = QCoreApplication::translate("Backup", "Archived");
        else
            note.stack = tagOf.value(stringOf(item, "uuid"));
        if (note.text.isEmpty()) {
            result.skip(SkipKind::EmptyNotes);
            continue;
        }
        notes.push_back(std::move(note));
    }
    std::stable_sort(notes.begin(), notes.end(),
        [](const ForeignNote &a, const ForeignNote &b) { return a.createdAtSeconds < b.createdAtSeconds; });
    for (ForeignNote &note : notes)
        addNote(result, std::move(note), limits);
    return result;
}

const ForeignReader &reading::standardNotesReader()
{
    // One JSON file of "items", named as the app names its backups or not at all.
    static const ForeignReader reader{true,
        [](const SourceTree &tree, const QString &picked, const ForeignLimits &limits) -> std::optional<QStringList> {
            const auto isBackup = [&](const QString &file) {
                const QByteArray head = headOf(tree, file, limits);
                return head.contains("\"items\"")
                    && (head.contains("\"content_type\"") || head.contains("\"keyParams\""));
            };
            if (!picked.isEmpty())
                return isBackup(picked) ? std::optional<QStringList>(QStringList{picked}) : std::nullopt;
            for (const QString &file : tree.files()) {
                if (file.count(QLatin1Char('/')) > 1
                    || !(file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
                        || file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)))
                    continue;
                if (isBackup(file))
                    return QStringList{file};
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &starts, const ForeignLimits &limits) {
            return readStandardNotesBackup(tree, starts.value(0), limits);
        }};
    return reader;
}

} // namespace quillery
