// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note_stack.h"
#include "features/notes/dialogs/stack_selection.h"
#include "platform/app_export.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

class DialogPresenter;

// The entry by which the notes page opens the stack picker.
struct APP_EXPORT StackPickerPopover {
    // The place chosen for the note; nothing when the picker was dismissed.
    static QCoro::Task<std::optional<StackSelection>> show(
        DialogPresenter *presenter, std::optional<qint64> currentStackId, QList<NoteStack> stacks);
};

} // namespace quillery
