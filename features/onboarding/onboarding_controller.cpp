// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_controller.h"

#include "platform/preferences.h"

#include <QCoreApplication>
#include <QPointer>

namespace quillery {

OnboardingController::OnboardingController(Preferences &preferences, ToastModel *toasts, QObject *parent)
    : QObject(parent)
    , m_preferences(&preferences)
    , m_toasts(toasts)
    , m_completed(preferences.getBool(QString::fromLatin1(completedKey)).value_or(false))
    , m_skipped(preferences.getBool(QString::fromLatin1(skippedKey)).value_or(false))
{
}

QCoro::Task<> OnboardingController::complete()
{
    // Completed but also skipped goes on, so that the skipped flag gets cleared.
    if (m_completed && !m_skipped)
        co_return;
    m_completed = true;
    m_skipped = false;
    m_preferences->setBool(QString::fromLatin1(completedKey), true);
    if (m_preferences->containsKey(QString::fromLatin1(skippedKey)))
        m_preferences->remove(QString::fromLatin1(skippedKey));
    Q_EMIT changed();
}

QCoro::Task<> OnboardingController::restart()
{
    const bool wasSet = m_completed || m_skipped;
    m_completed = false;
    m_skipped = false;
    m_preferences->remove(QString::fromLatin1(completedKey));
    m_preferences->remove(QString::fromLatin1(skippedKey));
    if (wasSet)
        Q_EMIT changed();
    co_return;
}

void OnboardingController::finishTour()
{
    runFinishTour();
}

QCoro::Task<> OnboardingController::runFinishTour()
{
    QPointer<OnboardingController> self(this);
    bool failed = false;
    try {
        auto completing = complete();
        co_await completing;
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        if (m_toasts)
            m_toasts->showFailure(QCoreApplication::translate(
                "Onboarding", "Could not save that the tour is done; it will show again next time."));
        Q_EMIT changed();
    }
    Q_EMIT tourFinished();
}

void OnboardingController::replayTour()
{
    runReplayTour();
}

QCoro::Task<> OnboardingController::runReplayTour()
{
    QPointer<OnboardingController> self(this);
    try {
        auto restarting = restart();
        co_await restarting;
    } catch (const std::exception &) {
        // The slides show all the same; the flag in memory is cleared.
        if (self) {
            if (m_toasts)
                m_toasts->showFailure(QCoreApplication::translate("Onboarding", "Could not save the setting."));
            Q_EMIT changed();
        }
    }
}

} // namespace quillery
