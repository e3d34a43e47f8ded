// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "theme/theme_models.h"

#include <QList>

namespace quillery {

// The built-in themes in the order they are offered; the first is the default.
APP_EXPORT const QList<AppThemeDescriptor> &builtInThemes();
// The fonts in the order they are offered; the first is the default.
APP_EXPORT const QList<FontOption> &fontOptions();

} // namespace quillery
