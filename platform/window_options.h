// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillery {

enum class TitleBarStyle { Normal, Hidden };

struct WindowOptions {
    QSize size;
    bool center = false;
    QSize minimumSize;
    QSize maximumSize;
    bool alwaysOnTop = false;
    bool fullScreen = false;
    QColor backgroundColor;
    bool skipTaskbar = false;
    TitleBarStyle titleBarStyle = TitleBarStyle::Normal;
    // Keep the close, minimise and zoom buttons although the title bar is hidden.
    bool windowButtonsVisible = true;
};

} // namespace quillery
