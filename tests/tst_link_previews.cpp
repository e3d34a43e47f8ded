// SPDX-License-Identifier: GPL-3.0-or-later
// Link previews above the fetcher: shared reads, their limits and cache, the
// switch that turns them off, what a card shows, and the cards as the notes
// page and the composer draw them.
#include "data/local/app_database.h"
#include "features/notes/link_preview/link_preview_cache.h"
#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "features/notes/link_preview/note_link_preview_state.h"
#include "features/notes/notes_page_state.h"
#include "features/onboarding/onboarding_controller.h"
#include "platform/url_opener.h"
#include "runner/services/qt_link_preview_fetcher.h"
#include "tests/support/fake_link_preview_fetcher.h"
#include "tests/support/fixed_services.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"
#include "tests/support/web_server.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Typed as qint64 so that multiples such as 7 * kDayMs are computed in 64 bits. One day is
// 86,400,000 ms, so an int would overflow from 25 days on.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// An image of random pixels, which PNG and JPEG can hardly compress. The cache limit test relies
// on this: a plain colour would shrink to a few hundred bytes and never fill the folder. The
// content differs from run to run, so tests may compare its size but not its pixels.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y) {
        // The QImage constructor leaves the pixels unset, so the loops write every one. Going
        // through scanLine for each row respects the row stride, and the OR with 0xFF000000 fills
        // the top byte that Format_RGB32 expects to be 0xFF.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random->generate() | 0xFF000000u;
    }
    return image;
}

// Adds up the files directly in the folder. Without the Subdirectories flag the iterator doesn't
// descend, and a folder that doesn't exist gives 0.
qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    QDirIterator files(path, QDir::Files);
    while (files.hasNext())
        total += QFileInfo(files.next()).size();
    return total;
}

