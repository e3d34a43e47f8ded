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
    // Error covers a missing controller as well as a check that failed, and title() and text()
    // treat both alike.
    enum class CheckState { Checking, UpToDate, UpdateAvailable, Error };
    Q_ENUM(CheckState)

    explicit ManualUpdateCheckState(QObject *parent = nullptr);

    UpdateController *controller() const { return m_controller; }
    // Only stores the controller; a check starts with checkForUpdates().
    void setController(UpdateController *controller);
    CheckState checkState() const { return m_state; }
    // Empty while checking; text() alone describes that state.
    QString title() const;
    QString text() const;
    // An empty UpdateInfo unless the state is UpdateAvailable.
    UpdateInfo updateInfo() const { return m_updateInfo.value_or(UpdateInfo{}); }

    // May be called again while a check is running; the newer one wins.
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void controllerChanged();
    void stateChanged();

private:
    QCoro::Task<> runCheck();

    // Not owned, and null once the controller has been deleted.
    QPointer<UpdateController> m_controller;
    CheckState m_state = CheckState::Checking;
    // Cleared at the start of each check, as is the error message, so neither outlasts the state
    // it belongs to.
    std::optional<UpdateInfo> m_updateInfo;
    std::optional<QString> m_errorMessage;
    // Number of the latest check; an older one that returns late compares its own number with this
    // and gives up.
    quint64 m_generation = 0;
};

} // namespace quillery
