// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

namespace quillery {

// The note editor's answer: the edited text, trimmed, and whether the note's
// attachment is to go.
struct APP_EXPORT NoteEditorResult {
    QString content;
    bool removeAttachment = false;
};

} // namespace quillery
