// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_window_manager.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace quillery::test {

QCoro::Task<> Gate::passed()
{
    if (!m_open)
        co_await qCoro(this, &Gate::opened);
}

RecordingWindowManager::RecordingWindowManager(std::shared_ptr<QStringList> log)
    : m_log(std::move(log))
{
}

QCoro::Task<> RecordingWindowManager::ensureInitialized()
{
    m_log->append(QStringLiteral("window: ensureInitialized"));
    co_return;
}

QCoro::Task<> RecordingWindowManager::waitUntilReadyToShow(WindowOptions options)
{
    m_log->append(QStringLiteral("window: waitUntilReadyToShow"));
    appliedOptions = options;
    // A native window is never ready at once: answer on a later turn.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    m_log->append(QStringLiteral("window: ready"));
}

QCoro::Task<> RecordingWindowManager::show()
{
    m_log->append(QStringLiteral("window: show requested"));
    auto passing = m_showGate.passed();
    co_await passing;
    m_log->append(QStringLiteral("window: shown"));
}

QCoro::Task<> RecordingWindowManager::focus()
{
    m_log->append(QStringLiteral("window: focus"));
    co_return;
}

void RecordingWindowManager::startDragging()
{
    m_log->append(QStringLiteral("window: startDragging"));
}

void RecordingWindowManager::startResizing(Qt::Edges edges, QPoint)
{
    m_log->append(QStringLiteral("window: startResizing %1").arg(int(edges)));
}

void RecordingWindowManager::close()
{
    m_log->append(QStringLiteral("window: close"));
}

void RecordingWindowManager::minimize()
{
    m_log->append(QStringLiteral("window: minimize"));
}

void RecordingWindowManager::toggleZoom()
{
    m_log->append(QStringLiteral("window: zoom"));
}

} // namespace quillery::test
