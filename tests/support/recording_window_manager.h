// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window_manager.h"
#include "tests/support/gate.h"

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quillery::test {

// Writes every call into a shared log; show can be held back by its gate.
class RecordingWindowManager final : public WindowManager {
public:
    explicit RecordingWindowManager(std::shared_ptr<QStringList> log);

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void startDragging() override;
    void startResizing(Qt::Edges edges, QPoint pressedAt) override;
    void close() override;
    void minimize() override;
    void toggleZoom() override;

    void holdShow() { m_showGate.m_open = false; }
    void releaseShow() { m_showGate.open(); }

    WindowOptions appliedOptions;

private:
    std::shared_ptr<QStringList> m_log;
    Gate m_showGate;
};

} // namespace quillery::test
