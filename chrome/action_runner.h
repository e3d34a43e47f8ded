// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/toast_model.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

namespace quillery {

// Runs the actions of a page's state: it counts those still running and turns
// a failure into a toast, so no failed action passes in silence. The state
// owns it as a child; an action that ends after its page is gone shows
// nothing and calls nothing back.
class APP_EXPORT ActionRunner : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // `after` runs once the action has ended, failed or not, while the runner lives.
    void run(QCoro::Task<> action, std::function<void()> after = {});
    // The same, for a caller that waits: yields whether the action succeeded.
    QCoro::Task<bool> runAndWait(QCoro::Task<> action, std::function<void()> after = {});

    // Failures the owner deals with itself: when `handled` says so, no toast is shown.
    void setFailureHandler(std::function<bool(const std::exception &)> handled) { m_handled = std::move(handled); }

    // Whether an action started here is still running.
    bool isBusy() const { return m_running > 0; }

    // Where failures are told; with none, they pass without a toast.
    void setToasts(ToastModel *toasts) { m_toasts = toasts; }

private:
    QCoro::Task<bool> execute(QCoro::Task<> action, std::function<void()> after);

    int m_running = 0;
    QPointer<ToastModel> m_toasts;
    std::function<bool(const std::exception &)> m_handled;
};

} // namespace quillery
