// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_window_manager.h"

#include "platform/screen_info.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

#include <qcoro/qcorotimer.h>

namespace quillery::host {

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
    // A start for the quick note alone leaves the main window hidden.
    if (m_window && !m_window->property("quilleryStartsHidden").toBool())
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

// Resizes the window by hand while the button that started it is down: used
// where the window system offers no resize of its own (no window manager, as
// under a bare X server).
class QtWindowManager::ManualResize : public QObject {
public:
    ManualResize(QQuickWindow *window, Qt::Edges edges, QPoint pressedAt)
        : m_window(window)
        , m_edges(edges)
        , m_start(window->geometry())
        , m_pointer(pressedAt)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pointer = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            m_window->setGeometry(resized(pointer - m_pointer));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_window->removeEventFilter(this);
            m_done = true;
        }
        return false;
    }

    bool isDone() const { return m_done; }

private:
    QRect resized(QPoint delta) const
    {
        const QSize minimum = m_window->minimumSize();
        const QSize maximum = m_window->maximumSize();
        QRect frame = m_start;
        if (m_edges & Qt::LeftEdge) {
            const int width = std::clamp(m_start.width() - delta.x(), minimum.width(), maximum.width());
            frame.setLeft(m_start.right() - width + 1);
        } else if (m_edges & Qt::RightEdge) {
            frame.setWidth(std::clamp(m_start.width() + delta.x(), minimum.width(), maximum.width()));
        }
        if (m_edges & Qt::TopEdge) {
            const int height = std::clamp(m_start.height() - delta.y(), minimum.height(), maximum.height());
            frame.setTop(m_start.bottom() - height + 1);
        } else if (m_edges & Qt::BottomEdge) {
            frame.setHeight(std::clamp(m_start.height() + delta.y(), minimum.height(), maximum.height()));
        }
        return frame;
    }

    QPointer<QQuickWindow> m_window;
    Qt::Edges m_edges;
    QRect m_start;
    QPoint m_pointer;
    bool m_done = false;
};

QtWindowManager::~QtWindowManager() = default;

void QtWindowManager::startResizing(Qt::Edges edges, QPoint pressedAt)
{
    if (!m_window || !edges)
        return;
    if (m_window->startSystemResize(edges))
        return;
    m_manualResize = std::make_unique<ManualResize>(m_window, edges, pressedAt);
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
    m_geometryBeforeZoom = m_window->geometry();
    QRect zoomed(QPoint(), area.size().boundedTo(m_window->maximumSize()));
    zoomed.moveCenter(area.center());
    m_window->setGeometry(zoomed);
}

} // namespace quillery::host
