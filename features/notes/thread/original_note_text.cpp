// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/original_note_text.h"

namespace quillery {

bool OriginalNoteText::isLong(const QString &content)
{
    return content.size() > collapsedLength || content.count(QLatin1Char('\n')) + 1 > collapsedLines;
}

QString OriginalNoteText::shown(const QString &content, bool expanded)
{
    if (!isLong(content) || expanded)
        return content;
    // A cut through a surrogate pair would leave half a character on screen.
    qsizetype length = collapsedLength;
    if (content.at(length - 1).isHighSurrogate())
        --length;
    return content.left(length) + QStringLiteral("...");
}

} // namespace quillery
