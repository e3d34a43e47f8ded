// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_gate_state.h"

#include "features/onboarding/starter_content.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOnboarding, "quillery.onboarding")

namespace quillery {

void OnboardingGateState::setDatabase(AppDatabase *database)
{
    if (m_database == database)
        return;
    m_database = database;
    Q_EMIT databaseChanged();
    redraw();
}

void OnboardingGateState::setController(OnboardingController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &OnboardingController::changed, this, &OnboardingGateState::redraw);
    Q_EMIT controllerChanged();
    redraw();
}

void OnboardingGateState::setScreen(Screen screen)
{
    if (m_screen == screen)
        return;
    m_screen = screen;
    Q_EMIT screenChanged();
}

void OnboardingGateState::redraw()
{
    if (!m_controller || !m_database)
        return;
    if (!m_controller->completed()) {
        // A new completed period will check again; a check still running
        // belongs to the period that just ended and is ignored.
        ++m_period;
        m_checkStarted = false;
        m_checkDone = false;
        setScreen(Screen::Slides);
        return;
    }
    if (!m_checkStarted) {
        m_checkStarted = true;
        runCheck(m_period);
    }
    // The notes page comes at once: it reads what it shows while the check
    // runs, and the starter content, when the check writes it, arrives on
    // it like any other write.
    setScreen(Screen::Notes);
}

QCoro::Task<> OnboardingGateState::runCheck(quint64 period)
{
    QPointer<OnboardingGateState> self(this);
    try {
        auto checking = ensureStarterContent(m_database);
        co_await checking;
    } catch (const std::exception &error) {
        // The notes page comes all the same; it reports the store's state itself.
        qCWarning(lcOnboarding) << "Starter content check failed:" << error.what();
    }
    if (!self || period != m_period)
        co_return;
    m_checkDone = true;
    redraw();
}

} // namespace quillery
