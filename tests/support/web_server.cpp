// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/web_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace quillery::test {

QByteArray TestWebServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestWebServer::TestWebServer()
{
    m_server.route(QStringLiteral("/<arg>"), [this](const QUrl &rest, const QHttpServerRequest &request) {
        const QString path = QLatin1Char('/') + rest.path();
        requests.append(Request{path, request.headers()});
        const auto found = m_pages.constFind(path);
        if (found == m_pages.constEnd())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        QHttpServerResponse response(
            found->contentType, found->body, static_cast<QHttpServerResponse::StatusCode>(found->status));
        for (const auto &[name, value] : found->headers)
            response.addHeader(name, value);
        return response;
    });
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestWebServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void TestWebServer::serve(const QString &path, Page page)
{
    m_pages.insert(path, std::move(page));
}

void TestWebServer::redirect(const QString &path, const QString &location, int status)
{
    serve(path, Page{status, "text/html", {}, {{"Location", location.toUtf8()}}});
}

qsizetype TestWebServer::requestsFor(const QString &path) const
{
    return std::count_if(requests.begin(), requests.end(), [&](const Request &r) { return r.path == path; });
}

} // namespace quillery::test
