// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/action_runner.h"

#include "chrome/user_message.h"

#include <QPointer>

namespace quillery {

// The returned task is dropped; a QCoro task starts at once and runs on without its handle, and
// execute() deals with the failure.
void ActionRunner::run(QCoro::Task<> action, std::function<void()> after)
{
    execute(std::move(action), std::move(after));
}

QCoro::Task<bool> ActionRunner::runAndWait(QCoro::Task<> action, std::function<void()> after)
{
    return execute(std::move(action), std::move(after));
}

QCoro::Task<bool> ActionRunner::execute(QCoro::Task<> action, std::function<void()> after)
{
    QPointer<ActionRunner> self(this);
    ++m_running;
    bool succeeded = true;
    try {
        co_await action;
    } catch (const std::exception &error) {
        succeeded = false;
        if (self && !(m_handled && m_handled(error)) && m_toasts)
            m_toasts->showFailure(userMessageFor(error));
    }
    if (!self)
        co_return succeeded;
    --m_running;
    if (after)
        after();
    co_return succeeded;
}

} // namespace quillery
