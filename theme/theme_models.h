// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "theme/font_option.h"
#include "theme/theme_color_set.h"
#include "theme/theme_scheme.h"

#include <QFont>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// One selectable theme; `id` is the key stored in the preferences.
struct AppThemeDescriptor {
    QString id;
    ThemeScheme scheme;
};

} // namespace quillery
