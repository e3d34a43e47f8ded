// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/delayed_progress.h"

#include <QCoreApplication>

#include <cmath>

namespace quillery {

DelayedProgress::DelayedProgress(QObject *parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        m_shown = m_running;
        Q_EMIT changed();
    });
}

QString DelayedProgress::text() const
{
    if (!m_running || !m_shown)
        return QString();
    //: How far an export or import is, in per cent.
    return QCoreApplication::translate("Progress", "%1 %").arg(int(std::floor(m_fraction * 100)));
}

void DelayedProgress::begin()
{
    m_running = true;
    m_shown = false;
    m_fraction = 0;
    m_delay.start();
    Q_EMIT changed();
}

void DelayedProgress::advance(double fraction)
{
    m_fraction = fraction;
    if (m_shown)
        Q_EMIT changed();
}

void DelayedProgress::end()
{
    m_running = false;
    m_shown = false;
    m_delay.stop();
    Q_EMIT changed();
}

} // namespace quillery
