// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/color_scheme.h"

#include "theme/color_utils.h"

#include <algorithm>

namespace quillery {

// The rule: every colour given keeps its role, and everything else is a tone
// of the primary hue (surfaces, outlines, inverse colours) or of the light
// set's accent (fixed accents). Each colour that content sits on gets an
// on-colour of its own hue, very dark or very light, whichever contrasts
// more; when that tint does not reach 4.5:1 the on-colour is plain black or
// white, and one of the two always does (the worst case is 4.58:1).

namespace {

// Turns a partial set of theme colours into a full scheme, lists the pairs that have to stay
// legible, and maps the scheme to a QPalette. The generator first settles the given colours and
// their fallbacks, then picks an on-colour for each, then derives surfaces and fixed accents from
// the results, so its steps depend on their order. The helpers below build on each other: tone
// makes a shade, onColor chooses between two shades, and readableTone uses both. The pair list and
// the palette only read the finished fields.
constexpr double kReadable = 4.5;

// Keeps the hue, sets the lightness and treats the saturation as an upper limit, so a muted colour
// does not become more vivid. Qt reports hue -1 for greys; they get saturation 0 here and stay
// grey. The result is opaque, whatever the alpha of the input.
QColor tone(const QColor &hue, double saturation, double lightness)
{
    const QColor hsl = hue.toHsl();
    const double h = hsl.hslHueF() < 0 ? 0 : hsl.hslHueF();
    const double s = hsl.hslHueF() < 0 ? 0 : std::min(double(hsl.hslSaturationF()), saturation);
    return QColor::fromHslF(float(h), float(s), float(std::clamp(lightness, 0.0, 1.0))).toRgb();
}

// Traced for #6750A4: the dark tint reaches about 2.9:1 and the light one about 6.1:1, so the
// light tint is returned. For the grey #767676 the tints reach only about 3.9:1 and 4.3:1, so the
// plain colours are compared and black wins with about 4.6:1.
QColor onColor(const QColor &background)
{
    const QColor darkTint = tone(background, 0.6, 0.10);
    const QColor lightTint = tone(background, 0.6, 0.98);
    const double onDark = contrastRatio(background, darkTint);
    const double onLight = contrastRatio(background, lightTint);
    const QColor best = onDark >= onLight ? darkTint : lightTint;
    if (std::max(onDark, onLight) >= kReadable)
        return best;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

// A tone of `hue` readable on `background`: the asked lightness when it is,
// otherwise the plain on-colour.
QColor readableTone(const QColor &hue, double lightness, const QColor &background)
{
    // Saturation is capped at 0.5 here. The fallback drops both the hue and the lightness asked
    // for and follows the background alone.
    const QColor candidate = tone(hue, 0.5, lightness);
    return contrastRatio(candidate, background) >= kReadable ? candidate : onColor(background);
}

// Only an absent value takes the fallback; a stored 0 counts as given and becomes fully
// transparent black, because fromRgba keeps the alpha byte.
QColor given(const std::optional<QRgb> &color, const QColor &fallback)
{
    return color ? QColor::fromRgba(*color) : fallback;
}

} // namespace

ColorScheme ColorScheme::generate(const ThemeColorSet &colors, bool dark)
{
    ColorScheme s;
    s.isDark = dark;

    s.primary = given(colors.primary, dark ? QColor(0xFFD0BCFF) : QColor(0xFF6750A4));
    s.primaryContainer = given(colors.primaryContainer, s.primary);
    s.secondary = given(colors.secondary, s.primary);
    s.secondaryContainer = given(colors.secondaryContainer, s.secondary);
    s.tertiary = given(colors.tertiary, s.secondary);
    s.tertiaryContainer = given(colors.tertiaryContainer, s.tertiary);
    s.error = given(colors.error, dark ? QColor(0xFFCF6679) : QColor(0xFFB00020));
    s.errorContainer = given(colors.errorContainer, s.error);
    s.appBar = given(colors.appBarColor, s.primary);

    s.onPrimary = onColor(s.primary);
    s.onPrimaryContainer = onColor(s.primaryContainer);
    s.onSecondary = onColor(s.secondary);
    s.onSecondaryContainer = onColor(s.secondaryContainer);
    s.onTertiary = onColor(s.tertiary);
    s.onTertiaryContainer = onColor(s.tertiaryContainer);
    s.onError = onColor(s.error);
    s.onErrorContainer = onColor(s.errorContainer);
    s.onAppBar = onColor(s.appBar);

    // Surfaces: near-neutral tones of the primary hue.
    const QColor &hue = s.primary;
    s.surface = tone(hue, 0.08, dark ? 0.07 : 0.98);
    s.surfaceContainerLowest = tone(hue, 0.08, dark ? 0.04 : 1.0);
    s.surfaceContainerLow = tone(hue, 0.08, dark ? 0.10 : 0.96);
    s.surfaceContainer = tone(hue, 0.08, dark ? 0.12 : 0.94);
    s.surfaceContainerHigh = tone(hue, 0.08, dark ? 0.17 : 0.92);
    s.surfaceContainerHighest = tone(hue, 0.08, dark ? 0.22 : 0.90);
    s.surfaceVariant = tone(hue, 0.15, dark ? 0.25 : 0.90);
    s.onSurface = onColor(s.surface);
    s.onSurfaceVariant = readableTone(hue, dark ? 0.82 : 0.28, s.surfaceVariant);
    s.outline = tone(hue, 0.10, dark ? 0.58 : 0.47);
    s.outlineVariant = tone(hue, 0.10, dark ? 0.30 : 0.80);
    s.inverseSurface = tone(hue, 0.08, dark ? 0.90 : 0.19);
    s.onInverseSurface = onColor(s.inverseSurface);
    s.inversePrimary = tone(hue, 1.0, dark ? 0.40 : 0.80);

    // Fixed accents: the same in light and dark, so they come from the light set.
    auto fixed = [](const QColor &ref, QColor &fixedColor, QColor &dim, QColor &on, QColor &onVariant) {
        fixedColor = tone(ref, 1.0, 0.90);
        dim = tone(ref, 1.0, 0.80);
        on = onColor(fixedColor);
        const QColor variant = readableTone(ref, 0.30, fixedColor);
        onVariant = contrastRatio(variant, dim) >= kReadable ? variant : on;
    };
    fixed(given(colors.primaryLightRef, s.primary), s.primaryFixed, s.primaryFixedDim, s.onPrimaryFixed,
        s.onPrimaryFixedVariant);
    fixed(given(colors.secondaryLightRef, s.secondary), s.secondaryFixed, s.secondaryFixedDim, s.onSecondaryFixed,
        s.onSecondaryFixedVariant);
    fixed(given(colors.tertiaryLightRef, s.tertiary), s.tertiaryFixed, s.tertiaryFixedDim, s.onTertiaryFixed,
        s.onTertiaryFixedVariant);
    return s;
}

// onSurface is paired with each container as well as with surface, and both on-colours of a fixed
// accent are paired with both of its tones. A new background role with content on it needs an
// entry here.
QList<ColorScheme::Pair> ColorScheme::readablePairs() const
{
    return {
        {"primary", primary, onPrimary},
        {"primaryContainer", primaryContainer, onPrimaryContainer},
        {"secondary", secondary, onSecondary},
        {"secondaryContainer", secondaryContainer, onSecondaryContainer},
        {"tertiary", tertiary, onTertiary},
        {"tertiaryContainer", tertiaryContainer, onTertiaryContainer},
        {"error", error, onError},
        {"errorContainer", errorContainer, onErrorContainer},
        {"appBar", appBar, onAppBar},
        {"surface", surface, onSurface},
        {"surfaceVariant", surfaceVariant, onSurfaceVariant},
        {"surfaceContainerLowest", surfaceContainerLowest, onSurface},
        {"surfaceContainerLow", surfaceContainerLow, onSurface},
        {"surfaceContainer", surfaceContainer, onSurface},
        {"surfaceContainerHigh", surfaceContainerHigh, onSurface},
        {"surfaceContainerHighest", surfaceContainerHighest, onSurface},
        {"inverseSurface", inverseSurface, onInverseSurface},
        {"primaryFixed", primaryFixed, onPrimaryFixed},
        {"primaryFixedDim", primaryFixedDim, onPrimaryFixed},
        {"primaryFixed (variant)", primaryFixed, onPrimaryFixedVariant},
        {"primaryFixedDim (variant)", primaryFixedDim, onPrimaryFixedVariant},
        {"secondaryFixed", secondaryFixed, onSecondaryFixed},
        {"secondaryFixedDim", secondaryFixedDim, onSecondaryFixed},
        {"secondaryFixed (variant)", secondaryFixed, onSecondaryFixedVariant},
        {"secondaryFixedDim (variant)", secondaryFixedDim, onSecondaryFixedVariant},
        {"tertiaryFixed", tertiaryFixed, onTertiaryFixed},
        {"tertiaryFixedDim", tertiaryFixedDim, onTertiaryFixed},
        {"tertiaryFixed (variant)", tertiaryFixed, onTertiaryFixedVariant},
        {"tertiaryFixedDim (variant)", tertiaryFixedDim, onTertiaryFixedVariant},
    };
}

QPalette ColorScheme::toPalette() const
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, surface);
        palette.setColor(group, QPalette::WindowText, onSurface);
        palette.setColor(group, QPalette::Base, surfaceContainerLowest);
        palette.setColor(group, QPalette::AlternateBase, surfaceContainer);
        palette.setColor(group, QPalette::Text, onSurface);
        palette.setColor(group, QPalette::PlaceholderText, onSurfaceVariant);
        palette.setColor(group, QPalette::Button, surfaceContainerHigh);
        palette.setColor(group, QPalette::ButtonText, onSurface);
        palette.setColor(group, QPalette::BrightText, onError);
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, onPrimary);
        palette.setColor(group, QPalette::Link, isDark ? inversePrimary : primary);
        palette.setColor(group, QPalette::LinkVisited, tertiary);
        palette.setColor(group, QPalette::ToolTipBase, inverseSurface);
        palette.setColor(group, QPalette::ToolTipText, onInverseSurface);
        palette.setColor(group, QPalette::Light, surfaceContainerLowest);
        palette.setColor(group, QPalette::Midlight, surfaceContainerHighest);
        palette.setColor(group, QPalette::Mid, outlineVariant);
        palette.setColor(group, QPalette::Dark, outline);
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, surface);
    palette.setColor(QPalette::Disabled, QPalette::Base, surfaceContainerLowest);
    palette.setColor(QPalette::Disabled, QPalette::Button, surfaceContainer);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, outlineVariant);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText,
             QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, outline);
    }
    return palette;
}

} // namespace quillery
