// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "theme/theme_models.h"

#include <QFont>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace quillery {

// A palette defined by three colours, stored as JSON in the preferences.
struct APP_EXPORT CustomThemeDefinition {
    QString id;
    QString name;
    QRgb primary = 0;
    QRgb secondary = 0;
    QRgb tertiary = 0;

    // "id", "name", "primary", "secondary", "tertiary", in this order; the
    // colours as unsigned 32-bit ARGB integers.
    nlohmann::ordered_json toJson() const;
    // Requires all five keys with exactly those JSON types; throws
    // std::invalid_argument otherwise.
    static CustomThemeDefinition fromJson(const nlohmann::json &json);
    AppThemeDescriptor toDescriptor() const;

    bool operator==(const CustomThemeDefinition &) const = default;
};

} // namespace quillery
