// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/link_preview/link_preview_service.h"

#include "chrome/engine_objects.h"
#include "platform/directories.h"
#include "platform/preferences.h"
#include "platform/platform_services.h"
#include "platform/url_opener.h"

#include <QDir>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace quillery {

namespace {

bool isWebAddress(const QString &url)
{
    // Parsed in the same tolerant mode as the fetch in run, so the address checked is the address
    // read.
    return UrlOpener::isOpenable(QUrl(url, QUrl::TolerantMode));
}

} // namespace

LinkPreviewEntry::LinkPreviewEntry(QString url, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
{
}

LinkPreviewService::LinkPreviewService(LinkPreviewFetcher *fetcher, Preferences *preferences,
    const QString &cacheDirectory, Options options, Clock clock, QObject *parent)
    : QObject(parent)
    , m_fetcher(fetcher)
    , m_preferences(preferences)
    , m_options(options)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_enabled(preferences && preferences->getBool(QString::fromLatin1(enabledKey)).value_or(true))
    , m_cache(std::make_unique<LinkPreviewCache>(cacheDirectory, options.maxAgeMs, options.cacheLimitBytes, m_clock))
{
    connect(m_cache.get(), &LinkPreviewCache::stored, this, &LinkPreviewService::imageStored);
    // What expired while the app was closed goes now, in the background.
    m_cache->trim();
}

LinkPreviewService::~LinkPreviewService() = default;

std::unique_ptr<LinkPreviewService> LinkPreviewService::over(const PlatformServices &platform)
{
    QString cacheDirectory;
    try {
        if (platform.directories)
            cacheDirectory = QDir(platform.directories->cacheDirectory()).filePath(QStringLiteral("link-previews"));
    } catch (const DirectoryError &) {
        // Previews still show; their data is read again on the next start.
    }
    return std::make_unique<LinkPreviewService>(
        platform.linkPreviews.get(), platform.preferences.get(), cacheDirectory);
}

QDateTime LinkPreviewService::now() const
{
    return m_clock();
}

void LinkPreviewService::setEnabled(bool enabled)
{
    if (enabled == m_enabled || !m_preferences)
        return;
    // If this throws, m_enabled, the queue and the listeners stay as they were.
    m_preferences->setBool(QString::fromLatin1(enabledKey), enabled);
    m_enabled = enabled;
    if (!enabled) {
        // Waiting reads never start; the cards go with the switch.
        for (const auto &entry : std::as_const(m_queue)) {
            if (entry)
                entry->m_queued = false;
        }
        // Reads already running are not stopped; run looks at m_enabled again before it asks for a
        // picture.
        m_queue.clear();
    }
    // Comes last because the cards' handlers read enabled() and may call unwatch and watch from
    // here.
    Q_EMIT enabledChanged();
}

LinkPreviewEntry *LinkPreviewService::watch(const QString &url, bool withPicture)
{
    if (!m_enabled)
        return nullptr;
    LinkPreviewEntry *entry = m_entries.value(url);
    if (!entry) {
        entry = new LinkPreviewEntry(url, this);
        m_entries.insert(url, entry);
        resolve(entry);
    } else if (entry->m_status == LinkPreviewEntry::Status::Failed && !entry->m_running && !entry->m_queued
        && isWebAddress(url)) {
        // A later showing of a link that failed tries again once its wait is over.
        const auto failure = m_failures.constFind(url);
        if (failure == m_failures.constEnd() || failure->retryAt <= now()) {
            entry->m_status = LinkPreviewEntry::Status::Loading;
            enqueue(entry);
            Q_EMIT entry->changed();
        }
    }
    ++entry->m_watchers;
    if (withPicture) {
        ++entry->m_pictureWatchers;
        if (entry->m_pictureUnread && !entry->m_running)
            readPicture(entry);
    }
    return entry;
}

void LinkPreviewService::unwatch(LinkPreviewEntry *entry, bool withPicture)
{
    if (!entry || entry->parent() != this)
        return;
    // The flag must be the one given to watch, or the count no longer matches the cards that draw
    // pictures.
    if (withPicture)
        --entry->m_pictureWatchers;
    if (--entry->m_watchers > 0)
        return;
    if (entry->m_running)
        return; // its read finishes into the cache, then it goes
    if (entry->m_queued) {
        entry->m_queued = false;
        m_queue.removeOne(entry);
    }
    // A page still waiting for its picture is in no cache, so it is lost here and a later watch
    // reads it again.
    m_entries.remove(entry->m_url);
    // Deletion is deferred because this call can come from a handler of the entry's own signal.
    entry->deleteLater();
}

void LinkPreviewService::resolve(LinkPreviewEntry *entry)
{
    const QString &url = entry->m_url;
    if (!isWebAddress(url)) {
        entry->m_status = LinkPreviewEntry::Status::Failed;
        return;
    }
    if (const auto cached = m_cache->find(url, now())) {
        entry->m_status = LinkPreviewEntry::Status::Ready;
        entry->m_page = cached->page;
        entry->m_imagePath = cached->imagePath;
        entry->m_imageStatus
            = cached->imagePath.isEmpty() ? LinkPreviewEntry::ImageStatus::None : LinkPreviewEntry::ImageStatus::Ready;
        return;
    }
    if (const auto failure = m_failures.constFind(url); failure != m_failures.constEnd() && failure->retryAt > now()) {
        entry->m_status = LinkPreviewEntry::Status::Failed;
        return;
    }
    entry->m_status = LinkPreviewEntry::Status::Loading;
    enqueue(entry);
}

void LinkPreviewService::enqueue(LinkPreviewEntry *entry)
{
    entry->m_queued = true;
    m_queue.append(entry);
    schedulePump();
}

// Reads start on the next turn of the event loop, so that cards made and
// dropped in one pass (a fast scroll) never start one.
void LinkPreviewService::schedulePump()
{
    if (std::exchange(m_pumpScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before pump, so that a read ending inside it can book another turn.
        m_pumpScheduled = false;
        pump();
    });
}

void LinkPreviewService::pump()
{
    // With a limit of 4 and A to F queued in that order, F, E, D and C start; B follows when one
    // of them finishes and finishRun books the next pump.
    while (m_enabled && m_running < m_options.maxConcurrentFetches && !m_queue.isEmpty()) {
        QPointer<LinkPreviewEntry> entry = m_queue.takeLast();
        if (!entry)
            continue;
        entry->m_queued = false;
        if (entry->m_watchers == 0)
            continue;
        // The coroutine starts at once and raises m_running before its first wait, so the loop
        // condition already counts it. Dropping the returned task does not stop it.
        run(entry);
    }
}

QCoro::Task<> LinkPreviewService::run(LinkPreviewEntry *entry)
{
    // The service can be destroyed while a read is awaited, taking its entries along. Both are
    // therefore held weakly and the address is copied; no member may be touched after a wait
    // before these pointers are checked.
    QPointer<LinkPreviewService> self(this);
    QPointer<LinkPreviewEntry> guard(entry);
    const QString url = entry->m_url;
    entry->m_running = true;
    ++m_running;

    std::optional<LinkPreviewPage> page;
    if (m_fetcher) {
        try {
            // Read as browsers read what people write: characters a URL may
            // not hold as they stand ("|", "{", "^", a stray "%") go percent-encoded.
            auto reading = m_fetcher->fetchPage(QUrl(url, QUrl::TolerantMode));
            page = co_await reading;
        } catch (const std::exception &) {
            // Shown as the failure view; tried again on a later showing.
        }
    }
    if (!self || !guard)
        co_return;
    // Taken when the page arrives, so a slow picture does not make the page count as younger than
    // it is.
    const QDateTime fetchedAt = now();
    if (!page) {
        recordFailure(url);
        entry->m_status = LinkPreviewEntry::Status::Failed;
        Q_EMIT entry->changed();
        finishRun(entry);
        co_return;
    }

    // The next failure starts again from the first delay.
    m_failures.remove(url);
    entry->m_status = LinkPreviewEntry::Status::Ready;
    entry->m_page = *page;
    if (!page->imageUrl.isEmpty() && entry->m_pictureWatchers == 0) {
        // Only cards without a picture watch (the composer's): the picture
        // is read when a card that draws it comes, and the page is kept in
        // memory till then, not in the cache without its picture.
        entry->m_pictureUnread = true;
        entry->m_imageStatus = LinkPreviewEntry::ImageStatus::None;
        Q_EMIT entry->changed();
        finishRun(entry);
        co_return;
    }
    // Previews may have been switched off during the wait; the page is then stored without its
    // picture.
    const bool wantsImage = !page->imageUrl.isEmpty() && m_enabled;
    entry->m_imageStatus = wantsImage ? LinkPreviewEntry::ImageStatus::Loading : LinkPreviewEntry::ImageStatus::None;
    Q_EMIT entry->changed();

    QImage image;
    if (wantsImage) {
        try {
            auto loading = m_fetcher->fetchImage(page->imageUrl, m_options.imageSize);
            image = co_await loading;
        } catch (const std::exception &) {
            // The card shows the broken-picture sign.
        }
        if (!self || !guard)
            co_return;
    }
    // A picture that arrived stays in the Loading state here; imageStored makes it Ready once its
    // file has a path.
    m_cache->store(url, fetchedAt, *page, image);
    if (image.isNull() && entry->m_imageStatus != LinkPreviewEntry::ImageStatus::None) {
        entry->m_imageStatus = LinkPreviewEntry::ImageStatus::None;
        Q_EMIT entry->changed();
    }
    finishRun(entry);
}

// Reads the picture of a page that was first read for cards without one. It starts at once, past
// the queue, so m_running may rise above the limit; the pump then starts nothing until it has
// fallen below again.
QCoro::Task<> LinkPreviewService::readPicture(LinkPreviewEntry *entry)
{
    QPointer<LinkPreviewService> self(this);
    QPointer<LinkPreviewEntry> guard(entry);
    const QString url = entry->m_url;
    const LinkPreviewPage page = entry->m_page;
    const QDateTime fetchedAt = now();
    // Cleared before the signal below, so that another watch does not start a second read of the
    // same picture.
    entry->m_pictureUnread = false;
    entry->m_running = true;
    ++m_running;
    entry->m_imageStatus = LinkPreviewEntry::ImageStatus::Loading;
    Q_EMIT entry->changed();
    QImage image;
    if (m_fetcher && m_enabled) {
        try {
            auto loading = m_fetcher->fetchImage(page.imageUrl, m_options.imageSize);
            image = co_await loading;
        } catch (const std::exception &) {
            // The card shows the broken-picture sign.
        }
    }
    if (!self || !guard)
        co_return;
    // Stored even when the picture failed, as the page was held only in memory until now.
    m_cache->store(url, fetchedAt, page, image);
    if (image.isNull()) {
        entry->m_imageStatus = LinkPreviewEntry::ImageStatus::None;
        Q_EMIT entry->changed();
    }
    finishRun(entry);
}

void LinkPreviewService::finishRun(LinkPreviewEntry *entry)
{
    entry->m_running = false;
    --m_running;
    // The last watcher left during the read, and unwatch kept the entry for this moment.
    if (entry->m_watchers == 0) {
        m_entries.remove(entry->m_url);
        entry->deleteLater();
    }
    schedulePump();
}

// The wait runs 30, 60, 120, 240 and 480 seconds with the default options, then stays at 900,
// since 960 is over the longest delay. No timer ends it: only a later watch finds that retryAt has
// passed.
void LinkPreviewService::recordFailure(const QString &url)
{
    Failure &failure = m_failures[url];
    failure.delayMs = failure.delayMs == 0 ? m_options.firstRetryDelayMs
                                           : std::min(failure.delayMs * 2, m_options.longestRetryDelayMs);
    failure.retryAt = now().addMSecs(failure.delayMs);
}

void LinkPreviewService::imageStored(const QString &url, const QString &imagePath)
{
    LinkPreviewEntry *entry = m_entries.value(url);
    if (!entry || entry->m_status != LinkPreviewEntry::Status::Ready)
        return;
    entry->m_imagePath = imagePath;
    entry->m_imageStatus
        = imagePath.isEmpty() ? LinkPreviewEntry::ImageStatus::None : LinkPreviewEntry::ImageStatus::Ready;
    Q_EMIT entry->changed();
}

LinkPreviewService *LinkPreviewService::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    if (auto *given = givenToEngine<LinkPreviewService>(qmlEngine)) {
        QJSEngine::setObjectOwnership(given, QJSEngine::CppOwnership);
        return given;
    }
    // Screens shown without the application around them (tests, tools) show
    // no previews.
    return new LinkPreviewService(nullptr, nullptr, {}, {}, {}, qmlEngine);
}

} // namespace quillery
