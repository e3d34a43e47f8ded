// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// Declared inside a modal popup: while `active`, the CoveredContent of the
// window that `within` is shown in is covered. The popup that `within` is the
// content of is announced to a screen reader by `name` (its title), which a
// popup's QML cannot give it.
class APP_EXPORT ModalLayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem *within READ within WRITE setWithin NOTIFY withinChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    using QObject::QObject;
    ~ModalLayer() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);
    QQuickItem *within() const { return m_within; }
    void setWithin(QQuickItem *item);
    QString name() const { return m_name; }
    void setName(const QString &name);

    // How many modal layers are up in the window.
    static int layersIn(QQuickWindow *window);

Q_SIGNALS:
    void activeChanged();
    void withinChanged();
    void nameChanged();

private:
    void take(QQuickWindow *window);
    void release();
    void nameLayer();

    bool m_active = false;
    QPointer<QQuickItem> m_within;
    QString m_name;
    QPointer<QQuickWindow> m_heldIn;
};

} // namespace quillery
