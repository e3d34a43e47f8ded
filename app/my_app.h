// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/updates/update_controller.h"
#include "theme/theme_controller.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quillery {

// The application root: it publishes the objects that start-up created to every
// screen. QML reads them as `MyApp.database` and so on; the root owns none of them.
class APP_EXPORT MyApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(quillery::AppDatabase *database READ database CONSTANT)
    Q_PROPERTY(quillery::ThemeController *theme READ theme CONSTANT)
    Q_PROPERTY(quillery::OnboardingController *onboarding READ onboarding CONSTANT)
    Q_PROPERTY(quillery::UpdateController *updates READ updates CONSTANT)

public:
    MyApp(AppDatabase *database, ThemeController *theme, OnboardingController *onboarding, UpdateController *updates,
          QObject *parent = nullptr);

    QString title() const { return QStringLiteral("Quillery"); }
    AppDatabase *database() const { return m_database; }
    ThemeController *theme() const { return m_theme; }
    OnboardingController *onboarding() const { return m_onboarding; }
    UpdateController *updates() const { return m_updates; }

    // The screens call this once the first screen a user meets is on its way
    // to the window: the loaded notes page, the slides, or a store problem.
    Q_INVOKABLE void reportFirstScreen();
    bool isFirstScreenReported() const { return m_firstScreenReported; }

    // The root installed in the running process; QML's singleton hands it out.
    static MyApp *current();
    static void setCurrent(MyApp *root);
    static MyApp *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    // Once per run.
    void firstScreenReady();

private:
    bool m_firstScreenReported = false;
    QPointer<AppDatabase> m_database;
    QPointer<ThemeController> m_theme;
    QPointer<OnboardingController> m_onboarding;
    QPointer<UpdateController> m_updates;
};

} // namespace quillery
