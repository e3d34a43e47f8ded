// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of Markdown notes, Quillery's own export among them.
#include "features/imports/foreign_export.h"

#include "features/imports/reader_support.h"
#include "features/imports/source_tree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace quillery {

using namespace reading;

namespace {

struct FrontMatter {
    QHash<QString, QString> values;
    QStringList tags;
};

QString unquoted(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) {
        QString out;
        for (qsizetype i = 1; i < v.size() - 1; ++i) {
            QChar c = v.at(i);
            if (c == QLatin1Char('\\') && i + 1 < v.size() - 1) {
                const QChar next = v.at(++i);
                if (next == QLatin1Char('n'))
                    c = QLatin1Char('\n');
                else if (next == QLatin1Char('t'))
                    c = QLatin1Char('\t');
                else
                    c = next;
            }
            out.append(c);
        }
        return out;
    }
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return v;
}

// The front matter's simple keys and its tags, written as a list in
// brackets, as "- item" lines, or as one word.
FrontMatter frontMatterOf(const QString &block)
{
    FrontMatter matter;
    QString listKey;
    for (const QString &line : block.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("- ")) && !listKey.isEmpty()) {
            if (listKey == QLatin1String("tags"))
                matter.tags.append(unquoted(trimmed.mid(2)));
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0 || line.at(0).isSpace())
            continue;
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        listKey = value.isEmpty() ? key : QString();
        if (key == QLatin1String("tags")) {
            QString list = value;
            if (list.startsWith(QLatin1Char('[')) && list.endsWith(QLatin1Char(']')))
                list = list.mid(1, list.size() - 2);
            for (const QString &tag : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!unquoted(tag).isEmpty())
                    matter.tags.append(unquoted(tag));
            continue;
        }
        matter.values.insert(key, unquoted(value));
    }
    return matter;
}

// The first embedded picture, or link to a sound, among the export's files:
// it becomes the note's attachment, and its link leaves the text.
// The files of a folder by their names, for embeds that name a file alone
// ("![[plan.png]]"), as editors of linked notes write them: the nearest
// such file, else the one with the shortest path.
class FilesByName {
public:
    explicit FilesByName(const SourceTree &tree)
    {
        for (const QString &file : tree.files()) {
            const QString key = SourceTree::fileNameOf(file).toCaseFolded();
            const auto found = m_paths.constFind(key);
            if (found == m_paths.cend() || file.size() < found->size())
                m_paths.insert(key, file);
        }
    }
    std::optional<QString> find(const SourceTree &tree, const QString &from, const QString &name) const
    {
        if (const auto near = SourceTree::resolve(from, name); near && tree.contains(*near))
            return near;
        if (name.contains(QLatin1Char('/')))
            return std::nullopt;
        const auto found = m_paths.constFind(name.toCaseFolded());
        return found == m_paths.cend() ? std::nullopt : std::optional<QString>(*found);
    }

private:
    QHash<QString, QString> m_paths;
};

// The pictures a note embeds and the sounds it links or embeds, in the
// order written, each taken out of the text; `first` takes the first alone.
std::vector<ForeignAttachment> takeAttachments(
    QString &text, const SourceTree &tree, const QString &file, const FilesByName &byName, bool first)
{
    // "![alt](path)" or "[text](path)": the destination in angle brackets
    // (any character but ">" and a line break), or plain (up to white space
    // or ")"), and an optional title; or "![[name]]", "![[name|size]]".
    static const QRegularExpression link(
        QStringLiteral("(!?)\\[[^\\]\\n]*\\]\\(\\s*(?:<([^>\\n]*)>|([^)\\s]+))(?:\\s+\"[^\"]*\")?\\s*\\)|!\\[\\[([^\\]|"
                       "#\\n]+)(?:[#|][^\\]\\n]*)?\\]\\]"));
    std::vector<ForeignAttachment> found;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = link.match(text, from);
        if (!match.hasMatch())
            break;
        const bool wiki = match.capturedStart(4) >= 0;
        const bool embedded = wiki || !match.captured(1).isEmpty();
        std::optional<QString> target;
        if (wiki) {
            target = byName.find(tree, file, match.captured(4).trimmed());
        } else {
            const QString written = match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3);
            if (const auto resolved = SourceTree::resolve(file, written); resolved && tree.contains(*resolved))
                target = resolved;
        }
        const FileKind kind = target ? kindOf(*target) : FileKind::Other;
        if (!target || kind == FileKind::Other || (!embedded && kind != FileKind::Audio)
            || (embedded && !wiki && kind != FileKind::Image)) {
            from = match.capturedEnd(0);
            continue;
        }
        // The link on a paragraph of its own goes with its paragraph break.
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        if (end == text.size() && text.left(start).endsWith(QLatin1String("\n\n"))) {
            text.truncate(start - 2);
        } else if (start == 0 && text.mid(end).startsWith(QLatin1String("\n\n"))) {
            text.remove(0, end + 2);
        } else if (text.left(start).endsWith(QLatin1Char('\n')) && text.mid(end).startsWith(QLatin1Char('\n'))) {
            // A line of its own goes with its line break.
            text.remove(start, end - start + 1);
        } else if (end == text.size() && text.left(start).endsWith(QLatin1Char('\n'))) {
            text.truncate(start - 1);
        } else if (start == 0 && text.mid(end).startsWith(QLatin1Char('\n'))) {
            text.remove(0, end + 1);
        } else {
            text.remove(start, end - start);
        }
        from = std::min(start, text.size());
        ForeignAttachment attachment;
        attachment.file = *target;
        attachment.image = kind == FileKind::Image;
        found.push_back(attachment);
        if (first)
            break;
    }
    return found;
}

