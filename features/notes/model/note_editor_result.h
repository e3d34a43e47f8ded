// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <exception>

namespace quillery {

// The note editor's answer: the edited text, trimmed, and whether the note's
// attachment is to go.
struct APP_EXPORT NoteEditorResult {
    QString content;
    bool removeAttachment = false;
};

// The editor opened again because saving what was typed failed: it shows
// that text and mark again, with the words for what went wrong.
struct APP_EXPORT NoteEditorRetry {
    NoteEditorResult typed;
    std::exception_ptr failure;
};

} // namespace quillery
