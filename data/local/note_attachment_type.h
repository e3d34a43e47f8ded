// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <optional>

namespace quillery {

// What a note carries besides its text, stored by name ("image", "audio").
enum class NoteAttachmentType { image, audio };

APP_EXPORT QString attachmentTypeName(NoteAttachmentType type);
APP_EXPORT std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name);

} // namespace quillery
