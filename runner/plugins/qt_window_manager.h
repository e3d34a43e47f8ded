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

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void startDragging() override;
    void close() override;
    void minimize() override;
    void toggleZoom() override;

    // Applies the options to the window now; public so tests can check the result.
    void apply(const WindowOptions &options);

private:
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<const ScreenInfo> m_screens;
    std::optional<QRect> m_geometryBeforeZoom;
};

} // namespace quillery::host
