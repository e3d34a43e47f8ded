// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/link_preview/link_preview_cache.h"
#include "features/notes/link_preview/link_preview_entry.h"
#include "features/notes/link_preview/link_preview_options.h"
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

struct PlatformServices;
class Preferences;

// Reads link previews for the cards on screen: one read per link however many
// cards show it, a few at a time, newest card first, from the cache while its
// entry is fresh. A failed read is tried again on a later showing, after a
// wait that doubles with each failure. With the "linkPreviews.enabled"
// preference off, nothing is read, from the web or the cache.
class APP_EXPORT LinkPreviewService : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LinkPreviews)
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    static constexpr const char *enabledKey = "linkPreviews.enabled";

    using Options = LinkPreviewOptions;
    using Clock = std::function<QDateTime()>;

    // `fetcher` and `preferences` may be null: previews are then off (no
    // preferences) or every read fails (no fetcher). An empty
    // `cacheDirectory` keeps page data in memory only.
    LinkPreviewService(LinkPreviewFetcher *fetcher, Preferences *preferences, const QString &cacheDirectory,
        Options options = {}, Clock clock = {}, QObject *parent = nullptr);
    ~LinkPreviewService() override;

    // The service over this run's platform services, its cache in the cache
    // folder's "link-previews".
    static std::unique_ptr<LinkPreviewService> over(const PlatformServices &platform);

    bool enabled() const { return m_enabled; }
    // Writes the preference first (PreferencesError when it cannot), then
    // notifies; previews come and go on every open screen at once.
    void setEnabled(bool enabled);

    // The link's shared entry, its read queued when needed; null while
    // previews are off. Every watch is ended by one unwatch.
    // `withPicture` is false for a card that draws no picture: the page's
    // picture is then not read until a card that draws it watches.
    LinkPreviewEntry *watch(const QString &url, bool withPicture = true);
    void unwatch(LinkPreviewEntry *entry, bool withPicture = true);

    int runningFetches() const { return m_running; }
    qsizetype queuedFetches() const { return m_queue.size(); }
    LinkPreviewCache &cache() { return *m_cache; }

    // The service the composition root gave the engine (giveToEngine), or
    // one that shows no previews.
    static LinkPreviewService *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    void enabledChanged();

private:
    struct Failure {
        QDateTime retryAt;
        qint64 delayMs = 0;
    };

    QDateTime now() const;
    void resolve(LinkPreviewEntry *entry);
    void enqueue(LinkPreviewEntry *entry);
    void schedulePump();
    void pump();
    QCoro::Task<> run(LinkPreviewEntry *entry);
    QCoro::Task<> readPicture(LinkPreviewEntry *entry);
    void finishRun(LinkPreviewEntry *entry);
    void recordFailure(const QString &url);
    void imageStored(const QString &url, const QString &imagePath);

    LinkPreviewFetcher *m_fetcher;
    Preferences *m_preferences;
    Options m_options;
    Clock m_clock;
    bool m_enabled;
    std::unique_ptr<LinkPreviewCache> m_cache;
    QHash<QString, LinkPreviewEntry *> m_entries;
    // Newest last; reads start from the end.
    QList<QPointer<LinkPreviewEntry>> m_queue;
    QHash<QString, Failure> m_failures;
    int m_running = 0;
    bool m_pumpScheduled = false;
};

} // namespace quillery
