// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

namespace quillery {

// The root note's text as the thread header shows it: a text longer than 200
// UTF-16 code units or of more than three lines is long, and collapsed it
// shows its first 200 code units and "...".
struct APP_EXPORT OriginalNoteText {
    static constexpr int collapsedLength = 200;
    static constexpr int collapsedLines = 3;

    static bool isLong(const QString &content);
    static QString shown(const QString &content, bool expanded);
};

} // namespace quillery
