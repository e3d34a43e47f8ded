// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_settings.h"

namespace quillery {

// Builds the fixed options that start-up passes to the window manager before the window is shown.
// The starting height of 600 equals the minimum, so the window can only grow taller.
WindowOptions startupWindowOptions()
{
    WindowOptions options;
    options.size = QSize(800, 600);
    options.center = true;
    options.minimumSize = QSize(400, 600);
    options.maximumSize = QSize(1600, 900);
    options.alwaysOnTop = false;
    options.fullScreen = false;
    options.backgroundColor = Qt::transparent;
    options.skipTaskbar = false;
    options.titleBarStyle = TitleBarStyle::Hidden;
    options.windowButtonsVisible = true;
    return options;
}

} // namespace quillery
