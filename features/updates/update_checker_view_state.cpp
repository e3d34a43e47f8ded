// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/updates/update_checker_view_state.h"

#include "platform/pending_answer.h"

#include <QCoreApplication>

namespace quillery {

// Drives the automatic update dialog, opens download addresses, and runs the manual check's sheet.
// The automatic part waits for both a controller and being shown, pauses, checks once, and starts
// periodic checks only after that check led to a dialog. Closing an optional dialog records its
// version as dismissed through the controller. The manual part turns each Outcome into a state
// with texts, and lets only its latest check write the result.
UpdateCheckerViewState::UpdateCheckerViewState(QObject *parent)
    : QObject(parent)
{
}

UpdateCheckerViewState::~UpdateCheckerViewState()
{
    // Periodic checks run in the controller, which may live longer than this object. They can only
    // have been started here once the first check was done.
    if (m_initialCheckDone && m_controller)
        m_controller->stopPeriodicChecks();
}

void UpdateCheckerViewState::setController(UpdateController *controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
    // shown may have been set before the controller arrived; this second pass starts the check
    // that was then still waiting for one.
    setShown(m_shown);
}

void UpdateCheckerViewState::setShown(bool shown)
{
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
    if (m_shown && m_controller && !m_scheduled) {
        // Set before the coroutine starts and not reset, so hiding and showing again schedules no
        // second first check.
        m_scheduled = true;
        runInitialCheck();
    }
}

QCoro::Task<> UpdateCheckerViewState::runInitialCheck()
{
    QPointer<UpdateCheckerViewState> self(this);
    // A pause that also ends with the application, so no frame stays waiting.
    auto pausing = PendingAnswer::delay(m_initialDelayMs);
    const bool elapsed = (co_await pausing).toBool();
    if (!elapsed || !self || !m_shown || !m_controller)
        co_return;
    auto checking = m_controller->checkForUpdates();
    const std::optional<UpdateInfo> update = co_await checking;
    if (!self)
        co_return;
    if (update && m_shown && m_controller && m_controller->shouldShowUpdate()) {
        show(*update);
        // Only here: a first check that shows nothing starts no periodic checks.
        m_controller->startPeriodicChecks([self](const UpdateInfo &found) {
            if (self && self->m_shown && self->m_controller && self->m_controller->shouldShowUpdate())
                self->show(found);
        });
    }
    m_initialCheckDone = true;
    Q_EMIT initialCheckDoneChanged();
}

void UpdateCheckerViewState::show(const UpdateInfo &info)
{
    // A tick that finds the update again while its dialog is still up shows no second one.
    if (m_dialogShown)
        return;
    m_dialogShown = true;
    const std::optional<QString> running = m_controller ? m_controller->checker().currentVersion() : std::nullopt;
    const bool forced = running && info.requiresForceUpdate(*running);
    Q_EMIT showUpdate(info, forced);
}

void UpdateCheckerViewState::dialogClosed(const QString &version, bool forced)
{
    // Cleared for forced dialogs too, otherwise no later one could open.
    m_dialogShown = false;
    // A forced update is not put off, so it may show again.
    if (forced || !m_controller)
        return;
    runDismiss(version);
}

// The version is taken by value: the coroutine keeps its own copy, whatever becomes of the
// caller's string.
QCoro::Task<> UpdateCheckerViewState::runDismiss(QString version)
{
    QPointer<UpdateController> controller = m_controller;
    try {
        auto dismissing = controller->dismissUpdate(version);
        co_await dismissing;
    } catch (const std::exception &) {
        // Not remembered: the update shows again at the next start.
    }
}

ManualUpdateCheckState::ManualUpdateCheckState(QObject *parent)
    : QObject(parent)
{
}

void ManualUpdateCheckState::setController(UpdateController *controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

QString ManualUpdateCheckState::title() const
{
    switch (m_state) {
    case CheckState::Checking:
        return QString();
    case CheckState::UpToDate:
        return QCoreApplication::translate("Updates", "You're up to date!");
    case CheckState::UpdateAvailable:
        return QCoreApplication::translate("Updates", "Update Available");
    case CheckState::Error:
        break;
    }
    return QCoreApplication::translate("Updates", "Check Failed");
}

QString ManualUpdateCheckState::text() const
{
    switch (m_state) {
    case CheckState::Checking:
        return QCoreApplication::translate("Updates", "Checking for updates...");
    case CheckState::UpToDate:
        return QCoreApplication::translate("Updates", "You have the latest version of Quillery.");
    case CheckState::UpdateAvailable: {
        const QString version = m_updateInfo && !m_updateInfo->version.isEmpty()
            ? m_updateInfo->version
            : QCoreApplication::translate("Updates", "Unknown");
        return QCoreApplication::translate("Updates", "Version %1 is now available.").arg(version);
    }
    case CheckState::Error:
        break;
    }
    return m_errorMessage.value_or(QCoreApplication::translate("Updates", "An error occurred."));
}

void ManualUpdateCheckState::checkForUpdates()
{
    runCheck();
}

QCoro::Task<> ManualUpdateCheckState::runCheck()
{
    QPointer<ManualUpdateCheckState> self(this);
    const quint64 generation = ++m_generation;
    m_state = CheckState::Checking;
    m_updateInfo.reset();
    m_errorMessage.reset();
    Q_EMIT stateChanged();
    if (!m_controller) {
        m_state = CheckState::Error;
        m_errorMessage = QCoreApplication::translate("Updates", "Failed to check for updates. Please try again.");
        Q_EMIT stateChanged();
        co_return;
    }
    auto checking = m_controller->checkForUpdatesWithOutcome();
    const UpdateChecker::Result result = co_await checking;
    if (!self || generation != m_generation)
        co_return;
    switch (result.outcome) {
    case UpdateChecker::Outcome::UpdateAvailable:
        m_state = CheckState::UpdateAvailable;
        m_updateInfo = result.update;
        break;
    case UpdateChecker::Outcome::UpToDate:
        m_state = CheckState::UpToDate;
        break;
    case UpdateChecker::Outcome::Failed:
        // A feed that could not be read is not "up to date".
        m_state = CheckState::Error;
        m_errorMessage = QCoreApplication::translate("Updates", "Failed to check for updates. Please try again.");
        break;
    }
    Q_EMIT stateChanged();
}

} // namespace quillery
