// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// A rounded rectangle filled with a two-colour gradient, painted with
// smooth corners by every renderer: Qt Quick's software renderer draws a
// Rectangle's gradient with square-stepped corners.
class APP_EXPORT GradientFill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY changed)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    // From left to right, or from top to bottom when vertical.
    Q_PROPERTY(bool vertical READ isVertical WRITE setVertical NOTIFY changed)

public:
    explicit GradientFill(QQuickItem *parent = nullptr);

    QColor startColor() const { return m_start; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void repaint();

    QColor m_start;
    QColor m_end;
    qreal m_radius = 0;
    bool m_vertical = false;
};

} // namespace quillery
