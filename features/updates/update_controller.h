// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/updates/update_checker.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

class PackageInfo;
class Preferences;

// The application's update state: the update found by the last check, the
// version the user chose to skip, and when the last check ran.
class APP_EXPORT UpdateController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Loaded once at start-up.")
    Q_PROPERTY(bool shouldShowUpdate READ shouldShowUpdate NOTIFY changed)
    Q_PROPERTY(QString dismissedVersion READ dismissedVersionText NOTIFY changed)

public:
    static constexpr const char *lastCheckTimeKey = "updates.lastCheckTime";
    static constexpr const char *dismissedVersionKey = "updates.dismissedVersion";

    UpdateController(Preferences &preferences, std::shared_ptr<PackageInfo> package,
        UpdateChecker::Options options = {}, QObject *parent = nullptr);

    QCoro::Task<> initialize();

    // The feed's newer build, or nothing; never fails.
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdates();
    // The same, also telling "no newer build" apart from "could not check",
    // which the manual check reports and the automatic one does not.
    QCoro::Task<UpdateChecker::Result> checkForUpdatesWithOutcome();

    QCoro::Task<> dismissUpdate(QString version);
    bool shouldShowUpdate() const;

    void startPeriodicChecks(std::function<void(const UpdateInfo &)> onUpdate);
    void stopPeriodicChecks();

    std::optional<QDateTime> lastCheckTime() const { return m_lastCheckTime; }
    std::optional<QString> dismissedVersion() const { return m_dismissedVersion; }
    QString dismissedVersionText() const { return m_dismissedVersion.value_or(QString()); }
    std::optional<UpdateInfo> availableUpdate() const { return m_availableUpdate; }
    UpdateChecker &checker() { return *m_checker; }

Q_SIGNALS:
    void changed();

private:
    void loadState();

    Preferences *m_preferences;
    std::unique_ptr<UpdateChecker> m_checker;
    std::optional<QDateTime> m_lastCheckTime;
    std::optional<QString> m_dismissedVersion;
    std::optional<UpdateInfo> m_availableUpdate;
};

} // namespace quillery
