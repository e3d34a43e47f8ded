// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/couch_server.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTest>

namespace quillery::test {

namespace {

constexpr const char *kServer = QUILLERY_TEST_COUCH_SERVER;

} // namespace

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

CouchServer::CouchServer()
{
    if (!QFileInfo::exists(QString::fromUtf8(kServer))) {
        m_failure = QStringLiteral("%1 is missing: scripts/test fetches it").arg(QString::fromUtf8(kServer));
        return;
    }
    m_port = closedPort();
    m_process = std::make_unique<QProcess>();
    // It writes its settings and log into the folder it runs in.
    m_process->setWorkingDirectory(m_dir.path());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QString::fromUtf8(kServer),
        {QStringLiteral("--in-memory"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
            QString::number(m_port)});
    QByteArray said;
    const bool started = QTest::qWaitFor(
        [&] {
            said += m_process->readAll();
            return said.contains("has started on") || m_process->state() == QProcess::NotRunning;
        },
        60000);
    m_running = started && m_process->state() == QProcess::Running;
    if (!m_running)
        m_failure = QStringLiteral("pouchdb-server did not start: ") + QString::fromUtf8(said);
}

CouchServer::~CouchServer()
{
    kill();
}

void CouchServer::kill()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_running = false;
}

QUrl CouchServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

int CouchServer::request(const QByteArray &verb, const QString &path, const QByteArray &body, const QByteArray &user,
    QByteArray *answer) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(url().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!user.isEmpty())
        request.setRawHeader("Authorization", "Basic " + user.toBase64());
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (answer)
        *answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

bool CouchServer::addAdmin(const QString &name, const QString &password) const
{
    return request("PUT", QStringLiteral("/_config/admins/") + name,
               QByteArray("\"") + password.toUtf8() + QByteArray("\""))
        == 200;
}

} // namespace quillery::test
