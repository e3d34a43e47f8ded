// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QFont>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// Pairs a theme's name and description with two colour sets, held by value, one for each
// brightness.
struct ThemeScheme {
    QString name;
    QString description;
    ThemeColorSet light;
    ThemeColorSet dark;
};

} // namespace quillery
