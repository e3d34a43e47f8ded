// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/note_attachment.h"
#include "platform/app_export.h"

#include <QString>

#include <optional>

namespace quillery {

// What a composer hands to its page: trimmed text (possibly empty when there
// is an attachment) and at most one attachment.
struct APP_EXPORT NoteDraft {
    QString text;
    std::optional<NoteAttachment> attachment;

    bool operator==(const NoteDraft &) const = default;
};

} // namespace quillery
