// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/note_markup.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

namespace quillery {

namespace {

// A task item's line: its indent and quote marks, the list's mark, then the box.
const QRegularExpression &taskLine()
{
    static const QRegularExpression line(
        QStringLiteral("^((?:[ \\t]*>)*[ \\t]*(?:[-*+]|\\d{1,9}[.)])[ \\t]+)\\[([ xX])\\](?=[ \\t]|$)"));
    return line;
}

bool opensFence(const QString &line, QString &fence)
{
    static const QRegularExpression start(QStringLiteral("^[ ]{0,3}(`{3,}|~{3,})"));
    const QRegularExpressionMatch match = start.match(line);
    if (!match.hasMatch())
        return false;
    fence = match.captured(1);
    return true;
}

// The lines of the source with, for each, whether it lies inside a fenced
// code block (the fence lines included).
QList<std::pair<QString, bool>> linesOf(const QString &source)
{
    QList<std::pair<QString, bool>> lines;
    QString fence;
    for (const QString &line : source.split(QLatin1Char('\n'))) {
        if (fence.isEmpty()) {
            QString opened;
            if (opensFence(line, opened)) {
                fence = opened;
                lines.append({line, true});
                continue;
            }
            lines.append({line, false});
        } else {
            if (line.trimmed().startsWith(fence))
                fence.clear();
            lines.append({line, true});
        }
    }
    return lines;
}

// Typed line breaks kept, as in a chat: a line that goes on the same block
// is joined to the one before with a line separator, which the reader takes
// as text and the drawing turns into a break. (Qt makes a new block of
// Markdown's own hard break, spaced as a paragraph.) A line that starts a
// block of its own (an item, a heading, a quote, a fence, a rule, a table
// row) is left on its own.
QString withLineBreaks(const QString &source)
{
    static const QRegularExpression startsBlock(
        QStringLiteral("^[ \\t]*(?:[-*+][ \\t]|\\d{1,9}[.)][ \\t]|#|>|```|~~~|\\||(?:-[ \\t]*){3,}$|(?:=[ "
                       "\\t]*){2,}$|(?:\\*[ \\t]*){3,}$|[-*+]$|\\d{1,9}[.)]$)"));
    const QList<std::pair<QString, bool>> lines = linesOf(source);
    QString out;
    out.reserve(source.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto &[line, code] = lines.at(i);
        out += line;
        if (i + 1 == lines.size())
            break;
        const auto &[next, nextCode] = lines.at(i + 1);
        const bool joins = !code && !nextCode && !line.trimmed().isEmpty() && !next.trimmed().isEmpty()
            && !line.trimmed().startsWith(QLatin1Char('#')) && !line.contains(QLatin1Char('|'))
            && !startsBlock.match(next).hasMatch();
        out += joins ? QChar(QChar::LineSeparator) : QChar(QLatin1Char('\n'));
    }
    return out;
}

void readInto(QTextDocument &document, const QString &source)
{
    document.setMarkdown(withLineBreaks(source),
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
}

bool isSafeLink(const QString &href)
{
    const QString scheme = QUrl(href).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

QString escaped(const QString &text)
{
    QString html = text.toHtmlEscaped();
    // A line break inside a block, and the non-breaking spaces Qt uses.
    html.replace(QChar::LineSeparator, QStringLiteral("<br/>"));
    return html;
}

// A list item's mark: "•", "◦" or "▪" by depth, or its number.
QString listMark(const QTextBlock &block)
{
    QTextList *list = block.textList();
    const QTextListFormat format = list->format();
    switch (format.style()) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return list->itemText(block);
    case QTextListFormat::ListCircle:
        return QStringLiteral("◦");
    case QTextListFormat::ListSquare:
        return QStringLiteral("▪");
    default:
        return QStringLiteral("•");
    }
}

} // namespace

// From the document read once.
QString NoteMarkup::richTextOf(const QTextDocument &document)
{
    QString html;
    bool formatted = false;
    int task = 0;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        QStringList style{QStringLiteral("margin:0")};
        if (!first)
            style.append(QStringLiteral("margin-top:%1px").arg(block.textList() ? 2 : 6));
        first = false;
        const int heading = format.headingLevel();
        if (heading > 0) {
            formatted = true;
            style.append(QStringLiteral("font-weight:600"));
            style.append(QStringLiteral("font-size:%1em").arg(heading == 1 ? 1.25 : heading == 2 ? 1.15 : 1.05));
        }
        const bool code = format.hasProperty(QTextFormat::BlockCodeFence) || format.nonBreakableLines();
        if (code) {
            formatted = true;
            style.append(QStringLiteral("font-family:monospace"));
            style.append(QStringLiteral("white-space:pre-wrap"));
        }
        int indent = 0;
        const int quote = format.intProperty(QTextFormat::BlockQuoteLevel);
        if (quote > 0) {
            formatted = true;
            indent += 14 * quote;
        }
        QString lead;
        if (block.textList()) {
            formatted = true;
            indent += 18 * block.textList()->format().indent();
            const QTextBlockFormat::MarkerType marker = format.marker();
            if (marker == QTextBlockFormat::MarkerType::Checked || marker == QTextBlockFormat::MarkerType::Unchecked) {
                const bool done = marker == QTextBlockFormat::MarkerType::Checked;
                // The boxes from a text font: the emoji font draws a ticked one in colour.
                lead = QStringLiteral(
                    "<a href=\"%1:%2\" style=\"text-decoration:none;font-family:'DejaVu Sans'\">%3</a>&nbsp;")
                           .arg(QString::fromLatin1(taskScheme))
                           .arg(task++)
                           .arg(done ? QStringLiteral("☑") : QStringLiteral("☐"));
            } else {
                lead = listMark(block).toHtmlEscaped() + QStringLiteral("&nbsp;");
            }
        }
        if (quote > 0)
            lead = QStringLiteral("▎&nbsp;") + lead;
        if (indent > 0)
            style.append(QStringLiteral("margin-left:%1px").arg(indent));
        html += QStringLiteral("<p style=\"%1\">").arg(style.join(QLatin1Char(';'))) + lead;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat chars = fragment.charFormat();
            QString text = escaped(fragment.text());
            if (chars.isImageFormat()) {
                // Never read: the picture's address, as a link to follow.
                const QString name = chars.toImageFormat().name();
                text = isSafeLink(name)
                    ? QStringLiteral("<a href=\"%1\">%2</a>").arg(name.toHtmlEscaped(), escaped(name))
                    : escaped(name);
                formatted = true;
                html += text;
                continue;
            }
            if (!code && chars.fontFixedPitch()) {
                text = QStringLiteral("<code>") + text + QStringLiteral("</code>");
                formatted = true;
            }
            if (chars.fontWeight() >= QFont::DemiBold && heading == 0) {
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
                formatted = true;
            }
            // Qt reads "_word_" as underlined; Markdown means it as emphasis.
            if (chars.fontItalic() || (chars.fontUnderline() && !chars.isAnchor())) {
                text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
                formatted = true;
            }
            if (chars.fontStrikeOut()) {
                text = QStringLiteral("<s>") + text + QStringLiteral("</s>");
                formatted = true;
            }
            if (chars.isAnchor()) {
                const QString href = chars.anchorHref();
                if (isSafeLink(href)) {
                    text = QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text);
                    formatted = true;
                }
            }
            html += text;
        }
        html += QStringLiteral("</p>");
    }
    // Markdown that changed nothing but spacing: the plain text reads the same.
    return formatted ? html : QString();
}