std::optional<qint64> timeFromFileName(const QString &file)
{
    // "2024-03-14 10-30", "2024-03-14T10:30:00+02:00", or a day alone as
    // daily notes are named ("2024-03-14"), which is taken at noon: the
    // middle of that day wherever the reader is.
    static const QRegularExpression stamp(
        QStringLiteral("(?<!\\d)(\\d{4})-(\\d{2})-(\\d{2})(?:[ "
                       "T_](\\d{2})[-:.](\\d{2})(?:[-:.](\\d{2}))?(?:\\s?(Z|[+-]\\d{2}(?::?\\d{2})?))?)?(?!\\d)"));
    const QRegularExpressionMatch match = stamp.match(SourceTree::fileNameOf(file));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const bool dayAlone = match.capturedStart(4) < 0;
    const QTime time = dayAlone
        ? QTime(12, 0)
        : QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(7);
    if (zone.isEmpty())
        return QDateTime(date, time).toSecsSinceEpoch();
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offset = (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60)
            * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
        if (std::abs(offset) > 14 * 3600)
            return std::nullopt;
    }
    return QDateTime(date, time, QTimeZone(offset)).toSecsSinceEpoch();
}

// A file's name is its title unless it is only a time ("2024-03-14",
// "2024-03-14 10-30", "20240314").
bool nameIsATime(const QString &name)
{
    static const QRegularExpression onlyTime(QStringLiteral("^[\\d\\s_.:TZ+-]*$"));
    return onlyTime.match(name).hasMatch();
}

} // namespace