// Encodes noise as PNG in memory, for serving over HTTP or writing to disk. The buffer writes into
// bytes through a pointer, so bytes is declared first and outlives it.
QByteArray pngOf(QSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise(size).save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestLinkPreviews : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    MemoryPreferences *m_preferences = nullptr;
    std::shared_ptr<RecordingUrlOpener> m_opener;
    FakeLinkPreviewFetcher m_fake;
    // The time the service believes it is. Tests move it by hand to reach expiry and retry times
    // without waiting.
    QDateTime m_now;
    std::unique_ptr<LinkPreviewService> m_service;

    QString cacheFolder() const { return m_app->path(QStringLiteral("cache/link-previews")); }
    std::unique_ptr<LinkPreviewService> makeService(LinkPreviewFetcher *fetcher, LinkPreviewOptions options = {})
    {
        return std::make_unique<LinkPreviewService>(
            fetcher, m_preferences, cacheFolder(), options, [this] { return m_now; });
    }
    // Lets the reads that were asked for start.
    void settle() { QCoreApplication::processEvents(); }

    // --- the notes page in the application's frame ---
    AppDatabase *m_db = nullptr;
    std::unique_ptr<OnboardingController> m_controller;
    QmlScreen m_screen;

    bool showNotesPage()
    {
        m_preferences->values.insert(QStringLiteral("experience.onboarding.completed"), true);
        m_controller = std::make_unique<OnboardingController>(*m_preferences, m_app->services().toasts());
        m_screen.give(&m_app->services());
        if (m_service)
            m_screen.give(m_service.get());
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")),
                {{"database", QVariant::fromValue(m_db)}, {"controller", QVariant::fromValue(m_controller.get())}},
                QSize(900, 640), kAppFrameQml)) {
            qWarning() << m_screen.error();
            return false;
        }
        return waitUntil([&] {
            auto *gate = qvariant_cast<QQuickItem *>(m_screen.root()->property("gate"));
            auto *page
                = gate ? qobject_cast<QQuickItem *>(gate->property("currentScreen").value<QObject *>()) : nullptr;
            auto *state = page ? page->property("pageState").value<NotesPageState *>() : nullptr;
            return state && state->loaded();
        });
    }
    QList<QQuickItem *> previews() const
    {
        // Delegates and loaded items hang below their parents in the item
        // tree, not always in the object tree.
        QList<QQuickItem *> shown;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName() == QLatin1String("linkPreview"))
                    shown.append(child);
                walk(child);
            }
        };
        walk(m_screen.window()->contentItem());
        return shown;
    }
    static NoteLinkPreviewState *stateOf(QQuickItem *preview)
    {
        return preview->property("previewState").value<NoteLinkPreviewState *>();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_preferences = m_app->preferences.get();
        m_opener = std::make_shared<RecordingUrlOpener>();
        m_app->platform().urls = m_opener;
        m_fake.pages.clear();
        m_fake.images.clear();
        m_fake.pageRequests.clear();
        m_fake.imageRequests.clear();
        m_fake.holding = false;
        m_now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    }

    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
        m_db = nullptr;
        // Reads held by a failed test end before the service goes.
        m_fake.holding = false;
        m_fake.release();
        m_service.reset();
        m_preferences = nullptr;
        m_app.reset();
    }

    void cardsOfOneLinkShareOneRead()
    {
        m_fake.pages.insert(QStringLiteral("https://example.com/a"), {QStringLiteral("A"), {}, {}});
        m_service = makeService(&m_fake);
        LinkPreviewEntry *first = m_service->watch(QStringLiteral("https://example.com/a"));
        LinkPreviewEntry *second = m_service->watch(QStringLiteral("https://example.com/a"));
        // Both calls come before any read has started, so sharing must be keyed on the link and
        // cannot depend on a finished page.
        QCOMPARE(first, second);
        QVERIFY(waitUntil([&] { return first->status() == LinkPreviewEntry::Status::Ready; }));
        LinkPreviewEntry *third = m_service->watch(QStringLiteral("https://example.com/a"));
        QCOMPARE(third->page().title, QStringLiteral("A"));
        // Gives a wrongly queued second read the chance to start; without this pass the count
        // below could hold simply because it was checked too early.
        settle();
        QCOMPARE(m_fake.pageRequests, QList<QString>{QStringLiteral("https://example.com/a")});
        // Each watch needs its own unwatch, even where several return the same entry: three calls
        // here for one pointer.
        for (auto *entry : {first, second, third})
            m_service->unwatch(entry);
    }

    // Characters that a URL may not hold as they stand, but browsers accept
    // and encode, are sent percent-encoded: the page is read, not refused.
    void linksAsPeopleWriteThemAreRead()
    {
        TestWebServer web;
        QUrl page = web.url(QStringLiteral("/a"));
        web.serveHtml(QStringLiteral("/a|b{c}^d`e%zz"), "<html><head><title>Odd address</title></head></html>");
        host::QtLinkPreviewFetcher fetcher;
        m_service = makeService(&fetcher);
        const QString link = page.toString().replace(QStringLiteral("/a"), QStringLiteral("/a|b{c}^d`e%zz"));
        const auto found
            = LinkPreviewParser::extractFirstLink(QStringLiteral("look at ") + link + QStringLiteral("\u00A0please"));
        QCOMPARE(found.value_or(QString()), link);
        LinkPreviewEntry *entry = m_service->watch(link);
        QVERIFY(waitUntil([&] { return entry->status() != LinkPreviewEntry::Status::Loading; }, 10000));
        QCOMPARE(entry->page().title, QStringLiteral("Odd address"));
        QCOMPARE(web.requests.size(), 1);
        m_service->unwatch(entry);
    }

    void atMostFourReadsRunNewestCardFirst()
    {
        m_fake.holding = true;
        m_service = makeService(&m_fake);
        QList<LinkPreviewEntry *> entries;
        for (int i = 0; i < 7; ++i)
            entries.append(m_service->watch(QStringLiteral("https://example.com/%1").arg(i)));
        // Made and dropped in the same pass, as in a fast scroll: never read.
        m_service->unwatch(entries.takeAt(1));
        settle();
        QCOMPARE(m_fake.pageRequests,
            (QList<QString>{
                "https://example.com/6", "https://example.com/5", "https://example.com/4", "https://example.com/3"}));
        QCOMPARE(m_service->runningFetches(), 4);

        // A card that scrolls away while it waits for its turn drops it.
        m_service->unwatch(entries.takeAt(1)); // example.com/2
        m_fake.release();
        QVERIFY(waitUntil([&] { return m_fake.pageRequests.size() == 5; }));
        QCOMPARE(m_fake.pageRequests.last(), QStringLiteral("https://example.com/0"));
        m_fake.holding = false;
        m_fake.release();
        QVERIFY(waitUntil([&] { return m_service->runningFetches() == 0; }));
        settle();
        QCOMPARE(m_fake.pageRequests.size(), 5);
        for (auto *entry : entries)
            m_service->unwatch(entry);
    }

    void aPooledCardLetsGoOfItsLinkButKeepsItsLook()
    {
        m_fake.pages.insert(QStringLiteral("https://example.com/a"), {QStringLiteral("A"), {}, {}});
        m_fake.pages.insert(QStringLiteral("https://example.com/b"), {QStringLiteral("B"), {}, {}});
        m_service = makeService(&m_fake);
        NoteLinkPreviewState card;
        card.setPreviews(m_service.get());
        card.setUrl(QStringLiteral("https://example.com/a"));
        card.componentComplete();
        QVERIFY(waitUntil([&] { return card.status() == NoteLinkPreviewState::Status::Card; }));

        // Pooled and given the next note's link before its turn came: the
        // link is never read, and the card still shows what it showed.
        card.setActive(false);
        card.setUrl(QStringLiteral("https://example.com/b"));
        settle();
        QCOMPARE(card.title(), QStringLiteral("A"));
        QCOMPARE(m_fake.pageRequests, QList<QString>{QStringLiteral("https://example.com/a")});
        // Reused: it shows its new link.
        card.setActive(true);
        QVERIFY(waitUntil([&] { return card.title() == QStringLiteral("B"); }));
    }

    void pageDataIsReusedForSevenDaysAcrossRestarts()
    {
        const QString link = QStringLiteral("https://example.com/article");
        m_fake.pages.insert(link,
            {QStringLiteral("Title"), QStringLiteral("Words"), QUrl(QStringLiteral("https://example.com/hero.png"))});
        m_fake.images.insert(QStringLiteral("https://example.com/hero.png"), noise({2400, 600}));
        const QDateTime fetchedAt = m_now;
        {
            m_service = makeService(&m_fake);
            LinkPreviewEntry *entry = m_service->watch(link);
            QVERIFY(waitUntil([&] { return entry->imageStatus() == LinkPreviewEntry::ImageStatus::Ready; }));
            // Kept no larger than a card draws it.
            QCOMPARE(QImage(entry->imagePath()).size(), QSize(1200, 300));
            QVERIFY(entry->imagePath().startsWith(cacheFolder()));
            m_service->unwatch(entry);
            m_service->cache().waitForWrites();
            m_service.reset();
        }
        const struct {
            qint64 afterMs;
            bool readAgain;
        } showings[] = {{7 * kDayMs - 1000, false}, {7 * kDayMs, true}};
        for (const auto &showing : showings) {
            m_now = fetchedAt.addMSecs(showing.afterMs);
            m_fake.pageRequests.clear();
            m_service = makeService(&m_fake); // a restart
            LinkPreviewEntry *entry = m_service->watch(link);
            if (!showing.readAgain) {
                QCOMPARE(entry->status(), LinkPreviewEntry::Status::Ready);
                QCOMPARE(entry->page().description, QStringLiteral("Words"));
                QCOMPARE(entry->imageStatus(), LinkPreviewEntry::ImageStatus::Ready);
            } else {
                QCOMPARE(entry->status(), LinkPreviewEntry::Status::Loading);
            }
            QVERIFY(waitUntil([&] { return entry->status() == LinkPreviewEntry::Status::Ready; }));
            settle();
            QCOMPARE(m_fake.pageRequests.size(), showing.readAgain ? 1 : 0);
            m_service->unwatch(entry);
            m_service->cache().waitForWrites();
            m_service.reset();
        }
    }

    // The link has no page in the fake, so its reads fail until one is inserted. Times count from
    // the first failure: no new read at 10 s, the second at 31 s, none 45 s after that (76 s), the
    // third 61 s after it (92 s). The wait therefore grows after a repeated failure, and the clock
    // for it restarts with each failed read.
    void failedReadsAreTriedAgainOnALaterShowingAfterABackOff()
    {
        const QString link = QStringLiteral("https://example.com/down");
        m_service = makeService(&m_fake);
        // One showing of a card: watch, wait for a result, let go. Nobody watches between
        // showings, so the service has to remember the failure and its time without a live card.
        const auto show = [&] {
            LinkPreviewEntry *entry = m_service->watch(link);
            settle();
            waitUntil([&] { return entry->status() != LinkPreviewEntry::Status::Loading; });
            const auto status = entry->status();
            m_service->unwatch(entry);
            return status;
        };
        const QDateTime start = m_now;
        const struct {
            qint64 atMs;
            int reads;
        } showings[] = {{0, 1}, {10'000, 1}, {31'000, 2}, {31'000 + 45'000, 2}, {31'000 + 61'000, 3}};
        for (const auto &showing : showings) {
            m_now = start.addMSecs(showing.atMs);
            // A showing during the back-off still ends as Failed and not as Loading, so the card
            // shows its failure view without a new request.
            QCOMPARE(show(), LinkPreviewEntry::Status::Failed);
            QCOMPARE(m_fake.pageRequests.size(), showing.reads);
        }
        // Failures are not written to the cache; the page, once up, is shown.
        m_fake.pages.insert(link, {QStringLiteral("Back"), {}, {}});
        // 121 s after the third failure, 213 s from the start, the wait is over and the page now
        // present in the fake is read.
        m_now = start.addMSecs(31'000 + 61'000 + 121'000);
        QCOMPARE(show(), LinkPreviewEntry::Status::Ready);
    }

    void theSwitchOffReadsNothingAndOnShowsCardsAgain()
    {
        m_preferences->values.insert(QString::fromLatin1(LinkPreviewService::enabledKey), false);
        const QString link = QStringLiteral("https://example.com/a");
        m_fake.pages.insert(link, {QStringLiteral("A"), {}, {}});
        m_service = makeService(&m_fake);
        QVERIFY(!m_service->enabled());
        // With the switch off, watch gives null instead of an entry, so callers have to check the
        // result.
        QCOMPARE(m_service->watch(link), nullptr);

        QSignalSpy changed(m_service.get(), &LinkPreviewService::enabledChanged);
        m_service->setEnabled(true);
        QCOMPARE(changed.size(), 1);
        // Exactly one write, made by the switch itself. Starting the service and reading the
        // preference stores nothing.
        QCOMPARE(m_preferences->writes, QStringList{QStringLiteral("set linkPreviews.enabled=true")});
        m_fake.holding = true;
        LinkPreviewEntry *entry = m_service->watch(link);
        // With entry this makes six watched links: four take the running places and two wait,
        // which gives the next step something to drop.
        LinkPreviewEntry *waiting[5];
        for (int i = 0; i < 5; ++i)
            waiting[i] = m_service->watch(QStringLiteral("https://example.com/w%1").arg(i));
        settle();
        QCOMPARE(m_fake.pageRequests.size(), 4);

        // Off again: what waits for its turn never goes out.
        m_service->setEnabled(false);
        QCOMPARE(m_service->queuedFetches(), 0);
        m_fake.holding = false;
        m_fake.release();
        // Turning the switch off empties the queue but leaves the four running reads to finish.
        // The request count stays at four even though places become free.
        QVERIFY(waitUntil([&] { return m_service->runningFetches() == 0; }));
        settle();
        QCOMPARE(m_fake.pageRequests.size(), 4);
        // Entries obtained while the switch was on must still be given back after it is off.
        m_service->unwatch(entry);
        for (auto *other : waiting)
            m_service->unwatch(other);

        // The preference is read when the service starts: off stays off.
        m_service = makeService(&m_fake);
        QVERIFY(!m_service->enabled());
    }

    void theCacheDropsWhatExpiredAndKeepsUnderItsLimitOldestFirst()
    {
        const auto clock = [this] { return m_now; };
        LinkPreviewCache cache(cacheFolder(), 7 * kDayMs, 200 * 1024, clock);
        QSignalSpy trimmed(&cache, &LinkPreviewCache::trimmed);
        const QDateTime start = m_now;
        for (int i = 0; i < 6; ++i) {
            // Over 100 kB each once stored as JPEG.
            cache.store(QStringLiteral("https://example.com/%1").arg(i), start.addSecs(i * 60),
                {QStringLiteral("T%1").arg(i), {}, QUrl(QStringLiteral("https://example.com/%1.jpg").arg(i))},
                noise({300, 300}));
        }
        QVERIFY(waitUntil([&] { return !trimmed.isEmpty(); }));
        QVERIFY(waitUntil([&] { return trimmed.size() >= 1 && trimmed.last().at(0).toLongLong() <= 200 * 1024; }));
        QVERIFY(folderBytes(cacheFolder()) <= 200 * 1024);

        LinkPreviewCache reopened(cacheFolder(), 7 * kDayMs, 200 * 1024, clock);
        const auto stored = [&](int i, const QDateTime &at) {
            return reopened.find(QStringLiteral("https://example.com/%1").arg(i), at).has_value();
        };
        QVERIFY(!stored(0, start.addSecs(400)));
        QVERIFY(stored(5, start.addSecs(400)));

        // A week later, everything is gone from the folder too.
        QSignalSpy trimmedAgain(&reopened, &LinkPreviewCache::trimmed);
        m_now = start.addMSecs(8 * kDayMs);
        reopened.trim();
        QVERIFY(trimmedAgain.wait());
        QCOMPARE(QDir(cacheFolder()).entryList(QDir::Files), QStringList());
    }

    void damagedOrForeignCacheFilesAreIgnored()
    {
        const QString link = QStringLiteral("https://example.com/a");
        QDir().mkpath(cacheFolder());
        const QString entryPath
            = QDir(cacheFolder()).filePath(LinkPreviewCache::keyFor(link) + QStringLiteral(".json"));
        const QByteArray fresh = QByteArray::number(m_now.toMSecsSinceEpoch());
        const QList<QByteArray> contents{
            "not json at all \xff\xfe",
            "{\"url\":\"https://example.com/a\",\"fetchedAt\":\"yesterday\"}",
            // Another link with the same file name is not this link's page.
            "{\"url\":\"https://example.com/b\",\"fetchedAt\":" + fresh
                + ",\"title\":\"B\",\"description\":\"\",\"imageUrl\":\"\",\"image\":\"\"}",
        };
        LinkPreviewCache cache(cacheFolder(), 7 * kDayMs, 200 * 1024 * 1024);
        for (const QByteArray &content : contents) {
            QFile file(entryPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            file.close();
            QVERIFY2(!cache.find(link, m_now), content.constData());
        }
        // A picture named outside the folder is not used.
        QFile outside(m_app->path(QStringLiteral("secret.png")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(pngOf({4, 4}));
        outside.close();
        QFile file(entryPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"url\":\"https://example.com/a\",\"fetchedAt\":" + fresh
            + ",\"title\":\"A\",\"description\":\"\",\"imageUrl\":\"\",\"image\":\"../../secret.png\"}");
        file.close();
        const auto entry = cache.find(link, m_now);
        QVERIFY(entry);
        QCOMPARE(entry->page.title, QStringLiteral("A"));
        QCOMPARE(entry->imagePath, QString());
    }

    void whatACardShows_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("pageDescription");
        QTest::addColumn<NoteLinkPreviewState::Status>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");

        const QString missingTitle = QString::fromUtf8(NoteLinkPreviewState::missingTitle);
        const QString missingDescription = QString::fromUtf8(NoteLinkPreviewState::missingDescription);
        const QString link = QStringLiteral("https://www.example.com/post");
        QTest::newRow("title and description") << link << "Title"
                                               << "Words" << NoteLinkPreviewState::Status::Card << "Title"
                                               << "Words";
        QTest::newRow("a title alone") << link << "Title"
                                       << "" << NoteLinkPreviewState::Status::Card << "Title" << missingDescription;
        QTest::newRow("a description alone")
            << link << ""
            << "Words" << NoteLinkPreviewState::Status::Card << missingTitle << "Words";
        QTest::newRow("neither") << link << ""
                                 << "" << NoteLinkPreviewState::Status::Unavailable << ""
                                 << "";
        QTest::newRow("a title that is the domain")
            << link << "example.com"
            << "Words" << NoteLinkPreviewState::Status::Card << missingTitle << "Words";
        QTest::newRow("a title that is the host")
            << link << "WWW.EXAMPLE.COM"
            << "Words" << NoteLinkPreviewState::Status::Card << missingTitle << "Words";
        QTest::newRow("a description that is the link")
            << link << "Title" << link << NoteLinkPreviewState::Status::Card << "Title" << missingDescription;
        QTest::newRow("only its own address")
            << link << "example.com" << link << NoteLinkPreviewState::Status::Unavailable << ""
            << "";
        QTest::newRow("not a web address") << "https://exa mple.com"
                                           << "Title"
                                           << "Words" << NoteLinkPreviewState::Status::Unavailable << ""
                                           << "";
    }
    void whatACardShows()
    {
        QFETCH(QString, url);
        QFETCH(QString, pageTitle);
        QFETCH(QString, pageDescription);
        QFETCH(NoteLinkPreviewState::Status, status);
        QFETCH(QString, title);
        QFETCH(QString, description);
        m_fake.pages.insert(url, {pageTitle, pageDescription, {}});
        m_service = makeService(&m_fake);

        NoteLinkPreviewState card;

        card.setPreviews(m_service.get());
        card.setUrl(url);
        card.componentComplete();
        QVERIFY(waitUntil([&] { return card.status() != NoteLinkPreviewState::Status::Loading; }));
        QCOMPARE(card.status(), status);
        QCOMPARE(card.title(), title);
        QCOMPARE(card.description(), description);
        if (status == NoteLinkPreviewState::Status::Card)
            QCOMPARE(card.imageStatus(), NoteLinkPreviewState::ImageStatus::NoImage);
        if (url.contains(QLatin1Char(' ')))
            QVERIFY(m_fake.pageRequests.isEmpty());
    }

    void aCardOpensOnlyWebLinks()
    {
        m_service = makeService(&m_fake);
        const struct {
            const char *url;
            bool opens;
            const char *domain;
        } cases[] = {
            {"https://www.example.com/a?b=c", true, "example.com"},
            {"HTTP://Docs.Example.org", true, "docs.example.org"},
            {"http://sub.www.example.com", true, "sub.www.example.com"},
            {"javascript:alert(1)", false, ""},
            {"file:///etc/passwd", false, ""},
        };
        for (const auto &c : cases) {
            NoteLinkPreviewState card;
            card.setPreviews(m_service.get());
            card.setUrl(QString::fromLatin1(c.url));
            QCOMPARE(m_app->services().openLink(card.url()), c.opens);
            QCOMPARE(card.domain(), QString::fromLatin1(c.domain));
        }
        QCOMPARE(m_opener->opened,
            (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/a?b=c")),
                QUrl(QStringLiteral("HTTP://Docs.Example.org")), QUrl(QStringLiteral("http://sub.www.example.com"))}));
    }

    void bubblesShowThePlaceholderThenTheFullCard()
    {
        TestWebServer web;
        web.serveHtml(QStringLiteral("/page.html"),
            "<html><head><meta property=\"og:title\" content=\"Quiet Mornings\">"
            "<meta property=\"og:description\" content=\"An essay about slow starts.\">"
            "<meta property=\"og:image\" content=\"/hero.png\"></head></html>");
        web.serve(QStringLiteral("/hero.png"), TestWebServer::Page{200, "image/png", pngOf({320, 160}), {}});
        host::QtLinkPreviewFetcher fetcher;
        m_service = makeService(&fetcher);
        m_db = &m_app->store();
        const QString link = web.url(QStringLiteral("/page.html")).toString();
        await(m_db->addNote(QStringLiteral("Read %1 later").arg(link)));
        QVERIFY(showNotesPage());

        QVERIFY(waitUntil([&] { return previews().size() == 1; }));
        QQuickItem *preview = previews().first();
        QVERIFY(waitUntil([&] { return stateOf(preview)->status() == NoteLinkPreviewState::Status::Card; }));
        QVERIFY(waitUntil(
            [&] { return stateOf(preview)->imageStatus() == NoteLinkPreviewState::ImageStatus::ImageReady; }));
        // A quarter of the window's height.
        QCOMPARE(preview->height(), 160.0);
        QVERIFY(showsText(preview, QStringLiteral("Quiet Mornings")));
        QVERIFY(showsText(preview, QStringLiteral("An essay about slow starts.")));
        const auto cards = accessibleNodes(m_screen.window(), QAccessible::Link, QStringLiteral("Quiet Mornings"));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().description, QStringLiteral("127.0.0.1"));
        QCOMPARE(
            accessibleNodes(m_screen.window(), QAccessible::StaticText, QStringLiteral("An essay about slow starts."))
                .size(),
            1);

        // A click opens the link in the browser.
        clickItem(preview);
        QCOMPARE(m_opener->opened, QList<QUrl>{QUrl(link)});
        QCOMPARE(web.requestsFor(QStringLiteral("/page.html")), 1);
    }

    void aPageThatCannotBeReadShowsTheFailureViewWithItsDomain()
    {
        m_fake.holding = true;
        m_service = makeService(&m_fake);
        m_db = &m_app->store();
        await(m_db->addNote(QStringLiteral("Down: http://www.unreachable.example:8080/gone")));
        QVERIFY(showNotesPage());

        QVERIFY(waitUntil([&] { return previews().size() == 1; }));
        QQuickItem *preview = previews().first();
        QCOMPARE(stateOf(preview)->status(), NoteLinkPreviewState::Status::Loading);
        QCOMPARE(preview->height(), 180.0);
        // The spinner reaches the accessibility tree once its page has drawn it.
        QVERIFY(waitUntil([&] {
            return accessibleNodes(m_screen.window(), QAccessible::Indicator, QStringLiteral("Loading link preview"))
                       .size()
                == 1;
        }));
        // The card shows its spinner before its read has reached the web.
        QVERIFY(waitUntil([&] { return m_fake.waiting == 1; }));
        m_fake.holding = false;
        m_fake.release();
        QVERIFY(waitUntil([&] { return stateOf(preview)->status() == NoteLinkPreviewState::Status::Unavailable; }));
        QCOMPARE(preview->height(), 160.0);
        QVERIFY(showsText(preview, QStringLiteral("Preview unavailable")));
        QVERIFY(showsText(preview, QStringLiteral("unreachable.example")));
        const auto views
            = accessibleNodes(m_screen.window(), QAccessible::StaticText, QStringLiteral("Preview unavailable"));
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first().description, QStringLiteral("unreachable.example"));
    }

    void theComposerShowsTheCompactCardWhileTyping()
    {
        TestWebServer web;
        web.serveHtml(QStringLiteral("/page"),
            "<title>Typed Page</title><meta name=\"description\" content=\"Typed words\">"
            "<meta property=\"og:image\" content=\"/picture.png\">");
        web.serve(QStringLiteral("/picture.png"), {200, "image/png", pngOf(QSize(600, 300)), {}});
        host::QtLinkPreviewFetcher fetcher;
        m_service = makeService(&fetcher);
        m_db = &m_app->store();
        QVERIFY(showNotesPage());

        QQuickItem *field = itemNamed(m_screen.window(), QStringLiteral("Note"));
        QVERIFY(field);
        clickItem(field);
        typeText(m_screen.window(), QStringLiteral("see ") + web.url(QStringLiteral("/page")).toString());
        QVERIFY(waitUntil([&] { return previews().size() == 1; }));
        QQuickItem *preview = previews().first();
        QVERIFY(waitUntil([&] { return stateOf(preview)->status() == NoteLinkPreviewState::Status::Card; }));
        QCOMPARE(preview->height(), 96.0); // 15 % of 640
        QVERIFY(showsText(preview, QStringLiteral("Typed Page")));
        QVERIFY(showsText(preview, QStringLiteral("Typed words")));
        // Only the whole link was asked for, not each prefix typed on the way,
        // and not its picture, which the compact card does not draw.
        QCOMPARE(web.requests.size(), 1);
        QCOMPARE(web.requestsFor(QStringLiteral("/picture.png")), 0);

        // Sent, the note's bubble draws the full card: its picture is read then.
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return web.requestsFor(QStringLiteral("/picture.png")) == 1; }));
        QVERIFY(waitUntil([&] {
            for (QQuickItem *card : previews())
                if (stateOf(card)->imageStatus() == NoteLinkPreviewState::ImageStatus::ImageReady)
                    return true;
            return false;
        }));
        QCOMPARE(web.requestsFor(QStringLiteral("/page")), 1);
    }

    void withTheSwitchOffNoRequestLeavesUntilItIsTurnedOn()
    {
        m_preferences->values.insert(QString::fromLatin1(LinkPreviewService::enabledKey), false);
        TestWebServer web;
        web.serveHtml(QStringLiteral("/page"), "<title>Private</title>");
        host::QtLinkPreviewFetcher fetcher;
        m_service = makeService(&fetcher);
        m_db = &m_app->store();
        const QString link = web.url(QStringLiteral("/page")).toString();
        await(m_db->addNote(link));
        QVERIFY(showNotesPage());
        QQuickItem *field = itemNamed(m_screen.window(), QStringLiteral("Note"));
        clickItem(field);
        typeText(m_screen.window(), link);
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), link); }));
        QVERIFY(previews().isEmpty());

        // Turned on, the cards come without a restart; the server's first
        // request is the one made after the switch.
        QCOMPARE(web.requests.size(), 0);
        m_service->setEnabled(true);
        QVERIFY(waitUntil([&] {
            const auto shown = previews();
            return shown.size() == 2 && std::all_of(shown.begin(), shown.end(), [](QQuickItem *p) {
                return stateOf(p)->status() == NoteLinkPreviewState::Status::Card;
            });
        }));
        QCOMPARE(web.requests.size(), 1);
        m_service->setEnabled(false);
        QVERIFY(waitUntil([&] { return previews().isEmpty(); }));
    }
};

// Supplies main with the application object that QML and windows need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLinkPreviews)
#include "tst_link_previews.moc"
