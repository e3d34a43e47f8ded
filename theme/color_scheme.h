// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "theme/theme_models.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// A complete colour scheme for one brightness, made from a ThemeColorSet.
// QML reads its roles by name (`scheme.primary`, `scheme.onSurface`).
struct APP_EXPORT ColorScheme {
    // A gadget is a plain value without signals, so a copy held in QML does not announce changes;
    // a new scheme has to be handed over instead. Each property reads its field directly, so a new
    // role needs a field, a property line here and an assignment in generate.
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(bool isDark MEMBER isDark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
    Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
    Q_PROPERTY(QColor appBar MEMBER appBar)
    Q_PROPERTY(QColor onAppBar MEMBER onAppBar)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
    Q_PROPERTY(QColor outline MEMBER outline)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface)
    Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
    Q_PROPERTY(QColor primaryFixed MEMBER primaryFixed)
    Q_PROPERTY(QColor primaryFixedDim MEMBER primaryFixedDim)
    Q_PROPERTY(QColor onPrimaryFixed MEMBER onPrimaryFixed)
    Q_PROPERTY(QColor onPrimaryFixedVariant MEMBER onPrimaryFixedVariant)
    Q_PROPERTY(QColor secondaryFixed MEMBER secondaryFixed)
    Q_PROPERTY(QColor secondaryFixedDim MEMBER secondaryFixedDim)
    Q_PROPERTY(QColor onSecondaryFixed MEMBER onSecondaryFixed)
    Q_PROPERTY(QColor onSecondaryFixedVariant MEMBER onSecondaryFixedVariant)
    Q_PROPERTY(QColor tertiaryFixed MEMBER tertiaryFixed)
    Q_PROPERTY(QColor tertiaryFixedDim MEMBER tertiaryFixedDim)
    Q_PROPERTY(QColor onTertiaryFixed MEMBER onTertiaryFixed)
    Q_PROPERTY(QColor onTertiaryFixedVariant MEMBER onTertiaryFixedVariant)

public:
    // Records which brightness generate was asked for; toPalette reads it again. The colours of a
    // default-constructed scheme are invalid QColors until they are assigned.
    bool isDark = false;
    // A name starting with "on" is the foreground for the background named after it. A container
    // that was not given has the same colour as its accent, and therefore the same on-colour.
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    // Follows primary unless the theme set has its own app bar colour. It has no role in the
    // palette.
    QColor appBar, onAppBar;
    // onSurface also serves the surface containers below, which have no on-colours of their own.
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    // Lines rather than backgrounds, so they have no on-colours. toPalette also uses outline for
    // disabled text.
    QColor outline, outlineVariant;
    // inverseSurface is light in a dark scheme (0.90) and dark in a light one (0.19); the palette
    // uses it for tooltips.
    QColor inverseSurface, onInverseSurface, inversePrimary;
    // In each fixed group, both on-colours have to be readable on the plain tone and on the dim
    // one.
    QColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    QColor secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
    QColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;

    // Builds the whole scheme. The given colours keep their roles; the rest
    // is derived from them (see color_scheme.cpp).
    static ColorScheme generate(const ThemeColorSet &colors, bool dark);

    // Every colour that text or icons are drawn on, with the colour drawn on
    // it: what must stay readable.
    struct Pair {
        // Points to a string literal in readablePairs, so a Pair does not own it and must not free
        // it.
        const char *name;
        QColor background;
        QColor foreground;
    };
    QList<Pair> readablePairs() const;

    // The toolkit's palette: its controls draw with these colours.
    QPalette toPalette() const;

    // Compares the flag and all the colours. QColor equality also looks at the colour model, so
    // generate has to store each colour as RGB, or equal-looking schemes would differ.
    bool operator==(const ColorScheme &) const = default;
};

} // namespace quillery