ForeignExport readMarkdownFolder(const SourceTree &tree, const ForeignLimits &limits)
{
    ForeignExport result;
    result.format = QCoreApplication::translate("Backup", "Markdown folder");
    result.itemNoun = QStringLiteral("note");
    std::vector<std::optional<qint64>> orders;
    qsizetype markdownFiles = 0;
    const QString marker = QStringLiteral("\n\n") + QLatin1String(markdown_format::replyRule) + QLatin1Char('\n')
        + QLatin1String(markdown_format::replyMarkerStart);
    const FilesByName byName(tree);
    for (const QString &file : tree.files()) {
        if (!file.endsWith(QLatin1String(".md"), Qt::CaseInsensitive)
            && !file.endsWith(QLatin1String(".markdown"), Qt::CaseInsensitive))
            continue;
        // Hidden folders hold an editor's own files and its trash (".obsidian", ".trash").
        if (file.startsWith(QLatin1Char('.')) || file.contains(QLatin1String("/.")))
            continue;
        ++markdownFiles;
        QString text = lenientTextOf(tree.read(file, limits.maxTextFileBytes));
        // A file whose front matter ends its lines with LF alone (Quillery's
        // export among them) keeps the CRs its notes hold; elsewhere CRLF is
        // only how the file was saved.
        if (!text.startsWith(QLatin1String("---\n")))
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FrontMatter matter;
        if (text.startsWith(QLatin1String("---\n"))) {
            const qsizetype end = text.indexOf(QLatin1String("\n---\n"), 3);
            const qsizetype endAtFileEnd = text.endsWith(QLatin1String("\n---")) ? text.size() - 4 : -1;
            if (end >= 0 || endAtFileEnd >= 3) {
                const qsizetype close = end >= 0 ? end : endAtFileEnd;
                matter = frontMatterOf(text.mid(4, close - 4));
                text = text.mid(std::min<qsizetype>(close + 5, text.size()));
                // The blank line written after the front matter.
                if (text.startsWith(QLatin1Char('\n')))
                    text.remove(0, 1);
            }
        }
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);

        // The note, then its replies, each after its rule and marker.
        QStringList blocks;
        QList<std::optional<qint64>> replyTimes;
        QList<std::optional<qint64>> replyOrders;
        QList<std::optional<qint64>> replyDurations;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(marker, from);
            blocks.append(text.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at + marker.size());
            const QString markerLine = text.mid(at + 2 + qsizetype(qstrlen(markdown_format::replyRule)) + 1,
                (lineEnd < 0 ? text.size() : lineEnd) - (at + 2 + qsizetype(qstrlen(markdown_format::replyRule)) + 1));
            static const QRegularExpression created(QStringLiteral("created:\\s*(\\S+)"));
            const QRegularExpressionMatch match = created.match(markerLine);
            replyTimes.append(match.hasMatch() ? markdown_format::parseTime(match.captured(1)) : std::nullopt);
            static const QRegularExpression place(QStringLiteral("order:\\s*(\\d+)"));
            const QRegularExpressionMatch placed = place.match(markerLine);
            replyOrders.append(
                placed.hasMatch() ? std::optional<qint64>(placed.captured(1).toLongLong()) : std::nullopt);
            static const QRegularExpression length(QStringLiteral("duration_ms:\\s*(\\d+)"));
            const QRegularExpressionMatch lasting = length.match(markerLine);
            replyDurations.append(
                lasting.hasMatch() ? std::optional<qint64>(lasting.captured(1).toLongLong()) : std::nullopt);
            from = lineEnd < 0 ? text.size() : lineEnd + 1;
            if (text.mid(from).startsWith(QLatin1Char('\n')))
                ++from;
        }

        std::optional<qint64> time;
        // "date" as static site generators and many editors write it.
        for (const QString &key : {QStringLiteral("created"), QStringLiteral("date")}) {
            if (!time && matter.values.contains(key))
                time = markdown_format::parseTime(matter.values.value(key));
        }
        if (!time)
            time = timeFromFileName(file);
        if (!time)
            time = tree.modifiedSeconds(file);
        QString stack = matter.values.value(QStringLiteral("stack"));
        // A nested folder is named with its parents, as nested notebooks are.
        if (stack.isEmpty() && file.contains(QLatin1Char('/')))
            stack = file.left(file.lastIndexOf(QLatin1Char('/'))).split(QLatin1Char('/')).join(QStringLiteral(" / "));
        if (stack.isEmpty() && !matter.tags.isEmpty())
            stack = matter.tags.first();

        // Quillery's own export (it writes "order") escapes a line of a note
        // that begins like a reply's marker with one more backslash.
        const bool ownExport = matter.values.contains(QStringLiteral("order"));
        bool hasLength = false;
        const qint64 rootLength = matter.values.value(QStringLiteral("duration_ms")).toLongLong(&hasLength);

        // The title, when the text does not begin with it: the front
        // matter's, else the file's name unless that is only a time.
        if (!ownExport && !blocks.isEmpty()) {
            QString title = matter.values.value(QStringLiteral("title")).trimmed();
            if (title.isEmpty()) {
                QString name = SourceTree::fileNameOf(file);
                name.truncate(name.lastIndexOf(QLatin1Char('.')));
                if (!nameIsATime(name))
                    title = name.trimmed();
            }
            QString &body = blocks.first();
            const QString firstLine = body.section(QLatin1Char('\n'), 0, 0);
            QString heading = firstLine;
            while (heading.startsWith(QLatin1Char('#')))
                heading.remove(0, 1);
            // A to-do in Joplin's front matter: "completed?: yes" or "no".
            const QString completed = matter.values.value(QStringLiteral("completed?")).trimmed().toLower();
            if (!title.isEmpty() && (completed == QLatin1String("yes") || completed == QLatin1String("no")))
                title
                    = (completed == QLatin1String("yes") ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ")) + title;
            if (!title.isEmpty() && heading.trimmed() != title && firstLine.trimmed() != title)
                body = body.trimmed().isEmpty() ? title : title + QLatin1Char('\n') + body;
        }

        const qint32 root = qint32(result.notes.size());
        std::vector<ForeignAttachment> further;
        for (qsizetype b = 0; b < blocks.size(); ++b) {
            ForeignNote note;
            note.text = blocks.at(b);
            // Quillery's own export holds one file a block; another editor's
            // note may embed many: the first on the note, the rest on replies.
            std::vector<ForeignAttachment> attachments = takeAttachments(note.text, tree, file, byName, ownExport);
            if (!attachments.empty())
                note.attachment = attachments.front();
            if (b == 0 && attachments.size() > 1)
                further.assign(attachments.begin() + 1, attachments.end());
            if (ownExport) {
                static const QRegularExpression escaped(QStringLiteral("(^|\\n)<!-- \\\\(\\\\*)reply"));
                note.text.replace(escaped, QStringLiteral("\\1<!-- \\2reply"));
            }
            const std::optional<qint64> length
                = b == 0 ? (hasLength ? std::optional<qint64>(rootLength) : std::nullopt) : replyDurations.at(b - 1);
            if (note.attachment && !note.attachment->image && length && *length >= 0)
                note.attachment->durationMs = length;
            if (b == 0) {
                note.stack = stack;
                note.createdAtSeconds = time.value_or(0);
                bool number = false;
                const qint64 order = matter.values.value(QStringLiteral("order")).toLongLong(&number);
                orders.push_back(number ? std::optional<qint64>(order) : std::nullopt);
            } else {
                note.createdAtSeconds = replyTimes.at(b - 1).value_or(time.value_or(0));
                note.replyTo = root;
                orders.push_back(replyOrders.at(b - 1));
            }
            // A file counts as its note and each reply in it, as the import will tell them.
            ++result.items;
            if (b == 0 && note.text.isEmpty() && !note.attachment && blocks.size() == 1) {
                result.skip(SkipKind::EmptyFiles);
                orders.pop_back();
                break;
            }
            const qint64 created = note.createdAtSeconds;
            addNote(result, std::move(note), limits);
            if (b == 0) {
                for (const ForeignAttachment &attachment : further) {
                    ForeignNote reply;
                    reply.createdAtSeconds = created;
                    reply.replyTo = root;
                    reply.attachment = attachment;
                    reply.carriesFile = true;
                    addNote(result, std::move(reply), limits);
                    orders.push_back(std::nullopt);
                }
            }
        }
    }
    if (markdownFiles == 0)
        failForeign(QCoreApplication::translate("Backup", "The folder holds no Markdown files."));
    // Notes of one second keep the order they were exported in, across files.
    std::vector<size_t> sorted(result.notes.size());
    std::iota(sorted.begin(), sorted.end(), size_t(0));
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
        const ForeignNote &x = result.notes[a];
        const ForeignNote &y = result.notes[b];
        if (x.createdAtSeconds != y.createdAtSeconds)
            return x.createdAtSeconds < y.createdAtSeconds;
        if (orders[a] && orders[b])
            return *orders[a] < *orders[b];
        return false;
    });
    std::vector<qint32> placeOf(sorted.size());
    for (size_t place = 0; place < sorted.size(); ++place)
        placeOf[sorted[place]] = qint32(place);
    std::vector<ForeignNote> notes;
    notes.reserve(sorted.size());
    for (const size_t index : sorted) {
        ForeignNote note = std::move(result.notes[index]);
        if (note.replyTo >= 0)
            note.replyTo = placeOf[size_t(note.replyTo)];
        notes.push_back(std::move(note));
    }
    result.notes = std::move(notes);
    return result;
}

namespace markdown_format {

QString timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(Qt::ISODate);
}

std::optional<qint64> parseTime(const QString &text)
{
    const QString trimmed = unquoted(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    bool number = false;
    const qint64 value = trimmed.toLongLong(&number);
    if (number)
        return value > 100000000000LL ? value / 1000 : value;
    if (const auto iso = timeFromIso(trimmed))
        return iso;
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime time = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (time.isValid())
            return time.toSecsSinceEpoch();
    }
    return std::nullopt;
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace markdown_format

const ForeignReader &reading::markdownFolderReader()
{
    static const ForeignReader reader{false,
        [](const SourceTree &tree, const QString &, const ForeignLimits &) -> std::optional<QStringList> {
            const QStringList &files = tree.files();
            if (std::any_of(files.cbegin(), files.cend(),
                    [](const QString &file) { return file.endsWith(QLatin1String(".md"), Qt::CaseInsensitive); }))
                return QStringList{};
            return std::nullopt;
        },
        [](const SourceTree &tree, const QStringList &, const ForeignLimits &limits) {
            return readMarkdownFolder(tree, limits);
        }};
    return reader;
}

} // namespace quillery
