// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/gradient_fill.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace quillery {

GradientFill::GradientFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GradientFill::setStartColor(const QColor &color)
{
    if (color == m_start)
        return;
    m_start = color;
    repaint();
}

void GradientFill::setEndColor(const QColor &color)
{
    if (color == m_end)
        return;
    m_end = color;
    repaint();
}

void GradientFill::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    repaint();
}

void GradientFill::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    repaint();
}

void GradientFill::repaint()
{
    update();
    Q_EMIT changed();
}

void GradientFill::paint(QPainter *painter)
{
    const QRectF area(0, 0, width(), height());
    if (area.isEmpty())
        return;
    QLinearGradient gradient(area.topLeft(), m_vertical ? area.bottomLeft() : area.topRight());
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    const qreal radius = std::min({m_radius, area.width() / 2, area.height() / 2});
    painter->drawRoundedRect(area, radius, radius);
}

} // namespace quillery
