// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace quillery {

// A report of how far a worker thread is, heard as the emitter's
// progressChanged(fraction) on the thread the emitter lives on, and not at
// all once the emitter is gone.
template <class Emitter>
std::function<void(double)> progressOnEmitterThread(QPointer<Emitter> emitter)
{
    return [emitter](double fraction) {
        QMetaObject::invokeMethod(
            emitter.data(),
            [emitter, fraction] {
                if (emitter)
                    Q_EMIT emitter->progressChanged(fraction);
            },
            Qt::QueuedConnection);
    };
}

} // namespace quillery
