// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHost, "quillery.host", QtWarningMsg)

namespace quillery::host {

namespace {

constexpr int kWaitMs = 1000;
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
{
    const QByteArray key
        = QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(24);
    // The user's own runtime folder where there is one, so other accounts see no socket.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("quillery-") + QString::fromLatin1(key);
    m_name = !runtime.isEmpty() && QDir(runtime).exists() ? QDir(runtime).filePath(name) : name;
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

bool SingleInstance::claim()
{
    QLocalSocket running;
    running.connectToServer(m_name);
    if (running.waitForConnected(kWaitMs)) {
        running.write(kComeForward);
        running.waitForBytesWritten(kWaitMs);
        running.disconnectFromServer();
        qCDebug(lcHost) << "Another Quillery runs on this data folder; asked it to come forward";
        return false;
    }
    // Nobody answered: any socket there was left by a program that ended.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name))
        qCWarning(lcHost) << "Cannot watch for a second start:" << m_server.errorString();
    else
        qCDebug(lcHost) << "Quillery runs; a second start comes here";
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket *caller = m_server.nextPendingConnection()) {
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
            if (caller->readAll().contains(kComeForward.trimmed())) {
                qCDebug(lcHost) << "Brought forward by a second start";
                Q_EMIT activationRequested();
            }
        });
    }
}

} // namespace quillery::host
