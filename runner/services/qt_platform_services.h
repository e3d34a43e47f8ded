// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_services.h"

class QQmlEngine;
class QQuickWindow;

namespace quillery::host {

// The Qt-backed platform services of the program's window: its file dialogs
// drawn in `engine`, its window manager over `window`, the desktop's
// appearance over D-Bus, and so on. One that cannot be made is left out, and
// App reports the gap where it is needed.
PlatformServices makeQtPlatformServices(QQuickWindow *window, QQmlEngine *engine);

} // namespace quillery::host
