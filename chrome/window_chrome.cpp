// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/window_chrome.h"

#include "platform/service_registry.h"
#include "platform/window_manager.h"

namespace quillery {

namespace {
// Looks up the registered WindowManager at each call and forwards the window's buttons, drag and
// resize to it. When the lookup gives null, the action does nothing.
WindowManager *windowManager()
{
    return ServiceRegistry::instance().find<WindowManager>();
}
} // namespace

void WindowChrome::close()
{
    if (auto *manager = windowManager())
        manager->close();
}

void WindowChrome::minimize()
{
    if (auto *manager = windowManager())
        manager->minimize();
}

void WindowChrome::zoom()
{
    if (auto *manager = windowManager())
        manager->toggleZoom();
}

void WindowChrome::startResizing(int edges, QPointF pressedAt)
{
    // The flags arrive from QML as a plain int, and toPoint() rounds to whole pixels, so 10.6
    // becomes 11.
    if (auto *manager = windowManager())
        manager->startResizing(Qt::Edges(edges), pressedAt.toPoint());
}

void WindowChrome::startDragging()
{
    if (auto *manager = windowManager())
        manager->startDragging();
}

} // namespace quillery
