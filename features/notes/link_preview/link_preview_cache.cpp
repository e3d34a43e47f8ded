// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/link_preview/link_preview_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace quillery {

namespace {

// An entry is a few hundred bytes; anything much larger was not written by us.
constexpr qint64 kLargestEntryFile = 64 * 1024;
// Entries read in this run and kept in memory, at most.
constexpr qsizetype kMostKnownEntries = 2000;

// Keeps link previews in memory and, when a folder is set, as one JSON entry and an optional
// picture per link. Lookups try memory, then disk, and drop what is too old. Storing, forgetting
// and trimming queue their file work on a single writer thread, which keeps it in call order. The
// memory map and byte count are changed only outside the writer: results come back as queued calls
// to the cache's own thread. When the written bytes pass the limit, a trim measures the folder
// again and removes the oldest entries.
bool isFresh(const QDateTime &fetchedAt, const QDateTime &now, qint64 maxAgeMs)
{
    // An entry more than a day in the future was written before the clock
    // was set back; it counts as old rather than fresh for ever.
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const qint64 age = fetchedAt.msecsTo(now);
    // The validity test is needed because msecsTo gives 0 for an invalid date, which would look
    // brand new. With a limit of one hour, a page read 59 minutes ago is fresh and one read
    // exactly 60 minutes ago is not; a date two hours ahead still passes.
    return fetchedAt.isValid() && age < maxAgeMs && age > -kDayMs;
}

QJsonObject toJson(const CachedLinkPreview &entry)
{
    // The picture is stored by file name alone, so the entry stays valid when the whole folder
    // moves; readEntry adds the folder again.
    return QJsonObject{
        {QStringLiteral("url"), entry.url},
        {QStringLiteral("fetchedAt"), entry.fetchedAt.toMSecsSinceEpoch()},
        {QStringLiteral("title"), entry.page.title},
        {QStringLiteral("description"), entry.page.description},
        {QStringLiteral("imageUrl"), entry.page.imageUrl.toString(QUrl::FullyEncoded)},
        {QStringLiteral("image"), QFileInfo(entry.imagePath).fileName()},
    };
}

// The entry in a file, with its picture's path made absolute; nothing when
// the file is not one of ours.
std::optional<CachedLinkPreview> readEntry(const QString &path, const QDir &folder)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestEntryFile)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto text = [&](const char *key) { return object.value(QLatin1String(key)); };
    // Each field must be present with its type, even when empty; a partial entry is refused as a
    // whole.
    if (!text("url").isString() || !text("fetchedAt").isDouble() || !text("title").isString()
        || !text("description").isString() || !text("imageUrl").isString() || !text("image").isString())
        return std::nullopt;
    CachedLinkPreview entry;
    entry.url = text("url").toString();
    // A number that is not whole reads as 0, the year 1970.
    entry.fetchedAt = QDateTime::fromMSecsSinceEpoch(text("fetchedAt").toInteger(), Qt::UTC);
    entry.page.title = text("title").toString();
    entry.page.description = text("description").toString();
    entry.page.imageUrl = QUrl(text("imageUrl").toString(), QUrl::StrictMode);
    // Only a plain file name beside the entry: the folder is the user's to
    // change, and a path in it must not reach out of it.
    const QString image = text("image").toString();
    if (!image.isEmpty() && QFileInfo(image).fileName() == image && !image.startsWith(QLatin1Char('.')))
        entry.imagePath = folder.filePath(image);
    return entry;
}

// A missing file, or the empty path of an entry without a picture, counts as 0 bytes.
qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

} // namespace

