// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pending_answer.h"

#include <QCoreApplication>
#include <QTimer>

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

// Waiters whose answer came and whose resumption is queued on the event
// loop: if the loop ends first, the queued call is dropped with it and the
// shutdown below resumes them instead.
std::unordered_set<void *> &queuedResumes()
{
    static std::unordered_set<void *> waiters;
    return waiters;
}

void registerShutdown()
{
    // Whatever ends the application (a test, or a host that does not call
    // dismissAllWaiting itself) leaves no suspended frame behind.
    static const bool cleanedAtExit = (qAddPostRoutine([] { PendingAnswer::dismissAllWaiting(); }), true);
    Q_UNUSED(cleanedAtExit);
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
    if (const std::coroutine_handle<> waiter = std::exchange(m_state->waiter, {})) {
        queuedResumes().insert(waiter.address());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiter] {
                if (queuedResumes().erase(waiter.address()))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }
    return true;
}

PendingAnswer::Awaiter PendingAnswer::delay(int ms)
{
    PendingAnswer answer;
    QTimer::singleShot(ms, QCoreApplication::instance(), [answer]() mutable { answer.give(true); });
    return answer.wait();
}

int PendingAnswer::dismissAllWaiting()
{
    int resumed = 0;
    // A resumed coroutine may wait on another answer (a second dialog); that
    // one is dismissed in a later round. The bound stops a flow that keeps
    // asking.
    for (int round = 0; round < 64 && !(waiting().empty() && queuedResumes().empty()); ++round) {
        std::vector<State *> states(waiting().begin(), waiting().end());
        waiting().clear();
        std::vector<std::coroutine_handle<>> waiters;
        // Answered already; their resumption was still queued.
        for (void *address : std::exchange(queuedResumes(), {}))
            waiters.push_back(std::coroutine_handle<>::from_address(address));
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
    registerShutdown();
    state->waiter = waiter;
    waiting().insert(state.get());
}

QVariant PendingAnswer::Awaiter::await_resume() const
{
    return state->value;
}

} // namespace quillery
