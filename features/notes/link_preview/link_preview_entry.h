// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/link_preview/link_preview_cache.h"
#include "platform/app_export.h"
#include "platform/link_preview_fetcher.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
class QQmlEngine;
class QJSEngine;

namespace quillery {

// One link's preview, shared by every card that shows the link.
class APP_EXPORT LinkPreviewEntry : public QObject {
    Q_OBJECT

public:
    enum class Status {
        // Waiting for its turn, or being read.
        Loading,
        // The page was read (its title and description may still be empty).
        Ready,
        // The address is not a web address, or the page could not be read.
        Failed,
    };
    enum class ImageStatus { None, Loading, Ready };

    const QString &url() const { return m_url; }
    Status status() const { return m_status; }
    const LinkPreviewPage &page() const { return m_page; }
    ImageStatus imageStatus() const { return m_imageStatus; }
    // The stored picture, once ImageStatus is Ready.
    const QString &imagePath() const { return m_imagePath; }

Q_SIGNALS:
    void changed();

private:
    friend class LinkPreviewService;
    explicit LinkPreviewEntry(QString url, QObject *parent);

    QString m_url;
    Status m_status = Status::Loading;
    LinkPreviewPage m_page;
    ImageStatus m_imageStatus = ImageStatus::None;
    QString m_imagePath;
    int m_watchers = 0;
    // Watchers that draw the picture; the composer's compact card does not.
    int m_pictureWatchers = 0;
    // The page names a picture that has not been read yet: no card that
    // draws it has watched so far.
    bool m_pictureUnread = false;
    bool m_running = false;
    bool m_queued = false;
};

} // namespace quillery
