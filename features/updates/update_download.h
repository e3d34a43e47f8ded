// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/updates/update_controller.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// The update dialog's download: a light tap, then the address in the
// browser when it is an http or https one. Yields whether it was opened.
class APP_EXPORT UpdateDownload : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE bool open(const QString &address);
};

} // namespace quillery
