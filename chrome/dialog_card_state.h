// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The behaviour shared by every dialog card: it yields exactly one result.
// Close and Cancel shrink the card first (the QML runs the animation and
// reports its end); the primary action taps and finishes at once; the
// backdrop and Escape dismiss at once with no result.
class APP_EXPORT DialogCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shrinking READ isShrinking NOTIFY shrinkingChanged)
    Q_PROPERTY(bool done READ isDone NOTIFY finished)

public:
    static constexpr int animationMs = 300;

    using QObject::QObject;

    bool isShrinking() const { return m_shrinking; }
    bool isDone() const { return m_done; }

    // The header cross and Cancel of input dialogs: shrink, then no result.
    Q_INVOKABLE void close();
    // The header cross and Cancel of confirmations: shrink, then false.
    Q_INVOKABLE void cancel();
    // A primary action: haptic tap, then the result at once.
    Q_INVOKABLE void accept(const QVariant &result);
    // The backdrop or Escape: no result, at once. During a shrink the result
    // the shrink would have given is delivered now.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void shrinkFinished();

Q_SIGNALS:
    void shrinkRequested();
    void shrinkingChanged();
    void finished(const QVariant &result);

private:
    void startShrink(const QVariant &result);
    void finish(const QVariant &result);

    bool m_shrinking = false;
    bool m_done = false;
    QVariant m_pendingResult;
};

} // namespace quillery
