// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_controller.h"

#include "platform/preferences.h"
#include "platform/system_appearance.h"
#include "theme/custom_theme_definition.h"
#include "theme/theme_registry.h"
#include "theme/toolkit_theme.h"

#include <QCoreApplication>

#include <algorithm>

namespace quillery {

ThemeController::ThemeController(
    Preferences &preferences, SystemAppearance *system, ToastModel *toasts, QObject *parent)
    : QObject(parent)
    , m_preferences(&preferences)
    , m_system(system)
    , m_toasts(toasts)
{
    loadState();
    connect(this, &ThemeController::changed, this, &ThemeController::appearanceChanged);
    if (m_system) {
        connect(m_system, &SystemAppearance::changed, this, [this] {
            if (m_themeMode == ThemeMode::System)
                Q_EMIT appearanceChanged();
        });
    }
}

void ThemeController::loadState()
{
    for (const QString &text :
        m_preferences->getStringList(QString::fromLatin1(customThemesKey)).value_or(QStringList())) {
        try {
            const auto json = nlohmann::json::parse(text.toStdString());
            const CustomThemeDefinition definition = CustomThemeDefinition::fromJson(json);
            auto same = std::find_if(m_customThemes.begin(), m_customThemes.end(),
                [&](const CustomThemeDefinition &known) { return known.id == definition.id; });
            if (same != m_customThemes.end())
                *same = definition;
            else
                m_customThemes.push_back(definition);
        } catch (const std::exception &) {
            // A malformed entry is skipped; the others still count.
        }
    }

    const QList<AppThemeDescriptor> themes = availableThemes();
    const QString storedTheme = m_preferences->getString(QString::fromLatin1(selectedThemeKey)).value_or(QString());
    const bool themeKnown = std::any_of(
        themes.begin(), themes.end(), [&](const AppThemeDescriptor &theme) { return theme.id == storedTheme; });
    m_selectedThemeId = themeKnown ? storedTheme : builtInThemes().first().id;

    const QString storedFont = m_preferences->getString(QString::fromLatin1(selectedFontKey)).value_or(QString());
    const auto &fonts = fontOptions();
    const bool fontKnown
        = std::any_of(fonts.begin(), fonts.end(), [&](const FontOption &font) { return font.id == storedFont; });
    m_selectedFontId = fontKnown ? storedFont : fonts.first().id;

    const QString storedMode = m_preferences->getString(QString::fromLatin1(themeModeKey)).value_or(QString());
    m_themeMode = ThemeMode::System;
    for (const ThemeMode mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark}) {
        if (modeName(mode) == storedMode) {
            m_themeMode = mode;
            break;
        }
    }
}

// These strings are also what loadState compares with, so changing one makes choices already
// stored under it fall back to System.
QString ThemeController::modeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

// Built-in themes come first, so selectedTheme finds the built-in one if a custom theme has the
// same id.
QList<AppThemeDescriptor> ThemeController::availableThemes() const
{
    QList<AppThemeDescriptor> themes = builtInThemes();
    for (const CustomThemeDefinition &custom : m_customThemes)
        themes.append(custom.toDescriptor());
    return themes;
}

AppThemeDescriptor ThemeController::selectedTheme() const
{
    const QList<AppThemeDescriptor> themes = availableThemes();
    for (const AppThemeDescriptor &theme : themes) {
        if (theme.id == m_selectedThemeId)
            return theme;
    }
    return builtInThemes().first();
}

FontOption ThemeController::selectedFont() const
{
    for (const FontOption &font : fontOptions()) {
        if (font.id == m_selectedFontId)
            return font;
    }
    return fontOptions().first();
}

ColorScheme ThemeController::lightTheme() const
{
    // Generated anew on each call, so the result reflects the current selection without a cache to
    // invalidate.
    return ColorScheme::generate(selectedTheme().scheme.light, false);
}

ColorScheme ThemeController::darkTheme() const
{
    return ColorScheme::generate(selectedTheme().scheme.dark, true);
}

bool ThemeController::isDark() const
{
    switch (m_themeMode) {
    case ThemeMode::Dark:
        return true;
    case ThemeMode::Light:
        return false;
    case ThemeMode::System:
        break;
    }
    // Without a system appearance service, System mode means light.
    return m_system && m_system->prefersDark();
}

QCoro::Task<> ThemeController::setThemeMode(ThemeMode mode)
{
    if (mode == m_themeMode)
        co_return;
    // Set before the signal, so that listeners asking for the mode see the new one.
    m_themeMode = mode;
    m_preferences->setString(QString::fromLatin1(themeModeKey), modeName(mode));
    Q_EMIT changed();
}

QCoro::Task<> ThemeController::selectFont(QString id)
{
    const auto &fonts = fontOptions();
    if (id == m_selectedFontId
        || std::none_of(fonts.begin(), fonts.end(), [&](const FontOption &font) { return font.id == id; }))
        co_return;
    m_selectedFontId = id;
    m_preferences->setString(QString::fromLatin1(selectedFontKey), id);
    Q_EMIT changed();
}

void ThemeController::chooseThemeMode(ThemeMode mode)
{
    runChoice([this, mode] { return setThemeMode(mode); });
}

void ThemeController::chooseFont(const QString &id)
{
    // The id is captured by value, because the caller's reference may not outlive the task.
    runChoice([this, id] { return selectFont(id); });
}

QCoro::Task<> ThemeController::runChoice(std::function<QCoro::Task<>()> change)
{
    QPointer<ThemeController> self(this);
    try {
        auto changing = change();
        co_await changing;
    } catch (const std::exception &) {
        if (self && self->m_toasts)
            self->m_toasts->showFailure(QCoreApplication::translate("Theme", "Could not save the appearance setting."));
    }
}

QVariantList ThemeController::fontOptionList() const
{
    // Each option is shown in its own family.
    registerBundledFonts();
    QVariantList list;
    for (const FontOption &font : fontOptions())
        list.append(QVariantMap{{QStringLiteral("id"), font.id}, {QStringLiteral("label"), font.label}});
    return list;
}

QVariantList ThemeController::availableThemeList() const
{
    QVariantList list;
    for (const AppThemeDescriptor &theme : availableThemes()) {
        list.append(QVariantMap{{QStringLiteral("id"), theme.id}, {QStringLiteral("name"), theme.scheme.name},
            {QStringLiteral("description"), theme.scheme.description}});
    }
    return list;
}

} // namespace quillery
