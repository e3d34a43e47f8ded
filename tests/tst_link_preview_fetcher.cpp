// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt Network fetcher of link previews against web servers on 127.0.0.1
// that the tests start: what it reads from pages, how it decodes them, where
// it stops, what it sends.
#include "runner/services/qt_link_preview_fetcher.h"
#include "tests/support/test_support.h"
#include "tests/support/web_server.h"

#include <QBuffer>
#include <QImage>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quillery;
using namespace quillery::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(quillery::LinkPreviewPage)

namespace {

// Which encodings exist beyond the Unicode ones and Latin-1 depends on how Qt was built, hence the
// assertion. The bytes are produced by the assignment to QByteArray, while the encoder is still
// alive.
QByteArray encoded(const char *encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    Q_ASSERT(encoder.isValid());
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

// A single colour compresses very well, so even 3000 x 1500 pixels make a small file.
QByteArray pngOf(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(QColor(99, 102, 241));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A server that answers every request with headers and then the body, fed
// as the connection drains, and counts what it handed to the connection. With
// `silent` it accepts and never answers.
class StreamingServer : public QObject {
public:
    // totalBytes is the length of the whole body, with head included, and is what Content-Length
    // announces. Port 0 lets the system pick a free port, which url() then reports.
    StreamingServer(QByteArray head, qint64 totalBytes, bool silent = false)
        : m_head(std::move(head))
        , m_total(totalBytes)
        , m_silent(silent)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied. From
            // here the socket's signals do the work: readyRead starts the answer, and each
            // bytesWritten asks for the next chunk.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64) { feed(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++closed; });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(m_server.serverPort())); }
    // Counts body bytes handed to the socket, without the HTTP headers. Some may still be in
    // buffers, so it is an upper bound on what the client received.
    qint64 sent = 0;
    int closed = 0;

private:
    void answer(QTcpSocket *socket)
    {
        if (!socket->readAll().contains("\r\n\r\n") || m_silent)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(m_total)
            + "\r\n\r\n");
        socket->write(m_head);
        sent = m_head.size();
    }
    void feed(QTcpSocket *socket)
    {
        if (m_silent || socket->bytesToWrite() > 256 * 1024 || sent >= m_total)
            return;
        const qint64 chunk = std::min<qint64>(64 * 1024, m_total - sent);
        socket->write(QByteArray(chunk, 'x'));
        sent += chunk;
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    QByteArray m_head;
    qint64 m_total;
    bool m_silent;
};

// Serves one page a byte at a time, each byte once the last has left, as a
// slow connection delivers it.
class TrickleServer : public QObject {
public:
    explicit TrickleServer(QByteArray body)
        : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                        + QByteArray::number(m_body.size()) + "\r\n\r\n");
                    m_sent = 0;
                });
                connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64) {
                    if (socket->bytesToWrite() == 0 && m_sent < m_body.size())
                        socket->write(m_body.mid(m_sent++, 1));
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_body;
    qsizetype m_sent = 0;
};

} // namespace

class TestLinkPreviewFetcher : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWebServer> m_web;
    std::unique_ptr<host::QtLinkPreviewFetcher> m_fetcher;

    // Waits for the asynchronous fetch and hands back its page. A failure comes out as a thrown
    // LinkPreviewError, which failureOf relies on.
    LinkPreviewPage fetch(const QUrl &url) { return await(m_fetcher->fetchPage(url)); }
    // The failure's message, or empty when the page was read.
    QString failureOf(const QUrl &url)
    {
        try {
            fetch(url);
        } catch (const LinkPreviewError &error) {
            // An error without a message still has to differ from success, so it is reported as
            // "failed". Exceptions of other types are not caught here and fail the test.
            return QString::fromStdString(error.what()).isEmpty() ? QStringLiteral("failed")
                                                                  : QString::fromStdString(error.what());
        }
        return {};
    }

