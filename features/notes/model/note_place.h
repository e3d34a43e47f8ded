// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "data/local/note.h"
#include "features/notes/model/note_draft.h"
#include "features/notes/model/note_editor_result.h"
#include "platform/app_export.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// Where a new note goes: the stack it belongs to and the note it answers.
struct APP_EXPORT NotePlace {
    std::optional<qint64> stackId;
    std::optional<qint64> replyToId;
};

} // namespace quillery
