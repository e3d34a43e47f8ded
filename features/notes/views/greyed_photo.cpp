// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/greyed_photo.h"

#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace quillery {

GreyedPhoto::GreyedPhoto(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void GreyedPhoto::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
    reload();
}

void GreyedPhoto::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        reload();
}

void GreyedPhoto::reload()
{
    const quint64 generation = ++m_generation;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size(qCeil(width() * ratio), qCeil(height() * ratio));
    if (m_path.isEmpty() || size.isEmpty()) {
        const bool was = isReady();
        m_image = QImage();
        if (was)
            Q_EMIT readyChanged();
        update();
        return;
    }
    load(m_path, size, generation);
}

QImage GreyedPhoto::greyCopy(const QString &path, const QSize &size)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QSize full = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        full.transpose();
    // Decoded no larger than it is shown: a phone photo is read at screen size.
    if (full.isValid() && !full.isEmpty()) {
        const QSize covering = full.scaled(size, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < full.width()) {
            QSize asked = covering;
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                asked.transpose();
            reader.setScaledSize(asked);
        }
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

QCoro::Task<> GreyedPhoto::load(QString path, QSize size, quint64 generation)
{
    QPointer<GreyedPhoto> self(this);
    auto making = QtConcurrent::run(&GreyedPhoto::greyCopy, path, size);
    QImage grey = co_await making;
    if (!self || generation != m_generation)
        co_return;
    const bool was = isReady();
    m_image = std::move(grey);
    if (was != isReady())
        Q_EMIT readyChanged();
    update();
}

void GreyedPhoto::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    // Cropped to the box, centred, as the photo itself fills it.
    const QSizeF box = size();
    const QSizeF shown = QSizeF(m_image.size()).scaled(box, Qt::KeepAspectRatioByExpanding);
    const QRectF target(
        (box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2, shown.width(), shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

} // namespace quillery