private Q_SLOTS:
    // Runs before every row, so pages, recorded requests and cookies of one row cannot reach the
    // next.
    void init()
    {
        m_web = std::make_unique<TestWebServer>();
        m_fetcher = std::make_unique<host::QtLinkPreviewFetcher>();
    }
    void cleanup()
    {
        // The fetcher goes first, while the server it may still be connected to exists.
        m_fetcher.reset();
        m_web.reset();
    }

    void metadataInItsOrderOfPreference_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("image");

        const QByteArray everything = "<title>Plain</title>"
                                      "<meta name=\"description\" content=\"Plain words\">"
                                      "<meta name=\"twitter:image:src\" content=\"/5.png\">"
                                      "<meta name=\"twitter:image\" content=\"/4.png\">"
                                      "<meta property=\"og:image:secure_url\" content=\"/3.png\">"
                                      "<meta property=\"og:image:url\" content=\"/2.png\">"
                                      "<meta name=\"twitter:title\" content=\"Bird\">"
                                      "<meta name=\"twitter:description\" content=\"Bird words\">"
                                      "<meta property=\"og:title\" content=\"Graph\">"
                                      "<meta property=\"og:description\" content=\"Graph words\">"
                                      "<meta property=\"og:image\" content=\"/1.png\">";
        QTest::newRow("Open Graph first, whatever the order in the page") << everything << "Graph"
                                                                          << "Graph words"
                                                                          << "/1.png";
        QTest::newRow("then Twitter cards") << QByteArray(
            "<title>Plain</title><meta name=\"description\" content=\"Plain words\">"
            "<meta name=\"twitter:title\" content=\"Bird\"><meta name=\"twitter:description\" content=\"Bird words\">"
            "<meta name=\"twitter:image\" content=\"/4.png\"><meta name=\"twitter:image:src\" content=\"/5.png\">")
                                            << "Bird"
                                            << "Bird words"
                                            << "/4.png";
        QTest::newRow("then plain HTML") << QByteArray(
            "<title>Plain</title><meta name=\"description\" content=\"Plain words\">")
                                         << "Plain"
                                         << "Plain words"
                                         << "";
        QTest::newRow("image keys one after the other") << QByteArray(
            "<meta property=\"og:image:secure_url\" content=\"/3.png\"><meta name=\"twitter:image\" content=\"/4.png\">"
            "<meta property=\"og:image:url\" content=\"/2.png\">")
                                                        << ""
                                                        << ""
                                                        << "/2.png";
        QTest::newRow("empty values do not count")
            << QByteArray("<meta property=\"og:title\" content=\"  \"><meta name=\"twitter:title\" content=\"Bird\">"
                          "<meta property=\"og:description\" content=\"\"><title>Plain</title>")
            << "Bird"
            << ""
            << "";
        QTest::newRow("the first of a key wins") << QByteArray(
            "<meta property=\"og:title\" content=\"First\"><meta property=\"og:title\" content=\"Second\">"
            "<title>One</title><title>Two</title>")
                                                 << "First"
                                                 << ""
                                                 << "";
        QTest::newRow("keys in either attribute and any letter case") << QByteArray(
            "<meta name=\"OG:Title\" content=\"By name\"><meta property=\"twitter:description\" "
            "content=\"By property\">") << "By name"
                                                                      << "By property"
                                                                      << "";
        QTest::newRow("a picture's title is not the page's")
            << QByteArray("</head><body><svg><title>An icon</title></svg>") << ""
            << ""
            << "";
        QTest::newRow("nothing at all") << QByteArray() << ""
                                        << ""
                                        << "";
    }
    void metadataInItsOrderOfPreference()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, image);
        m_web->serveHtml(
            QStringLiteral("/page"), "<!doctype html><html><head>" + head + "</head><body>Body</body></html>");

        const LinkPreviewPage page = fetch(m_web->url(QStringLiteral("/page")));
        QCOMPARE(page.title, title);
        QCOMPARE(page.description, description);
        QCOMPARE(page.imageUrl, image.isEmpty() ? QUrl() : m_web->url(image));
    }

    void entitiesAreDecodedOnceAndWhiteSpaceCollapses()
    {
        m_web->serveHtml(QStringLiteral("/page"),
            "<html><head><title>\n   Fish &amp;amp; Chips\t\t&eacute;t&#233; &lt;b&gt;  </title>"
            "<meta property=\"og:description\" content=\"Line one\n     line&nbsp;two &quot;quoted&quot; &#x1F600;\">"
            "</head></html>");
        const LinkPreviewPage page = fetch(m_web->url(QStringLiteral("/page")));
        QCOMPARE(page.title, QStringLiteral("Fish &amp; Chips été <b>"));
        QCOMPARE(page.description, QStringLiteral("Line one line two \"quoted\" 😀"));
    }

    void textIsDecodedByHeaderByteOrderMarkMetaOrFallback_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");

        const QString russian = QStringLiteral("Привет, мир");
        const QString japanese = QStringLiteral("日本語のページ");
        const auto page = [](const QByteArray &head, const QByteArray &title) {
            return "<html><head>" + head + "<title>" + title + "</title></head><body></body></html>";
        };
        QTest::newRow("Windows-1251 by the header")
            << QByteArray("text/html; charset=windows-1251") << page({}, encoded("windows-1251", russian)) << russian;
        QTest::newRow("Shift_JIS by the header, quoted")
            << QByteArray("text/html; Charset=\"Shift_JIS\"") << page({}, encoded("Shift_JIS", japanese)) << japanese;
        QTest::newRow("the header wins over the meta")
            << QByteArray("text/html; charset=utf-8") << page("<meta charset=\"windows-1251\">", russian.toUtf8())
            << russian;
        QTest::newRow("Latin-1 on the web is Windows-1252")
            << QByteArray("text/html; charset=ISO-8859-1") << page({}, "\x93Quoted\x94 caf\xe9")
            << QStringLiteral("“Quoted” café");
        QTest::newRow("UTF-8 byte-order mark")
            << QByteArray("text/html") << QByteArray("\xEF\xBB\xBF") + page({}, QStringLiteral("Café").toUtf8())
            << QStringLiteral("Café");
        QTest::newRow("UTF-16 byte-order mark")
            << QByteArray("text/html")
            << QByteArray("\xFF\xFE") + encoded("UTF-16LE", QString::fromUtf8(page({}, russian.toUtf8()))) << russian;
        QTest::newRow("Shift_JIS by <meta charset>")
            << QByteArray("text/html") << page("<meta charset=\"shift_jis\">", encoded("Shift_JIS", japanese))
            << japanese;
        QTest::newRow("Windows-1251 by http-equiv")
            << QByteArray("text/html")
            << page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                   encoded("windows-1251", russian))
            << russian;
        QTest::newRow("an unknown label falls through to the meta")
            << QByteArray("text/html; charset=no-such-encoding")
            << page("<meta charset=\"windows-1251\">", encoded("windows-1251", russian)) << russian;
        QTest::newRow("undeclared UTF-8")
            << QByteArray("text/html") << page({}, QStringLiteral("Grüße – 日本").toUtf8())
            << QStringLiteral("Grüße – 日本");
        QTest::newRow("undeclared Windows-1252") << QByteArray("text/html") << page({}, "Caf\xe9 \x93quoted\x94 \x80 5")
                                                 << QStringLiteral("Café “quoted” € 5");
        QTest::newRow("undeclared, mostly UTF-8 with a stray byte")
            << QByteArray("text/html") << page({}, QStringLiteral("Grüße ").toUtf8() + "caf\xe9")
            << QStringLiteral("Grüße café");
    }
    void textIsDecodedByHeaderByteOrderMarkMetaOrFallback()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        m_web->serve(QStringLiteral("/page"), TestWebServer::Page{200, contentType, body, {}});
        QCOMPARE(fetch(m_web->url(QStringLiteral("/page"))).title, title);
    }

    void imageAddressesAreResolvedAgainstTheFinalAddress_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << "https://images.example.org/a.png"
                                  << "https://images.example.org/a.png";
        QTest::newRow("from the root") << "/img/a.png"
                                       << "@/img/a.png";
        QTest::newRow("beside the page, after the redirect") << "a.png"
                                                             << "@/articles/a.png";
        QTest::newRow("protocol-relative") << "//cdn.example.org/x.png"
                                           << "http://cdn.example.org/x.png";
        QTest::newRow("with spaces around") << "  /img/b.png  "
                                            << "@/img/b.png";
        QTest::newRow("a data address is no web picture") << "data:image/png;base64,AAAA"
                                                          << "";
        QTest::newRow("nor is script") << "javascript:alert(1)"
                                       << "";
    }
    void imageAddressesAreResolvedAgainstTheFinalAddress()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        m_web->redirect(QStringLiteral("/short"), QStringLiteral("/articles/page.html"));
        m_web->serveHtml(QStringLiteral("/articles/page.html"),
            "<head><meta property=\"og:title\" content=\"T\"><meta property=\"og:image\" content=\"" + written.toUtf8()
                + "\"></head>");
        const QUrl image = fetch(m_web->url(QStringLiteral("/short"))).imageUrl;
        if (expected.startsWith(QLatin1Char('@')))
            QCOMPARE(image, m_web->url(expected.mid(1)));
        else
            QCOMPARE(image, QUrl(expected));
    }

    void redirectsAreFollowedUpToFive()
    {
        for (int hop = 1; hop <= 6; ++hop)
            m_web->redirect(
                QStringLiteral("/hop%1").arg(hop), QStringLiteral("/hop%1").arg(hop + 1), hop % 2 ? 301 : 307);
        m_web->serveHtml(QStringLiteral("/hop7"), "<title>Arrived</title>");

        QCOMPARE(fetch(m_web->url(QStringLiteral("/hop2"))).title, QStringLiteral("Arrived")); // five redirects
        QVERIFY(!failureOf(m_web->url(QStringLiteral("/hop1"))).isEmpty()); // six
    }

    void redirectLoopsAndOtherSchemesFail_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("a loop") << "/loop";
        QTest::newRow("to a file") << "file:///etc/passwd";
        QTest::newRow("to ftp") << "ftp://127.0.0.1/page";
        QTest::newRow("nowhere") << "";
    }
    void redirectLoopsAndOtherSchemesFail()
    {
        QFETCH(QString, location);
        m_web->redirect(QStringLiteral("/loop"), location);
        QVERIFY(!failureOf(m_web->url(QStringLiteral("/loop"))).isEmpty());
    }

    void unreadablePagesFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("404") << 404 << QByteArray("text/html");
        QTest::newRow("500") << 500 << QByteArray("text/html");
        QTest::newRow("JSON") << 200 << QByteArray("application/json");
        QTest::newRow("a picture") << 200 << QByteArray("image/png");
        QTest::newRow("plain text") << 200 << QByteArray("text/plain; charset=utf-8");
    }
    void unreadablePagesFail()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        // The page has a title in every row, so a fetcher that ignored the status or the content
        // type would succeed and fail this test.
        m_web->serve(QStringLiteral("/page"), TestWebServer::Page{status, contentType, "<title>Not this</title>", {}});
        QVERIFY(!failureOf(m_web->url(QStringLiteral("/page"))).isEmpty());
    }

    void unreachableAddressesFail()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        // Listening and then closing yields a port number on which nothing answers, so the
        // connection is refused.
        closed.close();
        QVERIFY(!failureOf(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))).isEmpty());
        QVERIFY(!failureOf(QUrl(QStringLiteral("file:///etc/hostname"))).isEmpty());
    }

    void aPageThatNeverAnswersGivesUpAtTheLimit()
    {
        StreamingServer silent({}, 0, true);
        host::QtLinkPreviewFetcher::Limits limits;
        limits.timeout = 300ms;
        // Replaces the fetcher made by init(), because the limits are given at construction. The
        // short timeout keeps the test quick.
        m_fetcher = std::make_unique<host::QtLinkPreviewFetcher>(limits);
        QVERIFY(failureOf(silent.url()).contains(QStringLiteral("timed out")));
    }

    void readingStopsAtTheEndOfTheHeadOrAtTwoMebibytes_data()
    {
        QTest::addColumn<QByteArray>("head");
        // This head closes and has its title, so reading may stop there. The next row opens a
        // comment that the filler never closes, so only the size limit can end the reading, and
        // the title found before it must still be returned.
        QTest::newRow("the head ends") << QByteArray("<html><head><title>Huge</title></head><body>");
        QTest::newRow("the head never ends") << QByteArray("<html><head><title>Huge</title><!-- ");
    }
    void readingStopsAtTheEndOfTheHeadOrAtTwoMebibytes()
    {
        QFETCH(QByteArray, head);
        constexpr qint64 fiftyMegabytes = 50LL * 1024 * 1024;
        StreamingServer server(head, fiftyMegabytes);
        QCOMPARE(fetch(server.url()).title, QStringLiteral("Huge"));
        // The page can be returned before the server notices the disconnection, so the count is
        // checked after the connection has closed.
        QVERIFY(waitUntil([&] { return server.closed > 0; }));
        // What the connection's buffers took before it was closed, at most;
        // far from the fifty megabytes on offer.
        QVERIFY2(server.sent < 16LL * 1024 * 1024, qPrintable(QString::number(server.sent)));
    }

    // A card depends on the page's bytes alone: the same page gives the same
    // card in one piece and a byte at a time. A head with a title is read to
    // its end; without one, the body is read too, as browsers do.
    void theSamePageGivesTheSameCardHoweverItArrives_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("title in the head, description after it") << QByteArray(
            "<html><head><title>Shop</title></head><body><meta name=\"description\" content=\"Late\">"
            "<p>Things for sale</p></body></html>") << "Shop"
                                                                 << "";
        QTest::newRow("no title in the head") << QByteArray(
            "<html><head><meta charset=\"utf-8\"><script>var a = '</he' + 'ad>';</script></head>"
            "<body><title>Shop from the body</title><meta property=\"og:description\" content=\"Everything\">"
            "</body></html>") << "Shop from the body"
                                              << "Everything";
        QTest::newRow("no head at all") << QByteArray(
            "<title>Bare</title><p>text</p><meta name=\"description\" content=\"Plain\">")
                                        << "Bare"
                                        << "Plain";
    }
    void theSamePageGivesTheSameCardHoweverItArrives()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, title);
        QFETCH(QString, description);
        m_web->serveHtml(QStringLiteral("/page"), html);
        const LinkPreviewPage whole = fetch(m_web->url(QStringLiteral("/page")));
        TrickleServer trickle(html);
        const LinkPreviewPage trickled = fetch(trickle.url());
        QCOMPARE(whole.title, title);
        QCOMPARE(whole.description, description);
        QCOMPARE(trickled.title, whole.title);
        QCOMPARE(trickled.description, whole.description);
    }

    void metadataPastTwoMebibytesIsNotRead()
    {
        const QByteArray padding = "<!--" + QByteArray(2 * 1024 * 1024 + 1000, '-') + "-->";
        m_web->serveHtml(QStringLiteral("/page"),
            "<html><head><title>Early</title>" + padding + "<meta property=\"og:title\" content=\"Late\"></head>");
        QCOMPARE(fetch(m_web->url(QStringLiteral("/page"))).title, QStringLiteral("Early"));
    }

    void deeplyNestedMarkupIsReadInBoundedTime()
    {
        QByteArray html = "<html><head><meta property=\"og:title\" content=\"Nested\"><title>x</title>";
        // 300000 x 3 plus 100000 x 5 bytes is about 1.4 million, below the two-mebibyte limit, so
        // the size limit does not cut the nesting short. Recursion for each level could exhaust
        // the stack, and searching all open elements for each new tag would take quadratic time.
        for (int i = 0; i < 300000; ++i)
            html += "<b>";
        for (int i = 0; i < 100000; ++i)
            html += "<div>";
        m_web->serveHtml(QStringLiteral("/page"), html);
        QCOMPARE(fetch(m_web->url(QStringLiteral("/page"))).title, QStringLiteral("Nested"));
    }

    void sendsTheBrowserUserAgentAndNoCookies()
    {
        m_web->serve(QStringLiteral("/first"),
            TestWebServer::Page{200, "text/html", "<title>One</title>", {{"Set-Cookie", "session=abc; Path=/"}}});
        m_web->serveHtml(QStringLiteral("/second"), "<title>Two</title>");
        fetch(m_web->url(QStringLiteral("/first")));
        fetch(m_web->url(QStringLiteral("/second")));

        QCOMPARE(m_web->requests.size(), 2);
        for (const auto &request : std::as_const(m_web->requests)) {
            QCOMPARE(request.header("User-Agent"), QByteArray(LinkPreviewFetcher::userAgent));
            QVERIFY(request.header("Cookie").isEmpty());
        }
    }

    void picturesAreDecodedAndScaledDown()
    {
        m_web->serve(QStringLiteral("/wide.png"), TestWebServer::Page{200, "image/png", pngOf({3000, 1500}), {}});
        // Served as anything: the bytes decide what it is.
        m_web->serve(
            QStringLiteral("/small"), TestWebServer::Page{200, "application/octet-stream", pngOf({40, 30}), {}});

        const QImage wide = await(m_fetcher->fetchImage(m_web->url(QStringLiteral("/wide.png")), {1200, 1200}));
        QCOMPARE(wide.size(), QSize(1200, 600));
        const QImage small = await(m_fetcher->fetchImage(m_web->url(QStringLiteral("/small")), {1200, 1200}));
        QCOMPARE(small.size(), QSize(40, 30));
    }

    void whatIsNoRasterPictureFails_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect "
                               "width=\"10\" height=\"10\"/></svg>";
        QTest::newRow("SVG") << QByteArray("image/svg+xml") << svg;
        QTest::newRow("SVG in disguise") << QByteArray("image/png") << svg;
        QTest::newRow("a web page") << QByteArray("text/html") << QByteArray("<html></html>");
        QTest::newRow("garbage") << QByteArray("image/jpeg") << QByteArray("not a picture at all");
        QTest::newRow("truncated PNG") << QByteArray("image/png") << pngOf({64, 64}).left(40);
        QTest::newRow("larger than five mebibytes")
            << QByteArray("image/png") << pngOf({8, 8}) + QByteArray(5 * 1024 * 1024 + 1, '\0');
    }
    void whatIsNoRasterPictureFails()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        m_web->serve(QStringLiteral("/picture"), TestWebServer::Page{200, contentType, body, {}});
        QVERIFY_THROWS_EXCEPTION(
            LinkPreviewError, await(m_fetcher->fetchImage(m_web->url(QStringLiteral("/picture")), {1200, 1200})));
    }
};

// Runs without a window system: QImage can encode, decode and scale with just the core
// application.
QTEST_GUILESS_MAIN(TestLinkPreviewFetcher)
#include "tst_link_preview_fetcher.moc"
