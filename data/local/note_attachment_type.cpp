// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note_attachment_type.h"

namespace quillery {

// Maps attachment types to their stored names and back. The match is exact, so "Image" gives
// nullopt, and callers must handle that case.
QString attachmentTypeName(NoteAttachmentType type)
{
    return type == NoteAttachmentType::image ? QStringLiteral("image") : QStringLiteral("audio");
}

std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name)
{
    if (name == QLatin1String("image"))
        return NoteAttachmentType::image;
    if (name == QLatin1String("audio"))
        return NoteAttachmentType::audio;
    return std::nullopt;
}

} // namespace quillery
