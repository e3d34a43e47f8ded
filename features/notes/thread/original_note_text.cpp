// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/thread/original_note_text.h"

#include "features/notes/model/note_text.h"

namespace quillery {

bool OriginalNoteText::isLong(const QString &content)
{
    return content.size() > collapsedLength || content.count(QLatin1Char('\n')) + 1 > collapsedLines;
}

QString OriginalNoteText::shown(const QString &content, bool expanded)
{
    if (!isLong(content) || expanded)
        return content;
    // Long by its lines alone, the text may be shorter than the cut.
    return NoteText::leftWhole(content, collapsedLength) + QStringLiteral("...");
}

} // namespace quillery
