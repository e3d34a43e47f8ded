// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// Lets the owning page put the keyboard focus into its composer. The composer
// attaches itself when it appears and detaches when it goes.
class APP_EXPORT NoteInputController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void focusComposer();
    Q_INVOKABLE void attach(QObject *composer);
    Q_INVOKABLE void detach(QObject *composer);
    bool isAttached() const { return m_composer != nullptr; }

Q_SIGNALS:
    // Only the attached composer listens; it takes the focus unless it has it.
    void focusRequested();

private:
    QPointer<QObject> m_composer;
};

} // namespace quillery
