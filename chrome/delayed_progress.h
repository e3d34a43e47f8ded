// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace quillery {

// How far a long operation is, for its button: nothing for the first second,
// so a quick export or import does not flicker a per cent, then "42 %".
class APP_EXPORT DelayedProgress : public QObject {
    Q_OBJECT

public:
    static constexpr int delayMs = 1000;

    explicit DelayedProgress(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    // Empty while the operation is not running or still within its first second.
    QString text() const;

    void begin();
    void advance(double fraction);
    void end();

Q_SIGNALS:
    void changed();

private:
    bool m_running = false;
    bool m_shown = false;
    double m_fraction = 0;
    QTimer m_delay;
};

} // namespace quillery
