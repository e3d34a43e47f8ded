// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/toast_model.h"
#include "platform/app_export.h"
#include "theme/color_scheme.h"
#include "theme/custom_theme_definition.h"
#include "theme/theme_models.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

namespace quillery {

class Preferences;
class SystemAppearance;

// The appearance the user chose: colour theme, font and light/dark/system
// mode, read from the preferences at start-up. Watchers hear `changed` after
// each change and rebuild from it.
class APP_EXPORT ThemeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Loaded once at start-up.")
    Q_PROPERTY(quillery::ThemeController::ThemeMode themeMode READ themeMode NOTIFY changed)
    Q_PROPERTY(QString selectedThemeId READ selectedThemeId NOTIFY changed)
    Q_PROPERTY(QString selectedFontId READ selectedFontId NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QVariantList fontOptions READ fontOptionList CONSTANT)
    Q_PROPERTY(QVariantList availableThemes READ availableThemeList NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY appearanceChanged)
    Q_PROPERTY(quillery::ColorScheme lightTheme READ lightTheme NOTIFY changed)
    Q_PROPERTY(quillery::ColorScheme darkTheme READ darkTheme NOTIFY changed)
    Q_PROPERTY(quillery::ColorScheme currentTheme READ currentTheme NOTIFY appearanceChanged)

public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    static constexpr const char *themeModeKey = "appearance.themeMode";
    static constexpr const char *selectedThemeKey = "appearance.selectedThemeId";
    static constexpr const char *selectedFontKey = "appearance.selectedFontId";
    static constexpr const char *customThemesKey = "appearance.customThemes";

    // Reads the stored choices. The desktop's preference comes from `system`
    // where the desktop says it (may be null); a choice that cannot be saved
    // is said in `toasts` (may be null).
    ThemeController(Preferences &preferences, SystemAppearance *system, ToastModel *toasts, QObject *parent = nullptr);

    QList<AppThemeDescriptor> availableThemes() const;
    AppThemeDescriptor selectedTheme() const;
    FontOption selectedFont() const;
    ThemeMode themeMode() const { return m_themeMode; }
    QString selectedThemeId() const { return selectedTheme().id; }
    QString selectedFontId() const { return selectedFont().id; }
    QString fontFamily() const { return selectedFont().family(); }
    const std::vector<CustomThemeDefinition> &customThemes() const { return m_customThemes; }

    // Computed anew from the current choices on every call.
    ColorScheme lightTheme() const;
    ColorScheme darkTheme() const;
    // Dark in dark mode, and in system mode when the desktop prefers dark.
    bool isDark() const;
    ColorScheme currentTheme() const { return isDark() ? darkTheme() : lightTheme(); }

    // Nothing happens for the current value (or an unknown font). Otherwise
    // the value is held, written, and watchers hear of it; a failing write
    // throws PreferencesError with the value already held and nobody told.
    QCoro::Task<> setThemeMode(ThemeMode mode);
    QCoro::Task<> selectFont(QString id);

    // The settings screen's actions: a write that fails is told to the user.
    Q_INVOKABLE void chooseThemeMode(quillery::ThemeController::ThemeMode mode);
    Q_INVOKABLE void chooseFont(const QString &id);

    static QString modeName(ThemeMode mode);

Q_SIGNALS:
    void changed();
    // The brightness in use or its colours may have changed.
    void appearanceChanged();

private:
    void loadState();
    QVariantList fontOptionList() const;
    QVariantList availableThemeList() const;
    QCoro::Task<> runChoice(std::function<QCoro::Task<>()> change);

    Preferences *m_preferences;
    QPointer<SystemAppearance> m_system;
    QPointer<ToastModel> m_toasts;
    std::vector<CustomThemeDefinition> m_customThemes;
    QString m_selectedThemeId;
    QString m_selectedFontId;
    ThemeMode m_themeMode = ThemeMode::System;
};

} // namespace quillery
