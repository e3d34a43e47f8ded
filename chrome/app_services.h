// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/navigator.h"
#include "chrome/toast_model.h"
#include "chrome/window_chrome.h"
#include "platform/app_export.h"
#include "platform/platform_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace quillery {

// What every room's screens are given: the platform services of this run,
// the toasts and the navigator. Made once by whoever starts App (the program,
// a test, a benchmark) and handed to the QML engine that shows its screens,
// where they read it as the `Services` singleton and hand it on to their
// state objects (`services: Services`); nothing in C++ looks it up. It
// reaches QML through giveToEngine().
class APP_EXPORT AppServices : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Services)
    QML_SINGLETON
    Q_PROPERTY(quillery::ToastModel *toasts READ toasts CONSTANT)
    Q_PROPERTY(quillery::Navigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(quillery::WindowChrome *window READ window CONSTANT)

public:
    explicit AppServices(PlatformServices platform, QObject *parent = nullptr);

    const PlatformServices &platform() const { return m_platform; }
    ToastModel *toasts() { return &m_toasts; }
    Navigator *navigator() { return &m_navigator; }
    WindowChrome *window() { return &m_window; }

    // Opens a web address from a note or the update feed in the browser;
    // false when it is not an http or https one or was not opened.
    Q_INVOKABLE bool openLink(const QString &address) const;

    static AppServices *create(QQmlEngine *engine, QJSEngine *);

private:
    PlatformServices m_platform;
    ToastModel m_toasts;
    Navigator m_navigator;
    WindowChrome m_window;
};

} // namespace quillery
