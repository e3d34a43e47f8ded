// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QVariant>

#include <coroutine>
#include <memory>

namespace quillery {

// One answer a coroutine waits for: a dialog's result, or the close of a page.
// Only the first answer counts. The waiter resumes on a later turn of the
// event loop, so the code after its await never runs inside the QML that
// answered. The state is shared with the awaiter, so an answer given by an
// object that is going away still reaches the waiter.
class APP_EXPORT PendingAnswer {
public:
    PendingAnswer();

    bool isGiven() const;
    QVariant value() const;

    // Returns whether this was the first answer.
    bool give(const QVariant &value);

    // At shutdown, once the event loop has ended: answers every wait still
    // open with nothing (a dismissed dialog, a closed page) and resumes the
    // waiters at once, so their coroutines run to their end and free their
    // frames instead of staying suspended for ever. Returns how many resumed.
    // The application object's destruction calls it too, for what is left.
    static int dismissAllWaiting();

    struct State;
    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) noexcept;
        QVariant await_resume() const;
    };
    // What a coroutine awaits to get the answer.
    Awaiter wait() const { return Awaiter{m_state}; }

    // A pause on the event loop: answers true after `ms`, or nothing when the
    // application ends first (then the waiter should stop).
    static Awaiter delay(int ms);

private:
    std::shared_ptr<State> m_state;
};

} // namespace quillery
