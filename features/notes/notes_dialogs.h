// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "data/local/records.h"
#include "features/notes/note_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

struct APP_EXPORT ConfirmDialogRequest {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    bool isDestructive = false;
};

// The page's place in the UI, through which its controller opens modal
// dialogs. A dismissed dialog yields nothing; a confirmation yields true only
// when confirmed.
class APP_EXPORT NotesDialogs {
public:
    virtual ~NotesDialogs();

    virtual QCoro::Task<std::optional<bool>> confirm(ConfirmDialogRequest request) = 0;
    // Opens the note editor for the note; nothing when closed without saving.
    virtual QCoro::Task<std::optional<NoteEditorResult>> editNote(Note note) = 0;
};

} // namespace quillery
