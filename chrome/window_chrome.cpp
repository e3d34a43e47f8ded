// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/window_chrome.h"

#include "platform/window_manager.h"

namespace quillery {

WindowChrome::WindowChrome(std::shared_ptr<WindowManager> manager, QObject *parent)
    : QObject(parent)
    , m_manager(std::move(manager))
{
}

void WindowChrome::close()
{
    if (WindowManager *manager = m_manager.get())
        manager->close();
}

void WindowChrome::minimize()
{
    if (WindowManager *manager = m_manager.get())
        manager->minimize();
}

void WindowChrome::zoom()
{
    if (WindowManager *manager = m_manager.get())
        manager->toggleZoom();
}

void WindowChrome::startResizing(int edges, QPointF pressedAt)
{
    if (WindowManager *manager = m_manager.get())
        manager->startResizing(Qt::Edges(edges), pressedAt.toPoint());
}

void WindowChrome::startDragging()
{
    if (WindowManager *manager = m_manager.get())
        manager->startDragging();
}

} // namespace quillery
