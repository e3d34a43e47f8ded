// SPDX-License-Identifier: GPL-3.0-or-later
// Joplin's RAW export, and its JEX (a tar of the same items).
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace quillery {

using namespace reading;

namespace {

// One item of Joplin's RAW format: its title and body, then a block of
// "key: value" lines after a blank line, "type_" saying what it is.
struct JoplinItem {
    QString title;
    QString body;
    QHash<QString, QString> values;
    int type = 0;
};

std::optional<JoplinItem> joplinItemOf(const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^([a-z_]+): ?(.*)$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    JoplinItem item;
    qsizetype start = lines.size();
    while (start > 0) {
        const QRegularExpressionMatch match = field.match(lines.at(start - 1));
        if (!match.hasMatch())
            break;
        item.values.insert(match.captured(1), match.captured(2));
        --start;
    }
    bool known = false;
    item.type = item.values.value(QStringLiteral("type_")).toInt(&known);
    if (!known || !item.values.contains(QStringLiteral("id")))
        return std::nullopt;
    // The blank line before the fields is not the body's.
    if (start > 0 && lines.at(start - 1).isEmpty())
        --start;
    lines.erase(lines.begin() + start, lines.end());
    if (!lines.isEmpty())
        item.title = lines.takeFirst();
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    item.body = lines.join(QLatin1Char('\n'));
    return item;
}

} // namespace

ForeignExport readJoplinExport(const SourceTree &tree, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Joplin export");
    result.itemNoun = QStringLiteral("note");
    QHash<QString, JoplinItem> folders;
    QHash<QString, JoplinItem> resources;
    QHash<QString, QString> tags;
    QHash<QString, QString> firstTagOf;
    std::vector<JoplinItem> notes;
    for (const QString &file : tree.files()) {
        if (file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".md")))
            continue;
        const QString text = lenientTextOf(tree.read(file, limits.maxTextFileBytes))
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::optional<JoplinItem> item = joplinItemOf(text);
        if (!item)
            continue;
        const QString id = item->values.value(QStringLiteral("id"));
        switch (item->type) {
        case 1:
            notes.push_back(std::move(*item));
            break;
        case 2:
            folders.insert(id, std::move(*item));
            break;
        case 4:
            resources.insert(id, std::move(*item));
            break;
        case 5:
            tags.insert(id, item->title);
            break;
        case 6: {
            const QString note = item->values.value(QStringLiteral("note_id"));
            if (!firstTagOf.contains(note))
                firstTagOf.insert(note, item->values.value(QStringLiteral("tag_id")));
            break;
        }
        default:
            break;
        }
    }
    // A notebook's name with its parents': "Parent / Child".
    const auto folderPath = [&](QString id) {
        QStringList names;
        for (int steps = 0; !id.isEmpty() && folders.contains(id) && steps < 64; ++steps) {
            names.prepend(folders.value(id).title.trimmed());
            id = folders.value(id).values.value(QStringLiteral("parent_id"));
        }
        return names.join(QStringLiteral(" / "));
    };
    // A resource's file: resources/<id>.<extension>, or any resources/<id>.*.
    QHash<QString, QString> resourceFiles;
    for (const QString &file : tree.files()) {
        if (!file.startsWith(QLatin1String("resources/")) || file.count(QLatin1Char('/')) != 1)
            continue;
        QString name = SourceTree::fileNameOf(file);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        resourceFiles.insert(dot < 0 ? name : name.left(dot), file);
    }
    static const QRegularExpression link(QStringLiteral("(!?)\\[([^\\]\\n]*)\\]\\(:/([0-9a-fA-F]{32})\\)"));
    std::vector<std::pair<ForeignNote, std::vector<ForeignAttachment>>> read;
    for (JoplinItem &item : notes) {
        ++result.items;
        if (item.values.value(QStringLiteral("encryption_applied")) == QLatin1String("1")) {
            result.skip(SkipKind::EncryptedNotes);
            continue;
        }
        ForeignNote note;
        QString body = item.body;
        std::vector<ForeignAttachment> attachments;
        // Its pictures and sounds, taken out of the text; other files stay as their names.
        QString kept;
        qsizetype from = 0;
        QRegularExpressionMatchIterator found = link.globalMatch(body);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            kept += body.mid(from, match.capturedStart(0) - from);
            from = match.capturedEnd(0);
            const QString id = match.captured(3).toLower();
            const JoplinItem resource = resources.value(id);
            const QString file = resourceFiles.value(id);
            const FileKind kind
                = file.isEmpty() ? FileKind::Other : kindOf(file, resource.values.value(QStringLiteral("mime")));
            if (file.isEmpty()) {
                result.skip(SkipKind::MissingFiles);
                kept += match.captured(2);
            } else if (kind == FileKind::Other) {
                result.skip(SkipKind::Files);
                kept += match.captured(2).isEmpty() ? resource.title : match.captured(2);
            } else {
                attachments.push_back(ForeignAttachment{file, kind == FileKind::Image, std::nullopt, {}});
            }
        }
        kept += body.mid(from);
        // The lines the files were on go with them.
        static const QRegularExpression blankRun(QStringLiteral("\n{3,}"));
        body = kept.replace(blankRun, QStringLiteral("\n\n")).trimmed();
        QString title = item.title.trimmed();
        if (item.values.value(QStringLiteral("is_todo")) == QLatin1String("1")) {
            const QString done = item.values.value(QStringLiteral("todo_completed"));
            title = (done.isEmpty() || done == QLatin1String("0") ? QStringLiteral("- [ ] ") : QStringLiteral("- [x] "))
                + title;
        }
        note.text = body.isEmpty()                      ? title
            : title.isEmpty() || body.startsWith(title) ? body
                                                        : title + QLatin1Char('\n') + body;
        for (const char *key : {"user_created_time", "created_time"}) {
            if (note.createdAtSeconds == 0)
                if (const auto time = timeFromIso(item.values.value(QString::fromLatin1(key))))
                    note.createdAtSeconds = *time;
        }
        note.stack = folderPath(item.values.value(QStringLiteral("parent_id")));
        if (note.stack.isEmpty())
            note.stack = tags.value(firstTagOf.value(item.values.value(QStringLiteral("id"))));
        if (note.text.isEmpty() && attachments.empty()) {
            result.skip(SkipKind::EmptyNotes);
            continue;
        }
        if (!attachments.empty())
            note.attachment = attachments.front();
        read.emplace_back(std::move(note), std::move(attachments));
    }
    if (result.items == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Joplin notes."));
    std::stable_sort(read.begin(), read.end(),
        [](const auto &a, const auto &b) { return a.first.createdAtSeconds < b.first.createdAtSeconds; });
    for (auto &[note, attachments] : read)
        addWithFileReplies(result, std::move(note), attachments, limits);
    return result;
}

const ForeignReader &reading::joplinReader()
{
    // A RAW folder, or a JEX (a tar of one): items whose last line says their type.
    static const ForeignReader reader{false,
        [](const SourceTree &tree, const QString &, const ForeignLimits &limits) -> std::optional<QStringList> {
            for (const QString &file : tree.files()) {
                if (file.contains(QLatin1Char('/')) || !file.endsWith(QLatin1String(".md"))
                    || tree.size(file) > limits.maxTextFileBytes)
                    continue;
                static const QRegularExpression typeLine(QStringLiteral("\\ntype_: \\d+\\s*$"));
                if (typeLine.match(QString::fromUtf8(tree.read(file, limits.maxTextFileBytes))).hasMatch())
                    return QStringList{};
                break;
            }
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &, const ForeignLimits &limits) {
            return readJoplinExport(tree, limits);
        }};
    return reader;
}

} // namespace quillery
