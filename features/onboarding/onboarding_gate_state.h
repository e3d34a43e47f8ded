// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/app_database.h"
#include "features/onboarding/onboarding_controller.h"
#include "platform/app_export.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The home screen's decision: the slides while onboarding is not complete;
// once it is, the notes page at once, with the starter-content check (run
// once per completed period) beside it. "Checking" is the screen before the
// gate has both its store and its tour.
class APP_EXPORT OnboardingGateState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::AppDatabase *database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(quillery::OnboardingController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged)

public:
    enum class Screen { Slides, Checking, Notes };
    Q_ENUM(Screen)

    using QObject::QObject;

    AppDatabase *database() const { return m_database; }
    void setDatabase(AppDatabase *database);
    OnboardingController *controller() const { return m_controller; }
    void setController(OnboardingController *controller);
    Screen screen() const { return m_screen; }

Q_SIGNALS:
    void databaseChanged();
    void controllerChanged();
    void screenChanged();

private:
    void redraw();
    QCoro::Task<> runCheck(quint64 period);
    void setScreen(Screen screen);

    QPointer<AppDatabase> m_database;
    QPointer<OnboardingController> m_controller;
    Screen m_screen = Screen::Checking;
    // The kept check: which completed period it belongs to and whether it ended.
    quint64 m_period = 0;
    bool m_checkStarted = false;
    bool m_checkDone = false;
};

} // namespace quillery
