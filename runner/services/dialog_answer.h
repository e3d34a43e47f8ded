// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_selector.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace quillery::host {

// Turns a QML dialog's accepted/rejected signals into one answer.
class DialogAnswer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    void accept() { Q_EMIT answered(true); }
    void reject() { Q_EMIT answered(false); }
Q_SIGNALS:
    void answered(bool accepted);
};

} // namespace quillery::host
