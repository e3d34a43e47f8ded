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

} // namespace quillery
