// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window_manager.h"

#include <QPointer>
#include <QQuickWindow>
#include <QRect>

#include <memory>
#include <optional>

namespace quillery {
class ScreenInfo;
}

namespace quillery::host {

class QtWindowManager final : public WindowManager {
public:
    QtWindowManager(QQuickWindow *window, std::shared_ptr<const ScreenInfo> screens);
    ~QtWindowManager() override;

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void startDragging() override;
    void startResizing(Qt::Edges edges, QPoint pressedAt) override;
    void close() override;
    void minimize() override;
    void toggleZoom() override;

    // Applies the options to the window now; public so tests can check the result.
    void apply(const WindowOptions &options);

private:
    class ManualResize;

    QPointer<QQuickWindow> m_window;
    // Follows the pointer where the window system cannot resize the window itself.
    std::unique_ptr<ManualResize> m_manualResize;
    std::shared_ptr<const ScreenInfo> m_screens;
    std::optional<QRect> m_geometryBeforeZoom;
};

} // namespace quillery::host
