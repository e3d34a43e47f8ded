// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/window_options.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillery {

// The main window as App sees it. The native window may not exist yet when
// App starts; waitUntilReadyToShow applies the options once it does.
class APP_EXPORT WindowManager {
public:
    static constexpr const char *serviceName = "window-manager";

    virtual ~WindowManager();

    virtual QCoro::Task<> ensureInitialized() = 0;
    virtual QCoro::Task<> waitUntilReadyToShow(WindowOptions options) = 0;
    virtual QCoro::Task<> show() = 0;
    virtual QCoro::Task<> focus() = 0;

    // The rest of the current pointer drag moves the window.
    virtual void startDragging() = 0;
    // The rest of the current pointer drag, pressed at `pressedAt` (global
    // coordinates), resizes the window from these edges within its size limits.
    virtual void startResizing(Qt::Edges edges, QPoint pressedAt) = 0;

    // The window buttons that App draws itself.
    virtual void close() = 0;
    virtual void minimize() = 0;
    // Zoom toggles between the largest allowed size and the size before.
    virtual void toggleZoom() = 0;
};

} // namespace quillery
