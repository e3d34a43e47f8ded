// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

// Lets the first start on a data folder listen on a local socket and turns later starts into a
// request to it. The constructor derives the socket name, claim() either delivers the request or
// begins listening, and answer() turns incoming requests into activationRequested. claim() blocks
// for its waits, while answer() needs a running event loop.
Q_LOGGING_CATEGORY(lcHost, "quillery.host", QtWarningMsg)

namespace quillery::host {

namespace {

constexpr int kWaitMs = 1000;
// A note is stored once the store's writes before it are done: a busy store
// may take a while, a running Quillery that never answers does not hold a
// script for ever.
constexpr int kCaptureWaitMs = 60000;
const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
const QByteArray kQuickNote = QByteArrayLiteral("quick-note\n");
// "capture <the text in base64>\n", answered "stored\n" or "failed <message in base64>\n".
const QByteArray kCapture = QByteArrayLiteral("capture ");
const QByteArray kStored = QByteArrayLiteral("stored");
const QByteArray kFailed = QByteArrayLiteral("failed ");
// Past this a line is no request of ours: the longest note, in base64, and more.
constexpr qsizetype kMaxLine = 2 * 1024 * 1024;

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

bool SingleInstance::claim(Request request)
{
    QLocalSocket running;
    running.connectToServer(m_name);
    if (running.waitForConnected(kWaitMs)) {
        running.write(request == Request::QuickNote ? kQuickNote : kComeForward);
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

std::optional<SingleInstance::CaptureAnswer> SingleInstance::deliverCapture(const QString &text)
{
    QLocalSocket running;
    running.connectToServer(m_name);
    if (!running.waitForConnected(kWaitMs))
        return std::nullopt;
    running.write(kCapture + text.toUtf8().toBase64() + '\n');
    if (!running.waitForBytesWritten(kWaitMs))
        return CaptureAnswer{false, QStringLiteral("The running Quillery did not take the note.")};
    QByteArray line;
    while (!line.endsWith('\n') && line.size() < kMaxLine) {
        if (!running.waitForReadyRead(kCaptureWaitMs))
            return CaptureAnswer{false, QStringLiteral("The running Quillery did not say whether it stored the note.")};
        line += running.readAll();
    }
    line = line.trimmed();
    if (line == kStored)
        return CaptureAnswer{true, QString()};
    if (line.startsWith(kFailed))
        return CaptureAnswer{false, QString::fromUtf8(QByteArray::fromBase64(line.mid(kFailed.size())))};
    return CaptureAnswer{false, QStringLiteral("The running Quillery gave an answer this version does not know.")};
}

void SingleInstance::answer()
{
    while (QLocalSocket *caller = m_server.nextPendingConnection()) {
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
            QByteArray pending = caller->property("pending").toByteArray() + caller->readAll();
            qsizetype end = 0;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                take(caller, line);
            }
            if (pending.size() > kMaxLine) {
                qCWarning(lcHost) << "A second start sent a request too long to read; it is dropped";
                caller->abort();
                return;
            }
            caller->setProperty("pending", pending);
        });
    }
}

void SingleInstance::take(QLocalSocket *caller, const QByteArray &line)
{
    if (line == kComeForward.trimmed()) {
        qCDebug(lcHost) << "Brought forward by a second start";
        Q_EMIT activationRequested();
        return;
    }
    if (line == kQuickNote.trimmed()) {
        qCDebug(lcHost) << "A second start asked for the quick note";
        Q_EMIT quickNoteRequested();
        return;
    }
    if (!line.startsWith(kCapture))
        return;
    const QString text = QString::fromUtf8(QByteArray::fromBase64(line.mid(kCapture.size())));
    QPointer<QLocalSocket> to(caller);
    Q_EMIT captureRequested(text, [to](bool stored, const QString &message) {
        if (!to || to->state() != QLocalSocket::ConnectedState)
            return;
        to->write(stored ? kStored + '\n' : kFailed + message.toUtf8().toBase64() + '\n');
        to->flush();
    });
}

} // namespace quillery::host
