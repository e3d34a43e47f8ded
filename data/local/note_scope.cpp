// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note_scope.h"

namespace quillery {

bool NoteScope::contains(const Note &note) const
{
    switch (kind) {
    case Kind::Timeline:
        return true;
    case Kind::Stack:
        return note.stackId == id;
    case Kind::Replies:
        return note.replyToId == id;
    }
    return false;
}

} // namespace quillery
