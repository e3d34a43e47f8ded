// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/couch_client.h"

#include "features/sync/low_delay_sockets.h"

#include "platform/pending_answer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <memory>

namespace quillery {

namespace {

Q_LOGGING_CATEGORY(lcCouch, "quillery.sync.http")

// A request that has heard nothing from the server in this long counts as a
// server that is not there; a longpoll waits this much beyond its own wait.
constexpr int kRequestLimitMs = 60000;
// How much of an answer is taken from the network at a time; Qt holds no
// more than this unread.
constexpr qint64 kReadPart = 1024 * 1024;

QByteArray encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

CouchClient::Json parsed(const QByteArray &body, const char *what, int documentDepth = -1)
{
    CouchClient::Json json = CouchClient::parseAnswer(body, documentDepth);
    if (json.is_discarded())
        throw SyncError(SyncProblem::ServerFailed, std::string("The server's answer to ") + what + " is not JSON.");
    return json;
}

QByteArray bytesOf(const CouchClient::Json &json)
{
    const std::string text = json.dump(-1, ' ', false, CouchClient::Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

CouchClient::Json CouchClient::parseAnswer(const QByteArray &body, int documentDepth)
{
    using Event = Json::parse_event_t;
    // Whether the document being read held a value too deep to read.
    bool tooDeep = false;
    Json::parser_callback_t keep = [&tooDeep, documentDepth](int depth, Event event, Json &parsed) {
        if (depth == documentDepth && event == Event::object_start)
            tooDeep = false;
        if (depth > deepestValue) {
            tooDeep = true;
            return false;
        }
        if (depth == documentDepth && event == Event::object_end && tooDeep) {
            Json unread = Json::object();
            for (const char *key : {"_id", "_rev"}) {
                if (parsed.contains(key) && parsed[key].is_string())
                    unread[key] = parsed[key];
            }
            unread["_quillery_unread"] = "nested too deep";
            parsed = std::move(unread);
            tooDeep = false;
        }
        return true;
    };
    return Json::parse(body.constData(), body.constData() + body.size(), keep, false);
}

bool CouchEndpoint::isAllowed(const QUrl &server)
{
    if (!server.isValid() || server.host().isEmpty())
        return false;
    const QString scheme = server.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = server.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

CouchClient::CouchClient(QNetworkAccessManager *network, CouchEndpoint endpoint)
    : m_network(network)
    , m_endpoint(std::move(endpoint))
{
    useLowDelaySockets();
}

QString CouchClient::documentPath(const QString &id)
{
    // A local document's prefix is the path's own; the rest of its id, like
    // any other id, is one path segment.
    static const QString local = QStringLiteral("_local/");
    if (id.startsWith(local))
        return local + QString::fromLatin1(encoded(id.mid(local.size())));
    return QString::fromLatin1(encoded(id));
}

QUrl CouchClient::urlOf(const QString &path, const QUrlQuery &query, bool inDatabase) const
{
    QByteArray url
        = m_endpoint.server.adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    url += '/';
    if (inDatabase)
        url += encoded(m_endpoint.database);
    if (!path.isEmpty()) {
        url += '/';
        url += path.toLatin1();
    }
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (qsizetype i = 0; i < items.size(); ++i) {
        url += i == 0 ? '?' : '&';
        url += encoded(items[i].first) + '=' + encoded(items[i].second);
    }
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QCoro::Task<CouchClient::Response> CouchClient::send(QByteArray verb, QString path, QUrlQuery query,
    std::optional<QByteArray> body, int timeoutMs, bool inDatabase, bool json, Sink sink)
{
    if (!CouchEndpoint::isAllowed(m_endpoint.server))
        throw SyncError(SyncProblem::AddressNotAllowed, "Sync takes an https address, or http to this machine only.");
    if (!m_network)
        throw SyncError(SyncProblem::ServerUnreachable, "The network is gone.");
    QNetworkRequest request(urlOf(path, query, inDatabase));
    request.setRawHeader("Accept", json ? "application/json" : "*/*");
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!m_endpoint.user.isEmpty()) {
        const QByteArray credentials = (m_endpoint.user + QLatin1Char(':') + m_endpoint.password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    }
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A redirect would carry the password elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body.value_or(QByteArray()));
    QPointer<QNetworkReply> guard(reply);
    reply->setReadBufferSize(kReadPart);
    // The limit is on silence, not on the whole: a large attachment that
    // keeps arriving is not cut off.
    auto *silence = new QTimer(reply);
    silence->setSingleShot(true);
    QObject::connect(silence, &QTimer::timeout, reply, [reply] { reply->abort(); });
    silence->start(timeoutMs);
    // The body is read as it arrives, a part at a time, and refused once it
    // is larger than an answer may be; a failure's body (small, read for its
    // reason) is always kept whole.
    auto received = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto take = [reply, received, tooLarge, sink]() {
        if (*tooLarge)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool toSink = sink && status >= 200 && status < 300;
        if (!toSink) {
            const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (declared > largestAnswer) {
                *tooLarge = true;
                reply->abort();
                return;
            }
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray part = reply->read(kReadPart);
            if (toSink ? !sink(part) : received->size() + part.size() > largestAnswer) {
                *tooLarge = true;
                reply->abort();
                return;
            }
            if (!toSink)
                received->append(part);
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [take, silence, timeoutMs] {
        silence->start(timeoutMs);
        take();
    });
    // Certificate problems are reported before the handshake fails; a
    // handshake that fails without any was not with an https server.
    auto certificateRefused = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
        [certificateRefused](const QList<QSslError> &errors) { *certificateRefused = !errors.isEmpty(); });
    PendingAnswer answered;
    QObject::connect(reply, &QNetworkReply::finished, reply, [answered]() mutable { answered.give(true); });
    QObject::connect(reply, &QObject::destroyed, [answered]() mutable { answered.give(false); });
    auto waiting = answered.wait();
    co_await waiting;
    if (!guard)
        throw SyncError(SyncProblem::ServerUnreachable, "The request was dropped.");
    reply->deleteLater();
    take();
    Response response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = std::move(*received);
    qCDebug(lcCouch).noquote() << verb << reply->url().path() << response.status;
    if (*tooLarge) {
        throw SyncError(SyncProblem::AnswerTooLarge,
            "The server's answer to " + std::string(verb.constData()) + " " + reply->url().path().toStdString()
                + " is larger than sync reads at once.");
    }
    if (response.status == 0) {
        switch (reply->error()) {
        case QNetworkReply::SslHandshakeFailedError:
            if (*certificateRefused) {
                throw SyncError(SyncProblem::CertificateNotTrusted,
                    "The server's certificate is not trusted: " + reply->errorString().toStdString());
            }
            throw SyncError(SyncProblem::ServerUnreachable,
                "The server does not speak https: " + reply->errorString().toStdString());
        case QNetworkReply::OperationCanceledError:
            throw SyncError(SyncProblem::ServerUnreachable, "The server did not answer in time.");
        default:
            throw SyncError(
                SyncProblem::ServerUnreachable, "The server cannot be reached: " + reply->errorString().toStdString());
        }
    }
    co_return response;
}

void CouchClient::fail(const Response &response, const char *what) const
{
    std::string reason;
    const Json answer = parseAnswer(response.body);
    if (answer.is_object()) {
        reason = answer.value("error", std::string()) + ": " + answer.value("reason", std::string());
    }
    const std::string message = std::string(what) + " failed with " + std::to_string(response.status)
        + (reason.empty() ? std::string() : " (" + reason + ")");
    switch (response.status) {
    case 401:
        throw SyncError(SyncProblem::WrongPassword, message);
    case 403:
        throw SyncError(SyncProblem::AccessDenied, message);
    case 404:
        throw SyncError(SyncProblem::DatabaseMissing, message);
    default:
        throw SyncError(SyncProblem::ServerFailed, message);
    }
}

QCoro::Task<CouchClient::Json> CouchClient::serverInfo()
{
    auto sending = send("GET", QString(), {}, std::nullopt, kRequestLimitMs, false);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Reading the server's welcome");
    Json info = parsed(response.body, "its welcome");
    if (!info.is_object() || !info.contains("version"))
        throw SyncError(SyncProblem::ServerFailed, "The server does not speak the CouchDB protocol.");
    co_return info;
}

QCoro::Task<CouchClient::Json> CouchClient::databaseInfo()
{
    auto sending = send("GET", QString(), {}, std::nullopt, kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Reading the database");
    Json info = parsed(response.body, "the database's figures");
    if (!info.is_object() || !info.contains("update_seq"))
        throw SyncError(SyncProblem::ServerFailed, "The server's database has no update sequence.");
    co_return info;
}

QCoro::Task<std::optional<CouchClient::Json>> CouchClient::getLocal(QString id)
{
    auto sending = send("GET", documentPath(QStringLiteral("_local/") + id), {}, std::nullopt, kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status == 404) {
        // A missing document, unless the database itself is gone.
        // (PouchDB and CouchDB give the missing database different reasons.)
        const Json answer = parsed(response.body, "a checkpoint's read");
        const std::string reason = answer.is_object() ? answer.value("reason", std::string()) : std::string();
        if (reason == "no_db_file" || reason == "Database does not exist.")
            fail(response, "Reading a checkpoint");
        co_return std::nullopt;
    }
    if (response.status != 200)
        fail(response, "Reading a checkpoint");
    co_return parsed(response.body, "a checkpoint's read");
}

QCoro::Task<> CouchClient::putLocal(QString id, Json document)
{
    document["_id"] = ("_local/" + id).toStdString();
    // Over the revision this client wrote last, without asking; asked for
    // when the server has another (written by someone else, or never seen).
    for (bool asked = false;; asked = true) {
        const auto last = m_localRevs.constFind(id);
        if (!asked && last == m_localRevs.constEnd())
            asked = true;
        if (asked) {
            auto reading = getLocal(id);
            const std::optional<Json> kept = co_await reading;
            if (kept && kept->contains("_rev") && (*kept)["_rev"].is_string())
                document["_rev"] = (*kept)["_rev"];
            else
                document.erase("_rev");
        } else {
            document["_rev"] = last->toStdString();
        }
        auto sending
            = send("PUT", documentPath(QStringLiteral("_local/") + id), {}, bytesOf(document), kRequestLimitMs);
        const Response response = co_await sending;
        if (response.status == 409 && !asked) {
            m_localRevs.remove(id);
            continue;
        }
        if (response.status != 201 && response.status != 200)
            fail(response, "Writing a checkpoint");
        const Json answer = Json::parse(response.body.toStdString(), nullptr, false);
        if (answer.is_object() && answer.contains("rev") && answer["rev"].is_string())
            m_localRevs.insert(id, QString::fromStdString(answer["rev"].get<std::string>()));
        else
            m_localRevs.remove(id);
        co_return;
    }
}

QCoro::Task<CouchClient::Changes> CouchClient::changes(Json since, int limit, std::optional<int> waitMs)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("style"), QStringLiteral("all_docs"));
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    if (!since.is_null()) {
        // A number on CouchDB 1 and PouchDB, an opaque string on CouchDB 2 and later.
        query.addQueryItem(QStringLiteral("since"),
            QString::fromStdString(since.is_string() ? since.get<std::string>() : since.dump()));
    }
    int limitMs = kRequestLimitMs;
    if (waitMs) {
        query.addQueryItem(QStringLiteral("feed"), QStringLiteral("longpoll"));
        query.addQueryItem(QStringLiteral("timeout"), QString::number(*waitMs));
        limitMs += *waitMs;
    }
    auto sending = send("GET", QStringLiteral("_changes"), query, std::nullopt, limitMs);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Reading the changes");
    const Json answer = parsed(response.body, "the changes");
    if (!answer.is_object() || !answer.contains("results") || !answer["results"].is_array())
        throw SyncError(SyncProblem::ServerFailed, "The server's changes have no results.");
    Changes changes;
    changes.lastSeq = answer.value("last_seq", Json());
    for (const Json &result : answer["results"]) {
        if (!result.is_object() || !result.contains("id") || !result["id"].is_string())
            continue;
        Change change;
        change.id = result["id"].get<std::string>();
        change.seq = result.value("seq", Json());
        change.deleted = result.value("deleted", false);
        if (result.contains("changes") && result["changes"].is_array()) {
            for (const Json &leaf : result["changes"]) {
                if (leaf.is_object() && leaf.contains("rev") && leaf["rev"].is_string())
                    change.revs.push_back(leaf["rev"].get<std::string>());
            }
        }
        changes.results.push_back(std::move(change));
    }
    co_return changes;
}

QCoro::Task<CouchClient::Json> CouchClient::revsDiff(Json revisions)
{
    auto sending = send("POST", QStringLiteral("_revs_diff"), {}, bytesOf(revisions), kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Comparing revisions");
    Json answer = parsed(response.body, "the revisions' comparison");
    if (!answer.is_object())
        throw SyncError(SyncProblem::ServerFailed, "The server's comparison of revisions is not an object.");
    co_return answer;
}

QCoro::Task<> CouchClient::bulkDocs(Json documents)
{
    Json request = {{"docs", std::move(documents)}, {"new_edits", false}};
    auto sending = send("POST", QStringLiteral("_bulk_docs"), {}, bytesOf(request), kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status != 201 && response.status != 200)
        fail(response, "Storing revisions");
    // With new_edits=false a document the server refused is listed with its error.
    const Json answer = parsed(response.body, "the stored revisions");
    if (answer.is_array()) {
        for (const Json &item : answer) {
            if (item.is_object() && item.contains("error")) {
                throw SyncError(SyncProblem::ServerFailed,
                    "The server refused a revision of " + item.value("id", std::string()) + ": "
                        + item.value("error", std::string()) + " " + item.value("reason", std::string()));
            }
        }
    }
}

QCoro::Task<std::vector<CouchClient::Json>> CouchClient::bulkGet(std::vector<Wanted> wanted)
{
    Json docs = Json::array();
    for (const Wanted &one : wanted)
        docs.push_back({{"id", one.id}, {"rev", one.rev}});
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("revs"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("attachments"), QStringLiteral("false"));
    auto sending
        = send("POST", QStringLiteral("_bulk_get"), query, bytesOf(Json{{"docs", std::move(docs)}}), kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Reading revisions");
    // {"results": [{"docs": [{"ok": document}]}]}: each document is read on its own.
    const Json answer = parsed(response.body, "the revisions", 5);
    if (!answer.is_object() || !answer.contains("results") || !answer["results"].is_array())
        throw SyncError(SyncProblem::ServerFailed, "The server's revisions have no results.");
    std::vector<Json> found;
    for (const Json &result : answer["results"]) {
        if (!result.is_object() || !result.contains("docs") || !result["docs"].is_array())
            continue;
        for (const Json &item : result["docs"]) {
            if (item.is_object() && item.contains("ok") && item["ok"].is_object())
                found.push_back(item["ok"]);
        }
    }
    co_return found;
}

QCoro::Task<std::optional<std::string>> CouchClient::attachment(
    QString id, QString name, QString rev, QString into, qint64 length)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("rev"), rev);
    auto file = std::make_shared<QFile>(into);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SyncError(
            SyncProblem::ServerFailed, "An attachment could not be written: " + file->errorString().toStdString());
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Md5);
    auto written = std::make_shared<qint64>(0);
    auto writeFailed = std::make_shared<bool>(false);
    // Checked on the way: nothing past the declared length is taken, and the
    // bytes go to the file as they come, never held whole.
    Sink sink = [file, hash, written, writeFailed, length](const QByteArray &part) {
        *written += part.size();
        if (*written > length)
            return false;
        hash->addData(part);
        if (file->write(part) != part.size()) {
            *writeFailed = true;
            return false;
        }
        return true;
    };
    auto sending = send("GET", documentPath(id) + QLatin1Char('/') + QString::fromLatin1(encoded(name)), query,
        std::nullopt, kRequestLimitMs, true, false, sink);
    Response response;
    try {
        response = co_await sending;
    } catch (const SyncError &error) {
        file->close();
        if (*writeFailed)
            throw SyncError(
                SyncProblem::ServerFailed, "An attachment could not be written: " + file->errorString().toStdString());
        if (error.problem() == SyncProblem::AnswerTooLarge) {
            throw SyncError(SyncProblem::AnswerTooLarge,
                "An attachment of " + id.toStdString() + " is longer than its document says.");
        }
        throw;
    }
    file->close();
    // The database was just read: what is missing is this attachment alone.
    if (response.status == 404)
        co_return std::nullopt;
    if (response.status != 200)
        fail(response, "Reading an attachment");
    if (*written != length) {
        throw SyncError(
            SyncProblem::ServerFailed, "An attachment of " + id.toStdString() + " is shorter than its document says.");
    }
    co_return "md5-" + hash->result().toBase64().toStdString();
}

QCoro::Task<std::vector<CouchClient::Json>> CouchClient::openRevs(QString id, std::vector<std::string> revs)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("revs"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("attachments"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("open_revs"), QString::fromStdString(Json(revs).dump()));
    auto sending = send("GET", documentPath(id), query, std::nullopt, kRequestLimitMs);
    const Response response = co_await sending;
    if (response.status != 200)
        fail(response, "Reading revisions");
    // [{"ok": document}]: each document is read on its own.
    const Json answer = parsed(response.body, "the revisions", 2);
    if (!answer.is_array())
        throw SyncError(SyncProblem::ServerFailed, "The server's revisions are not a list.");
    std::vector<Json> found;
    for (const Json &item : answer) {
        if (item.is_object() && item.contains("ok") && item["ok"].is_object())
            found.push_back(item["ok"]);
    }
    co_return found;
}

} // namespace quillery
