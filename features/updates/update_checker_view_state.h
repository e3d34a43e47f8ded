// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/updates/manual_update_check_state.h"
#include "features/updates/update_controller.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// The automatic check around the application's content: five seconds after
// it is first shown one check, and the dialog when it finds a newer build
// the user has not put off; periodic checks follow only then.
class APP_EXPORT UpdateCheckerViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::UpdateController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(int initialDelayMs MEMBER m_initialDelayMs NOTIFY controllerChanged)
    Q_PROPERTY(bool initialCheckDone READ initialCheckDone NOTIFY initialCheckDoneChanged)

public:
    explicit UpdateCheckerViewState(QObject *parent = nullptr);
    ~UpdateCheckerViewState() override;

    UpdateController *controller() const { return m_controller; }
    void setController(UpdateController *controller);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool initialCheckDone() const { return m_initialCheckDone; }

    // The dialog has closed; one that was not forced puts its version off.
    Q_INVOKABLE void dialogClosed(const QString &version, bool forced);

Q_SIGNALS:
    void controllerChanged();
    void shownChanged();
    void initialCheckDoneChanged();
    void showUpdate(const quillery::UpdateInfo &info, bool forced);

private:
    QCoro::Task<> runInitialCheck();
    QCoro::Task<> runDismiss(QString version);
    void show(const UpdateInfo &info);

    QPointer<UpdateController> m_controller;
    bool m_shown = false;
    bool m_scheduled = false;
    bool m_initialCheckDone = false;
    bool m_dialogShown = false;
    int m_initialDelayMs = 5000;
};

} // namespace quillery
