// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_link_preview_fetcher.h"

#include "platform/url_opener.h"
#include "runner/services/html_metadata.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include <utility>

namespace quillery::host {

namespace {

// A jar that keeps nothing: no page a preview reads can follow the user
// from one link to the next.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// Where "</head" first appears from `from` on, in any letter case; -1 when not yet.
qsizetype endOfHead(QByteArrayView body, qsizetype from)
{
    static constexpr QByteArrayView marker("</head");
    for (qsizetype i = std::max<qsizetype>(0, from); i + marker.size() <= body.size(); ++i) {
        if (body[i] != '<')
            continue;
        bool matches = true;
        for (qsizetype k = 1; k < marker.size() && matches; ++k)
            matches = QChar::toLower(uchar(body[i + k])) == uchar(marker[k]);
        if (matches)
            return i;
    }
    return -1;
}

// The largest picture decoded in full before it is scaled down: Qt's own
// allocation limit would refuse larger ones anyway, after a long wait.
constexpr qint64 kMostImagePixels = 40'000'000;
constexpr int kLongestImageSide = 20000;

QImage decodeRasterImage(QByteArray bytes, QSize maxSize)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Upright as taken; the size is read before the turn, so a sideways
    // picture is bounded by the turned box.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    // Vector pictures can name other files and take any time to draw.
    if (format.isEmpty() || format == "svg" || format == "svgz" || format == "pdf")
        return {};
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.width() > kLongestImageSide || size.height() > kLongestImageSide
            || qint64(size.width()) * size.height() > kMostImagePixels)
            return {};
        const QSize bound
            = (reader.transformation() & QImageIOHandler::TransformationRotate90) ? maxSize.transposed() : maxSize;
        if (size.width() > bound.width() || size.height() > bound.height())
            reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > maxSize.width() || image.height() > maxSize.height()))
        image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

// One GET with its redirects, read within the limits; `done` is emitted once,
// never from inside start().
class HttpFetch final : public QObject {
    Q_OBJECT

public:
    enum class Kind { Page, Image };

    HttpFetch(QNetworkAccessManager *network, QUrl url, Kind kind, const QtLinkPreviewFetcher::Limits &limits)
        : m_network(network)
        , m_url(std::move(url))
        , m_kind(kind)
        , m_limits(limits)
    {
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { fail(QStringLiteral("timed out")); });
    }

    ~HttpFetch() override { dropReply(); }

    void start()
    {
        m_deadline.start(m_limits.timeout);
        if (!UrlOpener::isOpenable(m_url)) {
            // Reported on the next turn of the loop, as every other outcome.
            QTimer::singleShot(0, this, [this] { fail(QStringLiteral("not an http or https address")); });
            return;
        }
        request(m_url);
    }

    bool isDone() const { return m_done; }
    const QString &error() const { return m_error; }
    const QByteArray &body() const { return m_body; }
    const QByteArray &contentType() const { return m_contentType; }
    const QUrl &finalUrl() const { return m_url; }

Q_SIGNALS:
    void done();

