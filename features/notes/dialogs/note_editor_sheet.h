// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "features/notes/model/note_editor_result.h"
#include "platform/app_export.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

class DialogPresenter;

// The entry by which the notes page and the thread view open the note editor.
struct APP_EXPORT NoteEditorSheet {
    // The editor's answer, its text trimmed; nothing when closed without saving.
    static QCoro::Task<std::optional<NoteEditorResult>> show(
        DialogPresenter *presenter, Note note, std::optional<NoteEditorRetry> retry = std::nullopt);
};

} // namespace quillery
