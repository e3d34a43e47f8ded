// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "features/notes/model/note_editor_result.h"
#include "platform/app_export.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// A screen's place in the UI, through which the note flows shared by the
// notes page and the thread ask the user. A dismissed dialog yields nothing;
// a confirmation yields true only when confirmed.
class APP_EXPORT NotesDialogs {
public:
    virtual ~NotesDialogs();

    // "Delete Note": the note and its attachment are removed for good.
    virtual QCoro::Task<std::optional<bool>> confirmDeleteNote() = 0;
    // Opens the note editor for the note; nothing when closed without saving.
    // With `retry`, the editor shows the text typed before, not the note's.
    virtual QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note, std::optional<NoteEditorRetry> retry) = 0;
};

} // namespace quillery
