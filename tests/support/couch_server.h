// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace quillery::test {

// A CouchDB-compatible server (pouchdb-server, its databases in memory) on
// 127.0.0.1 and a port of its own, for as long as the object lives.
class CouchServer {
public:
    CouchServer();
    ~CouchServer();
    CouchServer(const CouchServer &) = delete;
    CouchServer &operator=(const CouchServer &) = delete;

    // Whether it answers; why not, when it does not.
    bool isRunning() const { return m_running; }
    const QString &failure() const { return m_failure; }

    QUrl url() const;
    // One request of the test's own (making databases and users), answered
    // before it returns: the status, and the body into `body` when given.
    int request(const QByteArray &verb, const QString &path, const QByteArray &body = {}, const QByteArray &user = {},
        QByteArray *answer = nullptr) const;
    // Makes an administrator: from then on the server asks who signs in.
    bool addAdmin(const QString &name, const QString &password) const;

    // Ends the server as a crash would.
    void kill();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    bool m_running = false;
    QString m_failure;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace quillery::test