private:
    void request(const QUrl &url)
    {
        m_url = url;
        m_headersChecked = false;
        m_headLooked = false;
        QNetworkRequest request(url);
        request.setRawHeader("User-Agent", LinkPreviewFetcher::userAgent);
        request.setRawHeader("Accept",
            m_kind == Kind::Page ? "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5" : "image/*;q=0.9,*/*;q=0.5");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        m_reply = m_network->get(request);
        // The network thread reads no further ahead than this while the UI
        // thread is busy: a page that never ends costs its limit, not whatever
        // arrived before the reading stopped.
        m_reply->setReadBufferSize(256 * 1024);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::checkHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::readBody);
        connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::replyFinished);
    }

    // Redirects, status and type are settled before a byte of the body is kept.
    void checkHeaders()
    {
        if (m_done || !m_reply || m_headersChecked)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0)
            return; // no headers yet
        m_headersChecked = true;
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
            const QByteArray location = m_reply->rawHeader("Location");
            if (location.isEmpty())
                return fail(QStringLiteral("a redirect without a Location"));
            const QUrl next = m_url.resolved(QUrl(QString::fromUtf8(location), QUrl::TolerantMode));
            if (!UrlOpener::isOpenable(next))
                return fail(QStringLiteral("a redirect to ") + next.toString());
            if (++m_redirects > m_limits.maxRedirects)
                return fail(QStringLiteral("too many redirects"));
            dropReply();
            request(next);
            return;
        }
        if (status < 200 || status > 299)
            return fail(QStringLiteral("HTTP status %1").arg(status));
        m_contentType = m_reply->rawHeader("Content-Type");
        if (m_kind == Kind::Page && !isHtmlContentType(m_contentType))
            return fail(QStringLiteral("not an HTML page: ") + QString::fromLatin1(m_contentType));
        if (m_kind == Kind::Image) {
            const QByteArray type = m_contentType.trimmed().toLower();
            if (type.startsWith("text/") || type.startsWith("image/svg"))
                return fail(QStringLiteral("not a raster picture: ") + QString::fromLatin1(m_contentType));
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_limits.maxImageBytes)
                return fail(QStringLiteral("the picture is too large"));
        }
    }

    // What a page yields depends on its bytes alone, never on how they came
    // in: a head that names a title is read up to "</head" exactly; any other
    // page is read on to its end or the cap, as browsers find titles and
    // descriptions in the body too.
    void readBody()
    {
        checkHeaders();
        if (m_done || !m_reply || !m_headersChecked)
            return;
        const qint64 cap = m_kind == Kind::Page ? m_limits.maxPageBytes : m_limits.maxImageBytes;
        const QByteArray chunk = m_reply->read(cap - m_body.size() + 1);
        const qsizetype scanFrom = m_body.size() - 6;
        m_body.append(chunk);
        if (m_kind == Kind::Page && !m_headLooked) {
            const qsizetype head = endOfHead(m_body, scanFrom);
            if (head >= 0 && head < cap) {
                m_headLooked = true;
                if (!readHtmlMetadata(decodePageText(m_body.left(head), m_contentType)).title.isEmpty()) {
                    m_body.truncate(head);
                    return succeed();
                }
            }
        }
        if (m_body.size() > cap) {
            if (m_kind == Kind::Image)
                return fail(QStringLiteral("the picture is too large"));
            m_body.truncate(cap);
            return succeed();
        }
    }

    void replyFinished()
    {
        if (m_done || !m_reply)
            return;
        if (m_reply->error() != QNetworkReply::NoError)
            return fail(m_reply->errorString());
        readBody();
        if (m_done)
            return;
        if (!m_headersChecked)
            return fail(QStringLiteral("no HTTP answer"));
        // A redirect has made a new request; its own reply will finish.
        if (m_reply && m_reply->isFinished())
            succeed();
    }

    void succeed() { finish({}); }
    void fail(const QString &error) { finish(error.isEmpty() ? QStringLiteral("failed") : error); }

    void finish(const QString &error)
    {
        if (m_done)
            return;
        m_done = true;
        m_error = error;
        m_deadline.stop();
        dropReply();
        Q_EMIT done();
    }

    void dropReply()
    {
        if (!m_reply)
            return;
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        // Deleting a reply ends its transfer. abort() would too, but on an
        // HTTP error status Qt then reports a second error and warns of it.
        reply->deleteLater();
    }

    QNetworkAccessManager *m_network;
    QUrl m_url;
    Kind m_kind;
    QtLinkPreviewFetcher::Limits m_limits;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    int m_redirects = 0;
    bool m_headersChecked = false;
    // The end of the head has been found and its title looked for.
    bool m_headLooked = false;
    bool m_done = false;
    QString m_error;
    QByteArray m_body;
    QByteArray m_contentType;
};

namespace {

QCoro::Task<std::unique_ptr<HttpFetch>> fetch(
    QNetworkAccessManager *network, QUrl url, HttpFetch::Kind kind, QtLinkPreviewFetcher::Limits limits)
{
    auto request = std::make_unique<HttpFetch>(network, std::move(url), kind, limits);
    request->start();
    if (!request->isDone()) {
        auto finishing = qCoro(request.get(), &HttpFetch::done);
        co_await finishing;
    }
    if (!request->error().isEmpty())
        throw LinkPreviewError(request->error().toStdString());
    co_return request;
}

} // namespace

QtLinkPreviewFetcher::QtLinkPreviewFetcher()
    : QtLinkPreviewFetcher(Limits{})
{
}

QtLinkPreviewFetcher::QtLinkPreviewFetcher(Limits limits)
    : m_limits(limits)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    m_network->setCookieJar(new NoCookies(m_network.get()));
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtLinkPreviewFetcher::~QtLinkPreviewFetcher() = default;

QCoro::Task<LinkPreviewPage> QtLinkPreviewFetcher::fetchPage(QUrl url)
{
    auto fetched = fetch(m_network.get(), std::move(url), HttpFetch::Kind::Page, m_limits);
    const std::unique_ptr<HttpFetch> page = co_await fetched;
    auto reading = QtConcurrent::run(readLinkPreviewPage, page->body(), page->contentType(), page->finalUrl());
    co_return co_await reading;
}

QCoro::Task<QImage> QtLinkPreviewFetcher::fetchImage(QUrl url, QSize maxSize)
{
    auto fetched = fetch(m_network.get(), std::move(url), HttpFetch::Kind::Image, m_limits);
    const std::unique_ptr<HttpFetch> picture = co_await fetched;
    auto decoding = QtConcurrent::run(decodeRasterImage, picture->body(), maxSize);
    QImage image = co_await decoding;
    if (image.isNull())
        throw LinkPreviewError(
            "not a raster picture Quillery can read: " + picture->finalUrl().toString().toStdString());
    co_return image;
}

} // namespace quillery::host

#include "qt_link_preview_fetcher.moc"
