// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note.h"
#include "platform/app_export.h"

#include <QMetaType>

namespace quillery {

// A note as a list shows it: the row, the number of its replies, and its
// text whole, or its first `textLimit` characters when it is longer (a note
// of ten megabytes is read whole only when it is opened that far).
struct APP_EXPORT ListedNote {
    static constexpr int textLimit = 65536;

    Note note;
    int replyCount = 0;
    bool textComplete = true;

    bool operator==(const ListedNote &other) const = default;
};

} // namespace quillery

Q_DECLARE_TYPEINFO(quillery::ListedNote, Q_RELOCATABLE_TYPE);
