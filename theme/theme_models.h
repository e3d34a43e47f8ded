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

// The colours of one theme for one brightness. An absent colour is derived by
// the colour-scheme generator. The three `...LightRef` colours are the light
// set's main colours, carried in both sets: the fixed accents come from them.
struct ThemeColorSet {
    std::optional<QRgb> primary;
    std::optional<QRgb> primaryContainer;
    std::optional<QRgb> primaryLightRef;
    std::optional<QRgb> secondary;
    std::optional<QRgb> secondaryContainer;
    std::optional<QRgb> secondaryLightRef;
    std::optional<QRgb> tertiary;
    std::optional<QRgb> tertiaryContainer;
    std::optional<QRgb> tertiaryLightRef;
    std::optional<QRgb> appBarColor;
    std::optional<QRgb> error;
    std::optional<QRgb> errorContainer;
};

struct ThemeScheme {
    QString name;
    QString description;
    ThemeColorSet light;
    ThemeColorSet dark;
};

// One selectable theme; `id` is the key stored in the preferences.
struct AppThemeDescriptor {
    QString id;
    ThemeScheme scheme;
};

// One selectable font. Every text style of the application is set in it.
struct FontOption {
    QString id;
    QString label;

    QString family() const { return label; }
    // The given style with its family replaced; size and weight stay.
    QFont apply(QFont style) const
    {
        style.setFamilies(QStringList{family()});
        return style;
    }
};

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
