// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/plugins/qt_window_manager.h"

#include "platform/screen_info.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace quillery::host {

// Drives one QQuickWindow for the rest of the program: options are applied before the first show,
// and later calls move, resize, zoom or close it. The window is not owned but watched through a
// QPointer, so calls made after its destruction do nothing. Resizing goes to the window system
// first and falls back to an event filter that follows the pointer. Zooming is a toggle whose
// state is the remembered geometry. The screen source may be null, in which case centring is
// skipped and no new zoom starts.
QtWindowManager::QtWindowManager(QQuickWindow *window, std::shared_ptr<const ScreenInfo> screens)
    : m_window(window)
    , m_screens(std::move(screens))
{
}

QCoro::Task<> QtWindowManager::ensureInitialized()
{
    co_return;
}

QCoro::Task<> QtWindowManager::waitUntilReadyToShow(WindowOptions options)
{
    // The native window exists once create() returns; give the event loop one
    // turn first so the root's first frame is produced before the window shows.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    // The window may have been destroyed while the coroutine was suspended, so it is checked again
    // after the wait.
    if (!m_window)
        co_return;
    m_window->create();
    apply(options);
}

void QtWindowManager::apply(const WindowOptions &options)
{
    if (!m_window)
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (options.titleBarStyle == TitleBarStyle::Hidden)
        flags |= Qt::FramelessWindowHint;
    if (options.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (options.skipTaskbar)
        flags |= Qt::Tool;
    // setFlags replaces the whole set, so an option that is off also clears the flag an earlier
    // call had set.
    m_window->setFlags(flags);

    if (options.minimumSize.isValid())
        m_window->setMinimumSize(options.minimumSize);
    if (options.maximumSize.isValid())
        m_window->setMaximumSize(options.maximumSize);
    if (options.backgroundColor.isValid())
        m_window->setColor(options.backgroundColor);

    QRect frame = m_window->geometry();
    if (options.size.isValid())
        frame.setSize(options.size);
    // Centring comes after the size is set, because moveCenter keeps the size and shifts the
    // rectangle around its middle. Without a usable screen area the position stays as it was.
    if (options.center && m_screens) {
        const QRect area = m_screens->primaryScreenArea();
        if (area.isValid())
            frame.moveCenter(area.center());
    }
    m_window->setGeometry(frame);
    m_window->setWindowState(options.fullScreen ? Qt::WindowFullScreen : Qt::WindowNoState);
}

QCoro::Task<> QtWindowManager::show()
{
    if (m_window)
        m_window->show();
    co_return;
}

QCoro::Task<> QtWindowManager::focus()
{
    if (m_window)
        m_window->requestActivate();
    co_return;
}

void QtWindowManager::startDragging()
{
    if (m_window)
        m_window->startSystemMove();
}

void QtWindowManager::close()
{
    if (m_window)
        m_window->close();
}

void QtWindowManager::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void QtWindowManager::toggleZoom()
{
    if (!m_window)
        return;
    // Zoom by hand rather than maximising: the window system may not honour
    // the maximum size when maximising, and some have no maximise at all.
    if (m_geometryBeforeZoom) {
        m_window->setGeometry(*m_geometryBeforeZoom);
        m_geometryBeforeZoom.reset();
        return;
    }
    QRect area = m_screens ? m_screens->primaryScreenArea() : QRect();
    if (!area.isValid())
        return;
    // Saved only once a valid area is known, since a stored geometry makes the next call restore
    // instead of zoom.
    m_geometryBeforeZoom = m_window->geometry();
    // An area of 1920x1080 with a maximum size of 1200x800 gives a 1200x800 window in the middle
    // of the area.
    QRect zoomed(QPoint(), area.size().boundedTo(m_window->maximumSize()));
    zoomed.moveCenter(area.center());
    m_window->setGeometry(zoomed);
}

} // namespace quillery::host
