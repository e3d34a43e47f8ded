// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    std::optional<QString> m_currentVersion;
};

// The update dialog's download: a light tap, then the address in the
// browser when it is an http or https one. Yields whether it was opened.
class APP_EXPORT UpdateDownload : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE bool open(const QString &address);
};

// The manual check's sheet: checking, up to date, update available, or
// failed, with "Try Again".
class APP_EXPORT ManualUpdateCheckState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillery::UpdateController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(CheckState checkState READ checkState NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString text READ text NOTIFY stateChanged)
    Q_PROPERTY(quillery::UpdateInfo updateInfo READ updateInfo NOTIFY stateChanged)

public:
    enum class CheckState { Checking, UpToDate, UpdateAvailable, Error };
    Q_ENUM(CheckState)

    explicit ManualUpdateCheckState(QObject *parent = nullptr);

    UpdateController *controller() const { return m_controller; }
    void setController(UpdateController *controller);
    CheckState checkState() const { return m_state; }
    QString title() const;
    QString text() const;
    UpdateInfo updateInfo() const { return m_updateInfo.value_or(UpdateInfo{}); }

    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void controllerChanged();
    void stateChanged();

private:
    QCoro::Task<> runCheck();

    QPointer<UpdateController> m_controller;
    CheckState m_state = CheckState::Checking;
    std::optional<UpdateInfo> m_updateInfo;
    std::optional<QString> m_errorMessage;
    quint64 m_generation = 0;
};

} // namespace quillery
