// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/link_preview/cached_link_preview.h"
#include "platform/app_export.h"
#include "platform/link_preview_fetcher.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace quillery {

// Page data of links, kept on disk for a while so that a link is read from
// the web once, not on every showing or start. One small JSON file per link
// and its picture beside it, under a folder the user may delete at any time.
// Reads of the JSON happen where asked (a file of a few hundred bytes, only
// for the cards on screen); writing, expiry and trimming run on a thread of
// the cache's own, in the order asked.
class APP_EXPORT LinkPreviewCache : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    LinkPreviewCache(
        QString directory, qint64 maxAgeMs, qint64 limitBytes, Clock clock = {}, QObject *parent = nullptr);
    ~LinkPreviewCache() override;

    const QString &directory() const { return m_directory; }

    // The link's data when it was read less than the maximum age before `now`.
    std::optional<CachedLinkPreview> find(const QString &url, const QDateTime &now);
    // Keeps the data (and the picture, when not null) for later finds; the
    // files are written in the background.
    void store(const QString &url, const QDateTime &fetchedAt, const LinkPreviewPage &page, const QImage &image);
    // Drops what has expired and, when the folder holds more than the limit,
    // the oldest entries until it holds no more than nine tenths of it.
    void trim();
    // Waits for the background work asked so far; for tests and shutdown.
    void waitForWrites();

    // The file names of a link's entry (JSON and picture share the stem).
    static QString keyFor(const QString &url);

Q_SIGNALS:
    // A store's files are written; `imagePath` is empty when the link has no
    // picture or it could not be written.
    void stored(const QString &url, const QString &imagePath);
    // The background work finished a trim; `bytes` is what the folder holds now.
    void trimmed(qint64 bytes);

private:
    void forget(const QString &url);

    QString m_directory;
    Clock m_clock;
    qint64 m_maxAgeMs;
    qint64 m_limitBytes;
    // What the folder holds by the last trim plus the writes since.
    qint64 m_knownBytes = 0;
    bool m_trimPending = false;
    // Entries read or written in this run, so that a card shown again does
    // not read its file again.
    QHash<QString, CachedLinkPreview> m_known;
    QThreadPool m_writer;
};

} // namespace quillery
