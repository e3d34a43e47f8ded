// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// A stored photo drawn in shades of grey, filling its box as the photo
// itself does (cropped to it, upright by its EXIF orientation). It is a
// grey copy made off the UI thread at the size shown, so it looks the same
// under every renderer, the software one included, which draws no shader
// effects.
class APP_EXPORT GreyedPhoto : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // Whether the grey copy is made and drawn.
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    explicit GreyedPhoto(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    bool isReady() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

    // The grey copy of the file, scaled to cover `size` (device pixels).
    static QImage greyCopy(const QString &path, const QSize &size);

Q_SIGNALS:
    void pathChanged();
    void readyChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void reload();
    QCoro::Task<> load(QString path, QSize size, quint64 generation);

    QString m_path;
    QImage m_image;
    quint64 m_generation = 0;
};

} // namespace quillery
