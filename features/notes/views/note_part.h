// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillery::NoteParts {
Q_NAMESPACE_EXPORT(APP_EXPORT)
QML_NAMED_ELEMENT(NotePart)

// The parts a bubble is drawn from, top to bottom, each by its own component:
// the text, the photo, the voice note and the link's card.
enum class Kind { Text, Photo, Voice, Link };
Q_ENUM_NS(Kind)

} // namespace quillery::NoteParts
