// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/updates/update_controller.h"

#include "platform/preferences.h"

#include <QPointer>

namespace quillery {

UpdateController::UpdateController(
    Preferences &preferences, std::shared_ptr<PackageInfo> package, UpdateChecker::Options options, QObject *parent)
    : QObject(parent)
    , m_preferences(&preferences)
    , m_checker(std::make_unique<UpdateChecker>(std::move(package), std::move(options)))
{
    loadState();
}

void UpdateController::loadState()
{
    // A time that was never stored leaves the member at its initial value. It is stored as
    // milliseconds since the epoch and shown in local time.
    if (const auto millis = m_preferences->getInt(QString::fromLatin1(lastCheckTimeKey)))
        m_lastCheckTime = QDateTime::fromMSecsSinceEpoch(*millis, Qt::LocalTime);
    m_dismissedVersion = m_preferences->getString(QString::fromLatin1(dismissedVersionKey));
}

// Lets a caller read the version early; otherwise the first check does it.
QCoro::Task<> UpdateController::initialize()
{
    auto initializing = m_checker->initialize();
    co_await initializing;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateController::checkForUpdates()
{
    auto checking = checkForUpdatesWithOutcome();
    const UpdateChecker::Result result = co_await checking;
    // "Up to date" and "failed" both come out as nothing here; a caller that must tell them apart
    // uses the other method.
    co_return result.update;
}

QCoro::Task<UpdateChecker::Result> UpdateController::checkForUpdatesWithOutcome()
{
    QPointer<UpdateController> self(this);
    UpdateChecker::Result result;
    try {
        auto checking = m_checker->check();
        result = co_await checking;
        // The controller may have been deleted during the wait. The result is a local and can
        // still be returned, but no member may be used.
        if (!self)
            co_return result;
        // Overwritten by each check that returns, so one that finds nothing also clears an earlier
        // update.
        m_availableUpdate = result.update;
        const QDateTime now = QDateTime::currentDateTime();
        m_lastCheckTime = now;
        // A check that returns Failed counts as well: this is the time of the last try, not of the
        // last success.
        m_preferences->setInt(QString::fromLatin1(lastCheckTimeKey), now.toMSecsSinceEpoch());
        if (m_availableUpdate)
            Q_EMIT changed();
    } catch (const std::exception &) {
        // A check never fails its caller; it found nothing it could use.
        result = UpdateChecker::Result{};
    }
    co_return result;
}

QCoro::Task<> UpdateController::dismissUpdate(QString version)
{
    // Set before the write, so the dismissal holds for this run even if storing it throws.
    m_dismissedVersion = version;
    m_preferences->setString(QString::fromLatin1(dismissedVersionKey), version);
    Q_EMIT changed();
    co_return;
}

bool UpdateController::shouldShowUpdate() const
{
    // With 2.1.0 dismissed, an available 2.1.0 stays hidden while 2.2.0 shows. The texts are
    // compared for equality only, so any other version, even a lower one, counts as not dismissed.
    return m_availableUpdate && m_dismissedVersion != m_availableUpdate->version;
}

void UpdateController::startPeriodicChecks(std::function<void(const UpdateInfo &)> onUpdate)
{
    // The checker holds the callback and the timer; a second start replaces the first.
    m_checker->startPeriodicChecks(std::move(onUpdate));
}

void UpdateController::stopPeriodicChecks()
{
    m_checker->stopPeriodicChecks();
}

} // namespace quillery
