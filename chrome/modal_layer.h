// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// Declared inside a modal popup: while `active`, the CoveredContent of the
// window that `within` is shown in is covered.
class APP_EXPORT ModalLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem *within READ within WRITE setWithin NOTIFY withinChanged)

public:
    using QObject::QObject;
    ~ModalLayer() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);
    QQuickItem *within() const { return m_within; }
    void setWithin(QQuickItem *item);

    // How many modal layers are up in the window.
    static int layersIn(QQuickWindow *window);

Q_SIGNALS:
    void activeChanged();
    void withinChanged();

private:
    void take(QQuickWindow *window);
    void release();

    bool m_active = false;
    QPointer<QQuickItem> m_within;
    QPointer<QQuickWindow> m_heldIn;
};

} // namespace quillery
