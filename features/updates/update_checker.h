// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/updates/update_checker_options.h"
#include "features/updates/update_info.h"
#include "platform/app_export.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quillery {

class PackageInfo;

// Reads the update feed and decides whether it offers a newer build.
class APP_EXPORT UpdateChecker : public QObject {
    Q_OBJECT

public:
    using Options = UpdateCheckerOptions;

    // What one check found: a newer build, none, or no answer it could use.
    enum class Outcome { UpdateAvailable, UpToDate, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::optional<UpdateInfo> update;
    };

    // `package` says which build runs; without it every check fails.
    explicit UpdateChecker(std::shared_ptr<PackageInfo> package, Options options = {}, QObject *parent = nullptr);
    ~UpdateChecker() override;

    // The feed's path on the server, naming the platform that runs.
    static QString feedPath();
    QUrl feedUrl() const;

    // Reads the running application's version and build number.
    QCoro::Task<> initialize();
    std::optional<QString> currentVersion() const { return m_currentVersion; }
    std::optional<qint64> currentBuildNumber() const { return m_currentBuildNumber; }

    // A newer build, or nothing. A package information that cannot be read
    // fails; every other failure yields nothing.
    QCoro::Task<std::optional<UpdateInfo>> checkForUpdates();
    // The same, telling "no newer build" apart from "could not check".
    QCoro::Task<Result> check();

    // Every period (the first one period after the start) a full check;
    // `onUpdate` hears what it finds. A second start replaces the first.
    void startPeriodicChecks(std::function<void(const UpdateInfo &)> onUpdate);
    void stopPeriodicChecks();
    bool periodicChecksRunning() const { return m_timer != nullptr; }

private:
    QCoro::Task<> tick();

    std::shared_ptr<PackageInfo> m_package;
    Options m_options;
    QNetworkAccessManager *m_network;
    std::optional<QString> m_currentVersion;
    std::optional<qint64> m_currentBuildNumber;
    QTimer *m_timer = nullptr;
    std::function<void(const UpdateInfo &)> m_onUpdate;
};

} // namespace quillery
