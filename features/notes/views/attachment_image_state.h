// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace quillery {

// Loads a stored photo off the UI thread to learn whether it can be shown and
// its aspect ratio; the view sizes itself from that.
class APP_EXPORT AttachmentImageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY statusChanged)

public:
    enum Status { Loading, Ready, Missing, Error };
    Q_ENUM(Status)

    using QObject::QObject;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    Status status() const { return m_status; }
    qreal aspectRatio() const { return m_aspectRatio; }

    // The picture's box in the available width under the height limit (a
    // limit that is not a positive number means none), keeping its ratio.
    Q_INVOKABLE static QSizeF fittedSize(qreal availableWidth, qreal maxHeight, qreal aspectRatio);
    // The loading and status frames' height.
    Q_INVOKABLE static qreal placeholderHeight(qreal maxHeight, qreal windowHeight);

    struct Probe {
        Status status;
        qreal aspectRatio;
    };
    // Reads and decodes the file's header; runs on a worker thread.
    static Probe probe(const QString &path);

Q_SIGNALS:
    void pathChanged();
    void statusChanged();

private:
    QCoro::Task<> load(QString path, quint64 generation);

    QString m_path;
    Status m_status = Loading;
    qreal m_aspectRatio = 0;
    quint64 m_generation = 0;
    bool m_started = false;
};

} // namespace quillery
