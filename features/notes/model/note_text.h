// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

namespace quillery {

// How a long note is shown collapsed. A bubble holds at most this much of a
// note until it is expanded, so a pasted megabyte never has to be laid out
// (or drawn as one enormous row) in the list.
struct APP_EXPORT NoteText {
    static constexpr int bubbleLength = 1000; // UTF-16 code units
    static constexpr int bubbleLines = 15;

    // More than `maxLength` code units, or more than `maxLines` lines.
    static bool isLong(const QString &content, int maxLength = bubbleLength, int maxLines = bubbleLines);
    // The first `maxLength` code units and at most `maxLines` lines, never
    // half a character, and "..." when anything was left out.
    static QString collapsed(const QString &content, int maxLength = bubbleLength, int maxLines = bubbleLines);
    // A run of more than `longRun` code units without white space: text laid
    // out with word wrapping takes seconds over a megabyte of such a run.
    static constexpr int longRun = 500;
    static bool hasLongRun(QStringView content);
    // The first `length` code units, or fewer so as not to split a surrogate pair.
    static QString leftWhole(const QString &content, qsizetype length);

    // A long note is revealed this much more at each "Show more": laying out
    // a whole megabyte at once would hold the window for seconds.
    static constexpr qsizetype revealStep = 20000;
    // The first `length` code units, and "..." when anything was left out.
    static QString revealed(const QString &content, qsizetype length);
};

} // namespace quillery
