// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// Loads a stored photo off the UI thread to learn whether it can be shown and
// its aspect ratio; the view sizes itself from that. What a file's header
// said is kept for the process (for a bounded number of files): a bubble
// made again for a photo seen before, or for one whose rows the list read
// ahead (`readAhead`), has its final height the moment it is made, so the
// notes around it never move when it is laid out.
class APP_EXPORT AttachmentImageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pathChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY statusChanged)
    // The file holds the picture on its side, turned upright by its EXIF
    // orientation: sizes asked of the decoder are turned too.
    Q_PROPERTY(bool sideways READ isSideways NOTIFY statusChanged)

public:
    enum Status { Loading, Ready, Missing, Error };
    Q_ENUM(Status)

    using QObject::QObject;

    QString path() const { return m_path; }
    // The file as a URL: a path with "#" or "%" in it stays one file.
    QUrl source() const { return m_path.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_path); }
    void setPath(const QString &path);
    Status status() const { return m_status; }
    qreal aspectRatio() const { return m_aspectRatio; }
    bool isSideways() const { return m_sideways; }

    // The picture's box in the available width under the height limit (a
    // limit that is not a positive number means none), keeping its ratio.
    // Without a width yet, the window's width less its margins stands in.
    Q_INVOKABLE static QSizeF fittedSize(
        qreal availableWidth, qreal maxHeight, qreal aspectRatio, qreal windowWidth = 0);
    // The loading and status frames' height.
    Q_INVOKABLE static qreal placeholderHeight(qreal maxHeight, qreal windowHeight);

    struct Probe {
        Status status;
        qreal aspectRatio;
        bool sideways = false;
    };
    // Reads the picture's header only (its size), and not its pixels; runs on
    // a worker thread. A picture that can be shown is remembered.
    static Probe probe(const QString &path);
    // What was learnt of the file before, if anything.
    static std::optional<Probe> known(const QString &path);
    // Learns the shapes of these files on a worker thread, those not known yet.
    static void readAhead(const QStringList &paths);

Q_SIGNALS:
    void pathChanged();
    void statusChanged();

private:
    QCoro::Task<> load(QString path, quint64 generation);

    QString m_path;
    Status m_status = Loading;
    qreal m_aspectRatio = 0;
    bool m_sideways = false;
    quint64 m_generation = 0;
    bool m_started = false;
};

} // namespace quillery