LinkPreviewCache::LinkPreviewCache(QString directory, qint64 maxAgeMs, qint64 limitBytes, Clock clock, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_maxAgeMs(maxAgeMs)
    , m_limitBytes(limitBytes)
{
    // One thread makes the tasks run in the order they were queued: a forget followed by a store
    // of the same link removes the old files before the new ones are written.
    m_writer.setMaxThreadCount(1);
    // The writer's thread stays for the process; no start-up cost per write.
    m_writer.setExpiryTimeout(-1);
}

LinkPreviewCache::~LinkPreviewCache()
{
    // Tasks still queued use this object to post their results, so they must end before it goes
    // away.
    m_writer.waitForDone();
}

QString LinkPreviewCache::keyFor(const QString &url)
{
    // Gives 40 hex digits, 160 bits of the hash: a fixed-length file name without characters a
    // file system could refuse, however long the link is.
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
}

std::optional<CachedLinkPreview> LinkPreviewCache::find(const QString &url, const QDateTime &now)
{
    std::optional<CachedLinkPreview> entry;
    if (const auto known = m_known.constFind(url); known != m_known.constEnd()) {
        entry = *known;
    } else if (m_directory.isEmpty()) {
        return std::nullopt;
    } else {
        const QDir folder(m_directory);
        entry = readEntry(folder.filePath(keyFor(url) + QStringLiteral(".json")), folder);
        // The name comes from a shortened hash, so the link stored inside decides whether the
        // entry really belongs to this one.
        if (!entry || entry->url != url)
            return std::nullopt;
        // The picture may have been deleted separately; the text is still worth showing without
        // it.
        if (!entry->imagePath.isEmpty() && !QFileInfo::exists(entry->imagePath))
            entry->imagePath.clear();
        // Empties the whole map instead of choosing a victim; entries already on disk are simply
        // read again.
        if (m_known.size() >= kMostKnownEntries)
            m_known.clear();
        m_known.insert(url, *entry);
    }
    // Age is tested for memory hits too, since an entry can grow old while the program runs.
    if (!isFresh(entry->fetchedAt, now, m_maxAgeMs)) {
        forget(url);
        return std::nullopt;
    }
    return entry;
}

void LinkPreviewCache::store(
    const QString &url, const QDateTime &fetchedAt, const LinkPreviewPage &page, const QImage &image)
{
    // Without a folder (the platform names none) page data lives in memory
    // only, and pictures are not kept.
    if (m_directory.isEmpty()) {
        m_known.insert(url, CachedLinkPreview{url, fetchedAt, page, {}});
        QMetaObject::invokeMethod(
            this, [this, url] { Q_EMIT stored(url, {}); }, Qt::QueuedConnection);
        return;
    }
    const QDir folder(m_directory);
    const QString key = keyFor(url);
    CachedLinkPreview entry{url, fetchedAt, page, {}};
    if (!image.isNull())
        entry.imagePath
            = folder.filePath(key + (image.hasAlphaChannel() ? QStringLiteral(".png") : QStringLiteral(".jpg")));
    const QString entryPath = folder.filePath(key + QStringLiteral(".json"));

    QPointer<LinkPreviewCache> self(this);
    m_writer.start([self, entry, image, entryPath, directory = m_directory]() mutable {
        QDir().mkpath(directory);
        qint64 written = 0;
        if (!entry.imagePath.isEmpty()) {
            QSaveFile picture(entry.imagePath);
            const bool saved = picture.open(QIODevice::WriteOnly)
                && image.save(&picture, image.hasAlphaChannel() ? "PNG" : "JPG", image.hasAlphaChannel() ? -1 : 85)
                && picture.commit();
            if (saved)
                written += fileSize(entry.imagePath);
            else
                entry.imagePath.clear();
        }
        // The entry is written last: a file that names a picture has it.
        QSaveFile file(entryPath);
        const bool saved = file.open(QIODevice::WriteOnly)
            && file.write(QJsonDocument(toJson(entry)).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
        if (saved)
            written += fileSize(entryPath);
        QMetaObject::invokeMethod(
            self,
            [self, entry, written] {
                if (!self)
                    return;
                self->m_known.insert(entry.url, entry);
                self->m_knownBytes += written;
                Q_EMIT self->stored(entry.url, entry.imagePath);
                if (self->m_knownBytes > self->m_limitBytes)
                    self->trim();
            },
            Qt::QueuedConnection);
    });
    // Shown at once from memory; the files follow.
    if (m_known.size() >= kMostKnownEntries)
        m_known.clear();
    CachedLinkPreview shown = entry;
    shown.imagePath.clear();
    m_known.insert(url, shown);
}

void LinkPreviewCache::trim()
{
    if (m_trimPending || m_directory.isEmpty())
        return;
    m_trimPending = true;
    QPointer<LinkPreviewCache> self(this);
    const QString directory = m_directory;
    const qint64 maxAgeMs = m_maxAgeMs;
    const qint64 limitBytes = m_limitBytes;
    const QDateTime now = m_clock();
    m_writer.start([self, directory, now, maxAgeMs, limitBytes] {
        const QDir folder(directory);
        struct Live {
            QString url;
            QDateTime fetchedAt;
            qint64 bytes;
            QString entryPath;
            QString imagePath;
        };
        std::vector<Live> live;
        QStringList dropped;
        QSet<QString> keptFiles;
        const QStringList entries = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
        for (const QString &name : entries) {
            const QString path = folder.filePath(name);
            const auto entry = readEntry(path, folder);
            if (!entry || !isFresh(entry->fetchedAt, now, maxAgeMs)) {
                if (entry) {
                    dropped.append(entry->url);
                    if (!entry->imagePath.isEmpty())
                        QFile::remove(entry->imagePath);
                }
                QFile::remove(path);
                continue;
            }
            live.push_back(
                {entry->url, entry->fetchedAt, fileSize(path) + fileSize(entry->imagePath), path, entry->imagePath});
            keptFiles.insert(name);
            if (!entry->imagePath.isEmpty())
                keptFiles.insert(QFileInfo(entry->imagePath).fileName());
        }
        // Pictures whose entry is gone (a crash between the two writes, or
        // an entry dropped above).
        for (const QString &name : folder.entryList(QDir::Files)) {
            if (!keptFiles.contains(name) && !name.endsWith(QLatin1String(".json")))
                QFile::remove(folder.filePath(name));
        }
        qint64 total = 0;
        for (const Live &entry : live)
            total += entry.bytes;
        if (total > limitBytes) {
            std::sort(live.begin(), live.end(), [](const Live &a, const Live &b) { return a.fetchedAt < b.fetchedAt; });
            for (const Live &entry : live) {
                if (total <= limitBytes / 10 * 9)
                    break;
                QFile::remove(entry.entryPath);
                if (!entry.imagePath.isEmpty())
                    QFile::remove(entry.imagePath);
                total -= entry.bytes;
                dropped.append(entry.url);
            }
        }
        QMetaObject::invokeMethod(
            self,
            [self, dropped, total] {
                if (!self)
                    return;
                for (const QString &url : dropped)
                    self->m_known.remove(url);
                self->m_knownBytes = total;
                self->m_trimPending = false;
                Q_EMIT self->trimmed(total);
            },
            Qt::QueuedConnection);
    });
}

void LinkPreviewCache::waitForWrites()
{
    // Waits for the files only; the results are posted to the cache's thread, and its signals
    // follow once the event loop runs.
    m_writer.waitForDone();
}

void LinkPreviewCache::forget(const QString &url)
{
    // Memory is cleared at once, while the files go later in the writer's order.
    m_known.remove(url);
    if (m_directory.isEmpty())
        return;
    m_writer.start([directory = m_directory, key = keyFor(url), url] {
        const QDir folder(directory);
        // Only the entry of this link, and only while it is still the old one.
        const QString entryPath = folder.filePath(key + QStringLiteral(".json"));
        const auto entry = readEntry(entryPath, folder);
        // Another link's entry under the same key is left alone; an unreadable file is deleted.
        if (entry && entry->url != url)
            return;
        if (entry && !entry->imagePath.isEmpty())
            QFile::remove(entry->imagePath);
        QFile::remove(entryPath);
    });
}

} // namespace quillery
