// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/notes_dialogs.h"

namespace quillery {

NotesDialogs::~NotesDialogs() = default;

} // namespace quillery
