// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quillery {

namespace NoteAttachmentTypes {
Q_NAMESPACE_EXPORT(APP_EXPORT)
QML_NAMED_ELEMENT(AttachmentType)

// What a note carries besides its text, stored by name ("image", "audio").
// Screens see it as `AttachmentType.Image` and `AttachmentType.Audio`; a
// list row without an attachment says -1.
enum class Type { Image, Audio };
Q_ENUM_NS(Type)

} // namespace NoteAttachmentTypes

using NoteAttachmentType = NoteAttachmentTypes::Type;

APP_EXPORT QString attachmentTypeName(NoteAttachmentType type);
APP_EXPORT std::optional<NoteAttachmentType> attachmentTypeFromName(const QString &name);
// The type stored as `name` as a screen compares it: -1 for none or an
// unknown name.
APP_EXPORT int attachmentTypeValue(const std::optional<QString> &name);

} // namespace quillery
