// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_controller.h"

#include "chrome/notification_utils.h"
#include "platform/preferences.h"
#include "platform/service_registry.h"

#include <QPointer>

namespace quillery {

// Keeps two onboarding flags in memory beside their stored copies. load reads them, an absent key
// counting as false, and hands the controller the Preferences pointer it later writes through but
// does not delete. Finishing runs from finishTour through runFinishTour to complete, and
// tourFinished follows success or a caught failure alike, provided the controller still exists.
QCoro::Task<std::unique_ptr<OnboardingController>> OnboardingController::load()
{
    auto &preferences = ServiceRegistry::instance().get<Preferences>();
    const bool completed = preferences.getBool(QString::fromLatin1(completedKey)).value_or(false);
    const bool skipped = preferences.getBool(QString::fromLatin1(skippedKey)).value_or(false);
    co_return std::make_unique<OnboardingController>(&preferences, completed, skipped);
}

OnboardingController::OnboardingController(Preferences *preferences, bool completed, bool skipped, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_completed(completed)
    , m_skipped(skipped)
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

QCoro::Task<> OnboardingController::resetForDebug()
{
    // Taken before the flags are cleared, so a reset that changes neither flag is not announced;
    // the keys are removed either way.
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
        NotificationUtils::showFailure(QStringLiteral("Could not save that the tour is done; it will show again next time."));
        // complete threw before reaching its own notification, with the flags in memory already
        // changed.
        Q_EMIT changed();
    }
    Q_EMIT tourFinished();
}

} // namespace quillery
