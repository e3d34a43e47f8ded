// SPDX-License-Identifier: GPL-3.0-or-later
// The replication protocol's calls against a real CouchDB-compatible server
// on this machine: checkpoints, changes (also as a longpoll), the revisions a
// side lacks, revisions stored as they were made elsewhere and read back with
// their histories and attachments; and each way a sync can fail, as the
// status line will name it.
#include "features/sync/couch_client.h"
#include "features/sync/revisions.h"
#include "tests/support/couch_server.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace quillery;
using namespace quillery::test;
using Json = CouchClient::Json;

class TestCouchClient : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CouchServer> m_server;
    QNetworkAccessManager m_network;

    CouchEndpoint endpoint(const QString &database, const QString &user = {}, const QString &password = {}) const
    {
        return {m_server->url(), database, user, password};
    }
    // A revision as another replica made it: its id, number and history.
    static Json revision(
        const std::string &id, int generation, const std::vector<std::string> &hashes, Json fields = Json::object())
    {
        Json document = std::move(fields);
        document["_id"] = id;
        document["_rev"] = std::to_string(generation) + "-" + hashes.front();
        document["_revisions"] = {{"start", generation}, {"ids", hashes}};
        return document;
    }
    static SyncProblem problemOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const SyncError &error) {
            return error.problem();
        }
        throw std::runtime_error("The call did not fail");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<CouchServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->failure()));
    }

    void anAddressMustKeepThePasswordSafe_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://couch.example.org:6984" << true;
        QTest::newRow("https with a path") << "https://example.org/couch/" << true;
        QTest::newRow("http to this machine") << "http://127.0.0.1:5984" << true;
        QTest::newRow("http to another loopback address") << "http://127.0.0.2:5984" << true;
        QTest::newRow("http to localhost") << "http://localhost:5984" << true;
        QTest::newRow("http to IPv6 loopback") << "http://[::1]:5984" << true;
        QTest::newRow("http to the local network") << "http://192.168.1.20:5984" << false;
        QTest::newRow("http to a name") << "http://couch.example.org" << false;
        QTest::newRow("a name that starts like loopback") << "http://127.0.0.1.example.org" << false;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void anAddressMustKeepThePasswordSafe()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(CouchEndpoint::isAllowed(QUrl(address)), allowed);
        if (!allowed) {
            CouchClient client(&m_network, {QUrl(address), QStringLiteral("notes"), {}, {}});
            QCOMPARE(problemOf([&] { await(client.databaseInfo()); }), SyncProblem::AddressNotAllowed);
        }
    }

    void checkpointsAreKeptAndOverwritten()
    {
        QCOMPARE(m_server->request("PUT", QStringLiteral("/checkpoints")), 201);
        CouchClient client(&m_network, endpoint(QStringLiteral("checkpoints")));
        QVERIFY(await(client.serverInfo()).contains("version"));
        QVERIFY(await(client.databaseInfo())["doc_count"] == 0);
        QCOMPARE(await(client.getLocal(QStringLiteral("replication-a"))), std::nullopt);

        await(client.putLocal(QStringLiteral("replication-a"), {{"last_seq", 5}}));
        // The second write goes over the first's revision.
        await(client.putLocal(QStringLiteral("replication-a"), {{"last_seq", 9}}));
        const std::optional<Json> kept = await(client.getLocal(QStringLiteral("replication-a")));
        QVERIFY(kept);
        QVERIFY((*kept)["last_seq"] == 9);
        // Written by another client meanwhile: the next write still goes over it.
        CouchClient other(&m_network, endpoint(QStringLiteral("checkpoints")));
        await(other.putLocal(QStringLiteral("replication-a"), {{"last_seq", 10}}));
        await(client.putLocal(QStringLiteral("replication-a"), {{"last_seq", 11}}));
        QVERIFY((*await(client.getLocal(QStringLiteral("replication-a"))))["last_seq"] == 11);
        // An id with characters a path gives a meaning to.
        await(client.putLocal(QStringLiteral("a/b?c#d e"), {{"last_seq", 1}}));
        QVERIFY((*await(client.getLocal(QStringLiteral("a/b?c#d e"))))["last_seq"] == 1);
        // Local documents are not replicated: the changes do not list them.
        QVERIFY(await(client.changes(Json(), 100)).results.empty());
    }

    // The client's connections send at once: a request's last segment never
    // waits for the server's delayed acknowledgement.
    void connectionsGoWithoutDelay()
    {
        QCOMPARE(m_server->request("PUT", QStringLiteral("/nodelay")), 201);
        CouchClient client(&m_network, endpoint(QStringLiteral("nodelay")));
        QVERIFY(await(client.databaseInfo())["doc_count"] == 0);
        int checked = 0;
        for (const QFileInfo &entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
            if (!entry.symLinkTarget().contains(QLatin1String("socket:")))
                continue;
            const int fd = entry.fileName().toInt();
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0
                || (peer.ss_family != AF_INET && peer.ss_family != AF_INET6))
                continue;
            const quint16 port = ntohs(peer.ss_family == AF_INET ? reinterpret_cast<sockaddr_in &>(peer).sin_port
                                                                 : reinterpret_cast<sockaddr_in6 &>(peer).sin6_port);
            if (port != m_server->url().port())
                continue;
            int noDelay = 0;
            length = sizeof noDelay;
            QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
            QVERIFY2(noDelay != 0, qPrintable(QStringLiteral("socket %1").arg(fd)));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    void revisionsMadeElsewhereAreStoredAndReadBack()
    {
        QCOMPARE(m_server->request("PUT", QStringLiteral("/revisions")), 201);
        CouchClient client(&m_network, endpoint(QStringLiteral("revisions")));
        const QByteArray photo = QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(3000, '\x7f');
        Json withPhoto = revision("note-1", 2, {"bbbb", "aaaa"}, {{"type", "note"}, {"content", "Straße 😀"}});
        withPhoto["_attachments"]["photo.jpg"]
            = {{"content_type", "image/jpeg"}, {"data", photo.toBase64().toStdString()}};
        const Json stack = revision("stack-1", 1, {"cccc"}, {{"type", "stack"}, {"name", "Ideas"}});
        await(client.bulkDocs(Json::array({withPhoto, stack})));

        // What a replicator asks before it sends: only what the other side lacks.
        const Json missing = await(client.revsDiff({{"note-1", {"2-bbbb", "3-dddd"}}, {"stack-1", {"1-cccc"}}}));
        QCOMPARE(missing.size(), size_t(1));
        QVERIFY(missing["note-1"]["missing"] == Json::array({"3-dddd"}));

        CouchClient::Changes changes = await(client.changes(Json(), 100));
        QCOMPARE(changes.results.size(), size_t(2));
        std::map<std::string, std::vector<std::string>> leaves;
        for (const auto &change : changes.results)
            leaves[change.id] = change.revs;
        QCOMPARE(leaves["note-1"], std::vector<std::string>{"2-bbbb"});

        const std::vector<Json> read = await(client.openRevs(QStringLiteral("note-1"), {"2-bbbb", "9-zzzz"}));
        QCOMPARE(read.size(), size_t(1));
        QVERIFY(read[0]["content"] == "Straße 😀");
        QVERIFY(read[0]["_revisions"]["ids"] == Json::array({"bbbb", "aaaa"}));
        const QByteArray back = QByteArray::fromBase64(
            QByteArray::fromStdString(read[0]["_attachments"]["photo.jpg"]["data"].get<std::string>()));
        QCOMPARE(back, photo);

        // Another machine's edit of the same first revision: both leaves
        // stay, and the changes name them both.
        await(client.bulkDocs(Json::array(
            {revision("note-1", 2, {"eeee", "aaaa"}, {{"type", "note"}, {"content", "changed elsewhere"}})})));
        changes = await(client.changes(changes.lastSeq, 100));
        QCOMPARE(changes.results.size(), size_t(1));
        std::vector<std::string> both = changes.results[0].revs;
        std::sort(both.begin(), both.end());
        QCOMPARE(both, (std::vector<std::string>{"2-bbbb", "2-eeee"}));

        // A deletion arrives as a tombstone.
        Json gone = revision("stack-1", 2, {"ffff", "cccc"});
        gone["_deleted"] = true;
        await(client.bulkDocs(Json::array({gone})));
        changes = await(client.changes(changes.lastSeq, 100));
        QCOMPARE(changes.results.size(), size_t(1));
        QVERIFY(changes.results[0].deleted);
    }

    // Every replica must pick the same leaf as the document's winner, or two
    // machines would show different texts for one note: ours against the
    // server's own choice.
    void theWinnerIsTheServersWinner_data()
    {
        QTest::addColumn<QStringList>("leaves"); // "rev" or "rev deleted", each on top of 1-root
        QTest::newRow("the greater hash") << QStringList{"2-aaaa", "2-ffff"};
        QTest::newRow("the deeper edit") << QStringList{"3-0000", "2-ffff"};
        QTest::newRow("a live leaf beats a deeper deletion") << QStringList{"2-aaaa", "4-ffff deleted"};
        QTest::newRow("hashes compared as text") << QStringList{"2-9", "2-10"};
        QTest::newRow("three branches") << QStringList{"2-c1", "2-c3", "2-c2 deleted"};
    }
    void theWinnerIsTheServersWinner()
    {
        QFETCH(QStringList, leaves);
        static int round = 0;
        const std::string id = "contest-" + std::to_string(++round);
        if (round == 1)
            QCOMPARE(m_server->request("PUT", QStringLiteral("/contest")), 201);
        CouchClient client(&m_network, endpoint(QStringLiteral("contest")));
        std::vector<revisions::Leaf> ours;
        Json documents = Json::array();
        for (const QString &leaf : leaves) {
            const QStringList parts = leaf.split(QLatin1Char(' '));
            const auto revision = revisions::Revision::parse(parts[0].toStdString());
            QVERIFY(revision);
            // A chain from 1-root up to the leaf.
            std::vector<std::string> ids{revision->hash};
            for (long long generation = revision->generation - 1; generation > 1; --generation)
                ids.push_back("mid" + std::to_string(generation) + revision->hash);
            ids.push_back("root");
            Json document = {{"_id", id}, {"_rev", revision->text()}, {"content", leaf.toStdString()},
                {"_revisions", {{"start", revision->generation}, {"ids", ids}}}};
            const bool deleted = parts.size() > 1;
            if (deleted)
                document["_deleted"] = true;
            documents.push_back(document);
            ours.push_back({revision->text(), deleted});
        }
        await(client.bulkDocs(documents));
        QByteArray answer;
        QCOMPARE(
            m_server->request("GET", QStringLiteral("/contest/") + QString::fromStdString(id), {}, {}, &answer), 200);
        const Json shown = Json::parse(answer.toStdString());
        QCOMPARE(revisions::winner(ours), std::optional<std::string>(shown["_rev"].get<std::string>()));
    }

    void revisionsAreMadeAlikeOnEveryMachine()
    {
        using revisions::Revision;
        const Json body = {{"type", "note"}, {"content", "milk"}};
        const Revision first = revisions::next(std::nullopt, body, false);
        QCOMPARE(first.generation, 1);
        QCOMPARE(first.hash.size(), size_t(32));
        // The same edit of the same revision is one revision wherever it is made.
        QCOMPARE(revisions::next(first, body, false), revisions::next(first, body, false));
        const Revision second = revisions::next(first, {{"type", "note"}, {"content", "oat milk"}}, false);
        QCOMPARE(second.generation, 2);
        QVERIFY(second.hash != revisions::next(first, body, false).hash);
        QVERIFY(revisions::next(first, body, true).hash != revisions::next(first, body, false).hash);
        QVERIFY(revisions::next(second, body, false).hash != revisions::next(first, body, false).hash);
        QCOMPARE(Revision::parse(second.text()), std::optional<Revision>(second));
        for (const char *bad : {"", "abc", "0-abc", "-abc", "1-", "1x-abc", "99999999999999999999-a"})
            QVERIFY2(!Revision::parse(bad), bad);
        QCOMPARE(revisions::winner({{"garbage"}}), std::nullopt);

        // A history holds no more ancestors than the revision has.
        const Json kept = revisions::history(second, {first.hash, "older", "oldest"});
        QVERIFY(kept == Json({{"start", 2}, {"ids", {second.hash, first.hash}}}));

        const std::string settled = revisions::uuidFor("note-1 2-bbbb");
        QCOMPARE(settled, revisions::uuidFor("note-1 2-bbbb"));
        QVERIFY(settled != revisions::uuidFor("note-1 2-eeee"));
        const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY(uuid.match(QString::fromStdString(settled)).hasMatch());
        QVERIFY(revisions::newUuid() != revisions::newUuid());
    }

    void aLongpollAnswersWhenAChangeComes()
    {
        QCOMPARE(m_server->request("PUT", QStringLiteral("/waiting")), 201);
        CouchClient client(&m_network, endpoint(QStringLiteral("waiting")));
        const Json since = await(client.changes(Json(), 100)).lastSeq;
        std::optional<CouchClient::Changes> answered;
        // The coroutine's captures live in the lambda, which must outlive it.
        auto wait = [&]() -> QCoro::Task<> { answered = co_await client.changes(since, 100, 30000); };
        auto waiting = wait();
        QTest::qWait(0);
        QVERIFY(!answered);
        CouchClient writer(&m_network, endpoint(QStringLiteral("waiting")));
        await(writer.bulkDocs(Json::array({revision("note-9", 1, {"abcd"}, {{"content", "typed on B"}})})));
        QVERIFY(QTest::qWaitFor([&] { return answered.has_value(); }, 20000));
        QCOMPARE(answered->results.size(), size_t(1));
        QCOMPARE(answered->results[0].id, std::string("note-9"));
    }

    void aCertificateThisMachineDoesNotTrustIsRefused()
    {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-days", "2", "-keyout", dir.filePath("key.pem"), "-out",
                dir.filePath("cert.pem")});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile certificate(dir.filePath("cert.pem"));
        QFile key(dir.filePath("key.pem"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QHttpServer server;
        server.route("/", [] {
            return QHttpServerResponse(QJsonObject{{"couchdb", "Welcome"}, {"version", "3.3.3"}});
        });
        server.sslSetup(QSslCertificate(certificate.readAll()), QSslKey(key.readAll(), QSsl::Rsa));
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        CouchClient client(&m_network,
            {QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)), QStringLiteral("notes"), "alice", "secret"});
        QCOMPARE(problemOf([&] { await(client.serverInfo()); }), SyncProblem::CertificateNotTrusted);
    }

    void eachFailureIsNamed()
    {
        QCOMPARE(m_server->request("PUT", QStringLiteral("/guarded")), 201);
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        QCOMPARE(problemOf([&] {
            await(CouchClient(&m_network, {closed, "notes", {}, {}}).databaseInfo());
        }),
            SyncProblem::ServerUnreachable);
        QCOMPARE(problemOf([&] { await(CouchClient(&m_network, endpoint(QStringLiteral("absent"))).databaseInfo()); }),
            SyncProblem::DatabaseMissing);
        QCOMPARE(problemOf([&] {
            await(CouchClient(&m_network, endpoint(QStringLiteral("absent"))).getLocal(QStringLiteral("x")));
        }),
            SyncProblem::DatabaseMissing);
        // https to a server that speaks only http.
        QUrl secure = m_server->url();
        secure.setScheme(QStringLiteral("https"));
        QCOMPARE(problemOf([&] {
            await(CouchClient(&m_network, {secure, "guarded", {}, {}}).databaseInfo());
        }),
            SyncProblem::ServerUnreachable);

        // Once there is an administrator, the server asks who signs in.
        QVERIFY(m_server->addAdmin(QStringLiteral("alice"), QStringLiteral("correct horse")));
        QCOMPARE(problemOf([&] {
            await(CouchClient(&m_network, endpoint(QStringLiteral("guarded"), "alice", "wrong")).databaseInfo());
        }),
            SyncProblem::WrongPassword);
        const Json info = await(
            CouchClient(&m_network, endpoint(QStringLiteral("guarded"), "alice", "correct horse")).databaseInfo());
        QVERIFY(info.contains("update_seq"));

        // A server that goes away between two calls.
        CouchClient client(&m_network, endpoint(QStringLiteral("guarded"), "alice", "correct horse"));
        m_server->kill();
        QCOMPARE(problemOf([&] { await(client.changes(Json(), 10)); }), SyncProblem::ServerUnreachable);
    }
};

QTEST_GUILESS_MAIN(TestCouchClient)
#include "tst_couch_client.moc"
