// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace quillery::test {

// A web server on 127.0.0.1 with pages the test writes. Paths it was not
// given answer 404. Every request is logged with its headers.
class TestWebServer {
public:
    struct Page {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    struct Request {
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        // The value of a header (any letter case); empty when absent.
        QByteArray header(const QByteArray &name) const;
    };

    TestWebServer();

    QUrl url(const QString &path) const;
    void serve(const QString &path, Page page);
    void serveHtml(const QString &path, const QByteArray &html) { serve(path, Page{200, "text/html", html, {}}); }
    void redirect(const QString &path, const QString &location, int status = 302);

    QList<Request> requests;
    qsizetype requestsFor(const QString &path) const;

private:
    QHttpServer m_server;
    QHash<QString, Page> m_pages;
    quint16 m_port = 0;
};

} // namespace quillery::test
