// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/note_attachment_type.h"
#include "platform/app_export.h"

#include <QString>

#include <chrono>
#include <optional>

namespace quillery {

// One attachment of a composer draft: a stored photo or a recorded voice note.
struct APP_EXPORT NoteAttachment {
    NoteAttachmentType type = NoteAttachmentType::Image;
    QString path;
    std::optional<std::chrono::microseconds> duration; // voice notes only

    bool operator==(const NoteAttachment &) const = default;

    // The length as the store keeps it: whole milliseconds, the fraction dropped.
    std::optional<qint64> durationMs() const
    {
        if (!duration)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count();
    }
};

} // namespace quillery