// From the document read once.
QString NoteMarkup::plainTextOf(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            text += fragment.charFormat().isImageFormat() ? fragment.charFormat().toImageFormat().name()
                                                          : fragment.text();
        }
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        const QTextBlockFormat::MarkerType marker = block.blockFormat().marker();
        // A numbered item keeps its number (the styles after ListDecimal are numbers too).
        if (block.textList() && marker == QTextBlockFormat::MarkerType::NoMarker
            && block.textList()->format().style() <= QTextListFormat::ListDecimal)
            text = block.textList()->itemText(block) + QLatin1Char(' ') + text;
        if (marker == QTextBlockFormat::MarkerType::Checked)
            //: How a screen reader hears a ticked item of a checklist.
            text = QCoreApplication::translate("Notes", "Done: %1").arg(text);
        else if (marker == QTextBlockFormat::MarkerType::Unchecked)
            //: How a screen reader hears an item of a checklist not ticked yet.
            text = QCoreApplication::translate("Notes", "Not done: %1").arg(text);
        lines.append(text);
    }
    return lines.join(QLatin1Char('\n'));
}

// From the document read once.
QList<NoteMarkup::Task> NoteMarkup::tasksOf(const QTextDocument &document)
{
    QList<Task> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat::MarkerType marker = block.blockFormat().marker();
        if (marker == QTextBlockFormat::MarkerType::Checked || marker == QTextBlockFormat::MarkerType::Unchecked)
            found.append(Task{block.text().replace(QChar::LineSeparator, QLatin1Char(' ')),
                marker == QTextBlockFormat::MarkerType::Checked});
    }
    return found;
}

NoteMarkup::Reading NoteMarkup::read(const QString &source)
{
    if (!mayBeFormatted(source))
        return Reading{QString(), source, {}};
    QTextDocument document;
    readInto(document, source);
    return Reading{richTextOf(document), plainTextOf(document), tasksOf(document)};
}

bool NoteMarkup::mayBeFormatted(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '*':
        case '_':
        case '`':
        case '~':
        case '[':
        case '<':
        case ':':
        case '@':
            return true;
        case '#':
        case '>':
        case '-':
        case '+':
            // At a line's start, after spaces.
            for (qsizetype j = i - 1;; --j) {
                if (j < 0 || text.at(j) == QLatin1Char('\n'))
                    return true;
                if (text.at(j) != QLatin1Char(' '))
                    break;
            }
            break;
        case '.':
        case ')':
            // "1." at a line's start.
            if (i > 0 && text.at(i - 1).isDigit())
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QString NoteMarkup::richText(const QString &source)
{
    if (!mayBeFormatted(source))
        return QString();
    QTextDocument document;
    readInto(document, source);
    return richTextOf(document);
}

QString NoteMarkup::plainText(const QString &source)
{
    if (!mayBeFormatted(source))
        return source;
    QTextDocument document;
    readInto(document, source);
    return plainTextOf(document);
}

QList<NoteMarkup::Task> NoteMarkup::tasks(const QString &source)
{
    if (!mayBeFormatted(source))
        return {};
    QTextDocument document;
    readInto(document, source);
    return tasksOf(document);
}

std::optional<QString> NoteMarkup::toggledTask(const QString &source, int index)
{
    if (index < 0)
        return std::nullopt;
    QList<std::pair<QString, bool>> lines = linesOf(source);
    int seen = 0;
    for (auto &[line, code] : lines) {
        if (code)
            continue;
        const QRegularExpressionMatch match = taskLine().match(line);
        if (!match.hasMatch())
            continue;
        if (seen++ != index)
            continue;
        const qsizetype box = match.capturedStart(2);
        line[box] = match.captured(2) == QLatin1String(" ") ? QLatin1Char('x') : QLatin1Char(' ');
        QStringList out;
        for (const auto &[text, inCode] : std::as_const(lines))
            out.append(text);
        return out.join(QLatin1Char('\n'));
    }
    return std::nullopt;
}

} // namespace quillery
