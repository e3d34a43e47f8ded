// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note_attachment_type.h"

namespace quillery {

QString attachmentTypeName(NoteAttachmentType type)
{
    return type == NoteAttachmentType::Image ? QStringLiteral("image") : QStringLiteral("audio");
}

std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name)
{
    if (name == QLatin1String("image"))
        return NoteAttachmentType::Image;
    if (name == QLatin1String("audio"))
        return NoteAttachmentType::Audio;
    return std::nullopt;
}

int attachmentTypeValue(const std::optional<QString> &name)
{
    const std::optional<NoteAttachmentType> type = name ? attachmentTypeFromName(*name) : std::nullopt;
    return type ? int(*type) : -1;
}

} // namespace quillery
