// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/confirm_dialog_request.h"
#include "data/local/note.h"
#include "features/notes/model/note_editor_result.h"
#include "platform/app_export.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The page's place in the UI, through which the notes page controller opens
// its modal dialogs. A dismissed dialog yields nothing; a confirmation yields
// true only when confirmed.
class APP_EXPORT NotesDialogs {
public:
    virtual ~NotesDialogs();

    virtual QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) = 0;
    // Opens the note editor for the note; nothing when closed without saving.
    virtual QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) = 0;
};

} // namespace quillery
