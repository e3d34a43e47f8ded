// SPDX-License-Identifier: GPL-3.0-or-later
// A Memos export: its manifest, each memo's JSON and Markdown, and its files.
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QHash>

namespace quillery {

using namespace reading;

ForeignExport readMemosExport(const SourceTree &tree, const ForeignLimits &limits)
{
    // The manifest at the top, or in the one folder the archive was made of.
    QString top;
    if (!tree.contains(QStringLiteral("manifest.json"))) {
        for (const QString &file : tree.files()) {
            if (SourceTree::fileNameOf(file) == QLatin1String("manifest.json")
                && !SourceTree::folderOf(file).contains(QLatin1Char('/'))) {
                top = SourceTree::folderOf(file) + QLatin1Char('/');
                break;
            }
        }
    }
    const Json manifest = jsonOf(tree, top + QStringLiteral("manifest.json"), limits);
    const QString format = stringOf(manifest, "format");
    if (format != QLatin1String("memos-export") && format != QLatin1String("memos-archive"))
        failForeign(QCoreApplication::translate("Backup", "The archive's manifest is not a Memos export's."));

    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Memos export");
    result.itemNoun = QStringLiteral("memo");
    const QString memos = top + QStringLiteral("memos/");
    QHash<QString, qint32> indexByUid;
    QList<QPair<qint32, QString>> parents;
    for (const QString &file : tree.files()) {
        if (!file.startsWith(memos) || !file.endsWith(QLatin1String(".json"))
            || file.mid(memos.size()).contains(QLatin1Char('/')))
            continue;
        ++result.items;
        const Json memo = jsonOf(tree, file, limits);
        const QString uid = SourceTree::fileNameOf(file).chopped(5);
        ForeignNote note;
        const QString markdown = memos + uid + QStringLiteral(".md");
        if (tree.contains(markdown))
            note.text = textOf(tree.read(markdown, limits.maxTextFileBytes), markdown);
        else
            note.text = stringOf(memo, "content");
        if (const auto time = timeFromIso(stringOf(memo, "createTime")))
            note.createdAtSeconds = *time;
        else if (const auto seconds = numberOf(memo, "createdTs"))
            note.createdAtSeconds = *seconds;
        const QString state = stringOf(memo, "state") + stringOf(memo, "rowStatus");
        const bool archived = state.contains(QLatin1String("ARCHIVED"))
            || (memo.is_object() && memo.contains("archived") && memo["archived"].is_boolean()
                && memo["archived"].get<bool>());
        if (archived) {
            //: The stack that archived memos and Google Keep notes are brought into.
            note.stack = QCoreApplication::translate("Backup", "Archived");
        } else if (memo.is_object() && memo.contains("tags") && memo["tags"].is_array()) {
            for (const Json &tag : memo["tags"]) {
                if (tag.is_string() && !tag.get<std::string>().empty()) {
                    note.stack = QString::fromStdString(tag.get<std::string>());
                    break;
                }
            }
        }
        // Its files: the first on the memo, each further one on a reply of its own.
        std::vector<ForeignAttachment> attachments;
        const char *listKey = memo.contains("attachments") ? "attachments" : "resources";
        if (memo.is_object() && memo.contains(listKey) && memo[listKey].is_array()) {
            for (const Json &attachment : memo[listKey]) {
                // A link kept as an attachment has no file: it is a line of the text.
                if (const QString link = stringOf(attachment, "externalLink"); !link.isEmpty()) {
                    if (!note.text.contains(link))
                        note.text += (note.text.isEmpty() ? QString() : QStringLiteral("\n")) + link;
                    continue;
                }
                const QString fileName = stringOf(attachment, "filename");
                const QString mime = stringOf(attachment, "type");
                std::optional<QString> found;
                for (const char *key : {"path", "file", "localPath"}) {
                    if (const QString written = stringOf(attachment, key); !written.isEmpty()) {
                        if (auto path = SourceTree::resolve(top, written); path && tree.contains(*path)) {
                            found = path;
                            break;
                        }
                    }
                }
                if (!found && !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))) {
                    for (const QString &candidate : {memos + uid + QLatin1Char('/') + fileName,
                             top + QStringLiteral("attachments/") + uid + QLatin1Char('/') + fileName,
                             top + QStringLiteral("attachments/") + fileName,
                             top + QStringLiteral("resources/") + fileName, memos + fileName}) {
                        if (tree.contains(candidate)) {
                            found = candidate;
                            break;
                        }
                    }
                }
                if (!found) {
                    result.skip(SkipKind::MissingFiles);
                    continue;
                }
                const FileKind kind = kindOf(*found, mime);
                if (kind == FileKind::Other) {
                    result.skip(SkipKind::Files);
                    continue;
                }
                attachments.push_back(ForeignAttachment{*found, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        if (!attachments.empty())
            note.attachment = attachments.front();
        QString parent = stringOf(memo, "parent");
        if (parent.startsWith(QLatin1String("memos/")))
            parent = parent.mid(6);
        const qint32 index = qint32(result.notes.size());
        indexByUid.insert(uid, index);
        // Also by the name the memo gives itself, which a parent may use.
        for (const char *key : {"uid", "name"}) {
            QString own = stringOf(memo, key);
            if (own.startsWith(QLatin1String("memos/")))
                own = own.mid(6);
            if (!own.isEmpty())
                indexByUid.insert(own, index);
        }
        if (!parent.isEmpty())
            parents.append({index, parent});
        addWithFileReplies(result, std::move(note), attachments, limits);
    }
    for (const auto &[index, parent] : std::as_const(parents))
        result.notes[size_t(index)].replyTo = indexByUid.value(parent, -1);
    // A memo answering another keeps its own files' replies on the thread's root.
    flattenReplies(result.notes);
    // Replies live in their note's thread, not in a stack of their own.
    for (ForeignNote &note : result.notes)
        if (note.replyTo >= 0)
            note.stack.clear();
    return result;
}

const ForeignReader &reading::memosReader()
{
    static const ForeignReader reader{false,
        [](const SourceTree &tree, const QString &, const ForeignLimits &limits) -> std::optional<QStringList> {
            for (const QString &file : tree.files()) {
                if (SourceTree::fileNameOf(file) != QLatin1String("manifest.json") || file.count(QLatin1Char('/')) > 1)
                    continue;
                const QByteArray head = headOf(tree, file, limits);
                if (head.contains("memos-export") || head.contains("memos-archive"))
                    return QStringList{};
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &, const ForeignLimits &limits) {
            return readMemosExport(tree, limits);
        }};
    return reader;
}

} // namespace quillery
