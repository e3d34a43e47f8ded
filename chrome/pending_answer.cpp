// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/pending_answer.h"

#include <QCoreApplication>

namespace quillery {

struct PendingAnswer::State {
    bool given = false;
    QVariant value;
    std::coroutine_handle<> waiter;
};

PendingAnswer::PendingAnswer()
    : m_state(std::make_shared<State>())
{
}

bool PendingAnswer::isGiven() const
{
    return m_state->given;
}

QVariant PendingAnswer::value() const
{
    return m_state->value;
}

bool PendingAnswer::give(const QVariant &value)
{
    if (m_state->given)
        return false;
    m_state->given = true;
    m_state->value = value;
    if (const std::coroutine_handle<> waiter = std::exchange(m_state->waiter, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    return true;
}

bool PendingAnswer::Awaiter::await_ready() const noexcept
{
    return state->given;
}

void PendingAnswer::Awaiter::await_suspend(std::coroutine_handle<> waiter) noexcept
{
    state->waiter = waiter;
}

QVariant PendingAnswer::Awaiter::await_resume() const
{
    return state->value;
}

} // namespace quillery
