// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quillery {

class WindowManager;

// The window actions App's own chrome offers (window buttons, title-bar drag),
// handed to the platform's window manager.
class APP_EXPORT WindowChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's actions come with the application's services.")

public:
    explicit WindowChrome(std::shared_ptr<WindowManager> manager, QObject *parent = nullptr);

    Q_INVOKABLE void close();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void zoom();
    Q_INVOKABLE void startDragging();
    // `edges` as Qt.Edges flags (Qt.LeftEdge | Qt.TopEdge, ...); `pressedAt` in global coordinates.
    Q_INVOKABLE void startResizing(int edges, QPointF pressedAt);

private:
    std::shared_ptr<WindowManager> m_manager;
};

} // namespace quillery
