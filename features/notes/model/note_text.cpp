// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/note_text.h"

#include <algorithm>

namespace quillery {

namespace {

// Where the text after the first `maxLines` lines begins, or -1 when it has no more lines.
qsizetype endOfLines(const QString &content, int maxLines, qsizetype searchUpTo)
{
    int lines = 1;
    const qsizetype limit = std::min(searchUpTo, content.size());
    for (qsizetype i = 0; i < limit; ++i) {
        if (content.at(i) == QLatin1Char('\n') && ++lines > maxLines)
            return i;
    }
    return -1;
}

} // namespace

bool NoteText::isLong(const QString &content, int maxLength, int maxLines)
{
    return content.size() > maxLength || endOfLines(content, maxLines, content.size()) >= 0;
}

bool NoteText::hasLongRun(QStringView content)
{
    int run = 0;
    for (const QChar c : content) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longRun)
            return true;
    }
    return false;
}

QString NoteText::leftWhole(const QString &content, qsizetype length)
{
    length = std::min(length, content.size());
    // A cut through a surrogate pair would leave half a character on screen.
    if (length > 0 && length < content.size() && content.at(length - 1).isHighSurrogate())
        --length;
    return content.left(length);
}

QString NoteText::revealed(const QString &content, qsizetype length)
{
    if (length >= content.size())
        return content;
    return leftWhole(content, length) + QStringLiteral("...");
}

QString NoteText::collapsed(const QString &content, int maxLength, int maxLines)
{
    if (!isLong(content, maxLength, maxLines))
        return content;
    qsizetype cut = maxLength;
    const qsizetype lineEnd = endOfLines(content, maxLines, maxLength + 1);
    if (lineEnd >= 0)
        cut = std::min(cut, lineEnd);
    return leftWhole(content, cut) + QStringLiteral("...");
}

} // namespace quillery
