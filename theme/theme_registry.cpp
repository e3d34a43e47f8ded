// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_registry.h"

#include <QCoreApplication>

namespace quillery {

namespace {

// One row of the colour table: every role but `errorContainer`, which no
// built-in theme gives.
ThemeColorSet colorSet(QRgb primary, QRgb primaryContainer, QRgb primaryLightRef, QRgb secondary,
    QRgb secondaryContainer, QRgb secondaryLightRef, QRgb tertiary, QRgb tertiaryContainer, QRgb tertiaryLightRef,
    QRgb appBarColor, QRgb error)
{
    ThemeColorSet set;
    set.primary = primary;
    set.primaryContainer = primaryContainer;
    set.primaryLightRef = primaryLightRef;
    set.secondary = secondary;
    set.secondaryContainer = secondaryContainer;
    set.secondaryLightRef = secondaryLightRef;
    set.tertiary = tertiary;
    set.tertiaryContainer = tertiaryContainer;
    set.tertiaryLightRef = tertiaryLightRef;
    set.appBarColor = appBarColor;
    set.error = error;
    return set;
}

AppThemeDescriptor buildFromScheme(
    const char *description, const char *id, const char *name, ThemeColorSet light, ThemeColorSet dark)
{
    return {QString::fromUtf8(id),
        ThemeScheme{QString::fromUtf8(name), QCoreApplication::translate("Theme", description), light, dark}};
}

} // namespace

const QList<AppThemeDescriptor> &builtInThemes()
{
    static const QList<AppThemeDescriptor> themes{
        buildFromScheme(QT_TRANSLATE_NOOP("Theme", "High contrast slate and electric teal."), "dash", "Dash",
            colorSet(0xFF023047, 0xFF8EDBCE, 0xFF023047, 0xFFF86541, 0xFFFFAD91, 0xFFF86541, 0xFFF07E24, 0xFFFFBF93,
                0xFFF07E24, 0xFFF07E24, 0xFFB00020),
            colorSet(0xFF57859D, 0xFF2A9D8F, 0xFF023047, 0xFFFF6E48, 0xFFA3290F, 0xFFF86541, 0xFFED7F29, 0xFF994600,
                0xFFF07E24, 0xFFED7F29, 0xFFCF6679)),
        buildFromScheme(QT_TRANSLATE_NOOP("Theme", "Deep indigo and sunset orange contrast."), "madison", "Madison",
            colorSet(0xFFCD5758, 0xFFE49797, 0xFFCD5758, 0xFF57C8D3, 0xFF90F2FC, 0xFF57C8D3, 0xFF69B9CD, 0xFFA6EDFF,
                0xFF69B9CD, 0xFF69B9CD, 0xFF790000),
            colorSet(0xFFDA8585, 0xFFC05253, 0xFFCD5758, 0xFF68CDD7, 0xFF037481, 0xFF57C8D3, 0xFF85C6D6, 0xFF21859E,
                0xFF69B9CD, 0xFF85C6D6, 0xFFCF6679)),
        buildFromScheme(QT_TRANSLATE_NOOP("Theme", "Soft lavender with calm neutrals."), "serenity", "Serenity",
            colorSet(0xFF452F2B, 0xFFC7BCAC, 0xFF452F2B, 0xFFE3B964, 0xFFFFDE9C, 0xFFE3B964, 0xFFF5E9C9, 0xFFFEE7AD,
                0xFFF5E9C9, 0xFFF5E9C9, 0xFFB00020),
            colorSet(0xFF8D7F7D, 0xFF452F2B, 0xFF452F2B, 0xFFEED6A6, 0xFF8E774F, 0xFFE3B964, 0xFFF8ECD4, 0xFF705D49,
                0xFFF5E9C9, 0xFFF8ECD4, 0xFFCF6679)),
        buildFromScheme(QT_TRANSLATE_NOOP("Theme", "Lush greens with earthy browns."), "jungle", "Jungle",
            colorSet(0xFF004E15, 0xFF8FB99B, 0xFF004E15, 0xFF007256, 0xFF83BCAD, 0xFF007256, 0xFF295300, 0xFF8FAA78,
                0xFF295300, 0xFF295300, 0xFF790000),
            colorSet(0xFF519E67, 0xFF27683A, 0xFF004E15, 0xFF479985, 0xFF00513B, 0xFF007256, 0xFF73A497, 0xFF275000,
                0xFF295300, 0xFF73A497, 0xFFCF6679)),
    };
    return themes;
}

const QList<FontOption> &fontOptions()
{
    // A function-local static, so the returned reference stays valid after the call and callers
    // need no copy. Each row pairs a compact key, such as spaceGrotesk, with the spaced name.
    static const QList<FontOption> fonts{
        {QStringLiteral("spaceGrotesk"), QStringLiteral("Space Grotesk")},
        {QStringLiteral("lato"), QStringLiteral("Lato")},
        {QStringLiteral("roboto"), QStringLiteral("Roboto")},
        {QStringLiteral("merriweather"), QStringLiteral("Merriweather")},
        {QStringLiteral("manrope"), QStringLiteral("Manrope")},
    };
    return fonts;
}

} // namespace quillery
