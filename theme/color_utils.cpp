// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/color_utils.h"

#include <algorithm>
#include <cmath>

namespace quillery {

namespace {

// Shifts a colour's lightness through HSL and measures contrast from linearised RGB luminance, as
// small functions without shared state.
QColor withLightness(const QColor &color, double delta)
{
    const QColor hsl = color.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() + delta, 0.0, 1.0);
    // A grey has hue -1, which fromHslF accepts, so it stays grey.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness), hsl.alphaF()).toRgb();
}

double relativeLuminance(const QColor &color)
{
    auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

QColor lighten(const QColor &color)
{
    return withLightness(color, 0.25);
}

QColor darken(const QColor &color)
{
    return withLightness(color, -0.2);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The larger luminance goes on top, so argument order does not matter. White and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace quillery
