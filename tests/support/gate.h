// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window_manager.h"

#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quillery::test {

// A gate a fake can wait at, so a test decides when an answer arrives.
class Gate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open()
    {
        m_open = true;
        Q_EMIT opened();
    }
    QCoro::Task<> passed();

Q_SIGNALS:
    void opened();

private:
    bool m_open = true;
    friend class RecordingWindowManager;
};

} // namespace quillery::test
