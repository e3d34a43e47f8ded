// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QColor>

namespace quillery {

// Lightness in the HSL model moved by +0.25 (lighten) or -0.2 (darken),
// clamped to 0..1; hue, saturation and alpha stay.
APP_EXPORT QColor lighten(const QColor &color);
APP_EXPORT QColor darken(const QColor &color);

// The WCAG contrast ratio of two opaque colours, 1..21.
APP_EXPORT double contrastRatio(const QColor &a, const QColor &b);

} // namespace quillery
