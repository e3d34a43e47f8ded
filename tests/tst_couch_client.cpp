// SPDX-License-Identifier: GPL-3.0-or-later
// The replication protocol's calls against a real CouchDB-compatible server
// on this machine: checkpoints, changes (also as a longpoll), the revisions a
// side lacks, revisions stored as they were made elsewhere and read back with
// their histories and attachments; and each way a sync can fail, as the
// status line will name it.
#include "features/sync/couch_client.h"
#include "tests/support/couch_server.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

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
        // An id with characters a path gives a meaning to.
        await(client.putLocal(QStringLiteral("a/b?c#d e"), {{"last_seq", 1}}));
        QVERIFY((*await(client.getLocal(QStringLiteral("a/b?c#d e"))))["last_seq"] == 1);
        // Local documents are not replicated: the changes do not list them.
        QVERIFY(await(client.changes(Json(), 100)).results.empty());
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
        const QByteArray back
            = QByteArray::fromBase64(QByteArray::fromStdString(read[0]["_attachments"]["photo.jpg"]["data"].get<std::string>()));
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
        QCOMPARE(problemOf([&] { await(CouchClient(&m_network, {closed, "notes", {}, {}}).databaseInfo()); }),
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
        QCOMPARE(problemOf([&] { await(CouchClient(&m_network, {secure, "guarded", {}, {}}).databaseInfo()); }),
            SyncProblem::ServerUnreachable);

        // Once there is an administrator, the server asks who signs in.
        QVERIFY(m_server->addAdmin(QStringLiteral("alice"), QStringLiteral("correct horse")));
        QCOMPARE(problemOf([&] {
            await(CouchClient(&m_network, endpoint(QStringLiteral("guarded"), "alice", "wrong")).databaseInfo());
        }),
            SyncProblem::WrongPassword);
        const Json info
            = await(CouchClient(&m_network, endpoint(QStringLiteral("guarded"), "alice", "correct horse")).databaseInfo());
        QVERIFY(info.contains("update_seq"));

        // A server that goes away between two calls.
        CouchClient client(&m_network, endpoint(QStringLiteral("guarded"), "alice", "correct horse"));
        m_server->kill();
        QCOMPARE(problemOf([&] { await(client.changes(Json(), 10)); }), SyncProblem::ServerUnreachable);
    }
};

QTEST_GUILESS_MAIN(TestCouchClient)
#include "tst_couch_client.moc"
