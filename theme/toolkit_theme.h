// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

namespace quillery {

class ThemeController;

// Registers the fonts that ship inside the application: all of them, or the
// files of one family. Each file is registered once, whichever asks first.
APP_EXPORT void registerBundledFonts();
APP_EXPORT void registerBundledFont(const QString &family);

// Hands the controller's choice to the toolkit: the application palette,
// which every control draws with, and the application font, which every
// control made from now on starts from. A change of colours blends from the
// old palette to the new one over 200 ms.
class APP_EXPORT ToolkitTheme : public QObject {
    Q_OBJECT

public:
    static constexpr int transitionMs = 200;

    explicit ToolkitTheme(ThemeController *controller, QObject *parent = nullptr);

private:
    void apply(bool animated);

    QPointer<ThemeController> m_controller;
    QPalette m_from;
    QPalette m_to;
    QVariantAnimation m_blend;
};

} // namespace quillery
