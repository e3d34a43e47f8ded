// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/pending_answer.h"

#include <QCoreApplication>

#include <unordered_set>
#include <vector>

namespace quillery {

namespace {

// States with a coroutine suspended on them; touched on the UI thread only.
std::unordered_set<PendingAnswer::State *> &waiting()
{
    static std::unordered_set<PendingAnswer::State *> states;
    return states;
}

} // namespace

struct PendingAnswer::State {
    bool given = false;
    QVariant value;
    std::coroutine_handle<> waiter;

    ~State() { waiting().erase(this); }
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
    waiting().erase(m_state.get());
    if (const std::coroutine_handle<> waiter = std::exchange(m_state->waiter, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    return true;
}

int PendingAnswer::dismissAllWaiting()
{
    int resumed = 0;
    // A resumed coroutine may wait on another answer (a second dialog); that
    // one is dismissed in a later round. The bound stops a flow that keeps
    // asking.
    for (int round = 0; round < 64 && !waiting().empty(); ++round) {
        std::vector<State *> states(waiting().begin(), waiting().end());
        waiting().clear();
        std::vector<std::coroutine_handle<>> waiters;
        for (State *state : states) {
            state->given = true;
            state->value = QVariant();
            if (const std::coroutine_handle<> waiter = std::exchange(state->waiter, {}))
                waiters.push_back(waiter);
        }
        for (const std::coroutine_handle<> waiter : waiters) {
            waiter.resume();
            ++resumed;
        }
    }
    return resumed;
}

bool PendingAnswer::Awaiter::await_ready() const noexcept
{
    return state->given;
}

void PendingAnswer::Awaiter::await_suspend(std::coroutine_handle<> waiter) noexcept
{
    // Whatever ends the application (a test, or a host that does not call
    // dismissAllWaiting itself) leaves no suspended frame behind.
    static const bool cleanedAtExit = (qAddPostRoutine([] { PendingAnswer::dismissAllWaiting(); }), true);
    Q_UNUSED(cleanedAtExit);
    state->waiter = waiter;
    waiting().insert(state.get());
}

QVariant PendingAnswer::Awaiter::await_resume() const
{
    return state->value;
}

} // namespace quillery
