// SPDX-License-Identifier: GPL-3.0-or-later
// Sync as the Settings page drives it, against a real CouchDB-compatible
// server: what the form takes, where the password goes (the password store,
// never the preferences), the status line for each outcome, automatic sync
// between two running machines, and stopping.
#include "data/local/app_database.h"
#include "features/sync/sync_controller.h"
#include "platform/secret_store.h"
#include "tests/support/couch_server.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace quillery;
using namespace quillery::test;

namespace {

// The desktop's password store, or one that is not running.
class FakeSecretStore : public SecretStore {
public:
    std::map<QString, QString> secrets;
    bool running = true;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!running)
            throw Error("no password store");
        const auto it = secrets.find(key);
        co_return it == secrets.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    QCoro::Task<> write(QString key, QString secret) override
    {
        if (!running)
            throw Error("no password store");
        secrets[key] = secret;
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        if (!running)
            throw Error("no password store");
        secrets.erase(key);
        co_return;
    }
};

struct Machine {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    std::unique_ptr<SyncController> controller;

    Machine()
    {
        const QString file = dir.filePath(QStringLiteral("quillery.sqlite"));
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        await(db->hasAnyNotes());
        remake();
    }
    void remake()
    {
        SyncController::Options options;
        options.settleMs = 50;
        options.watchMs = 20000;
        options.retryMs = 60000;
        controller = std::make_unique<SyncController>(
            db.get(), preferences, secrets, AttachmentStorage(dir.filePath(QStringLiteral("attachments"))), options);
    }
    // Waits for the round under way (or the next one) to end.
    bool roundEnds()
    {
        QSignalSpy finished(controller.get(), &SyncController::roundFinished);
        return finished.wait(20000);
    }
    bool holds(const QString &content)
    {
        for (const Note &note : await(db->getAllNotesDesc())) {
            if (note.content == content)
                return true;
        }
        return false;
    }
    // Every value the preferences hold, as text.
    QString storedPreferences() const
    {
        QString all;
        for (const char *key : {SyncController::serverKey, SyncController::databaseKey, SyncController::userKey})
            all += preferences->getString(QString::fromLatin1(key)).value_or(QString()) + QLatin1Char('\n');
        return all;
    }
};

} // namespace

class TestSyncController : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CouchServer> m_server;
    const QString m_user = QStringLiteral("anna");
    const QString m_password = QStringLiteral("correct horse");
    int m_round = 0;
    QString m_database;

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<CouchServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->failure()));
        QVERIFY(m_server->addAdmin(m_user, m_password));
    }
    void init()
    {
        m_database = QStringLiteral("notes-%1").arg(++m_round);
        QCOMPARE(
            m_server->request("PUT", QLatin1Char('/') + m_database, {}, (m_user + ':' + m_password).toUtf8()), 201);
    }

    void theFormTakesOnlyWhatIsSafe_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no address") << ""
                                    << "notes"
                                    << "Enter the server's address, as https://… .";
        QTest::newRow("no scheme") << "couch.example.org"
                                   << "notes"
                                   << "Enter the server's address, as https://… .";
        QTest::newRow("http elsewhere") << "http://192.168.1.20:5984"
                                        << "notes"
                                        << "Sync needs an https address (http only to this computer).";
        QTest::newRow("no database") << "https://couch.example.org"
                                     << "  "
                                     << "Enter the name of the database.";
    }
    void theFormTakesOnlyWhatIsSafe()
    {
        QFETCH(QString, address);
        QFETCH(QString, database);
        QFETCH(QString, problem);
        Machine a;
        QCOMPARE(a.controller->connectTo(address, database, m_user, m_password), problem);
        QVERIFY(!a.controller->isConfigured());
        QCOMPARE(a.controller->statusText(), QStringLiteral("Sync is off."));
        QVERIFY(a.secrets->secrets.empty());
        QVERIFY(a.storedPreferences().trimmed().isEmpty());
    }

    void thePasswordGoesToThePasswordStoreAlone()
    {
        Machine a;
        await(a.db->addNote(QStringLiteral("First note")));
        // Credentials written into the address stay out of the preferences too.
        QUrl address = m_server->url();
        address.setUserName(m_user);
        address.setPassword(QStringLiteral("in the address"));
        QCOMPARE(a.controller->connectTo(address.toString(), m_database, m_user, m_password), QString());
        QVERIFY(a.roundEnds());
        QVERIFY2(a.controller->statusText().startsWith(QStringLiteral("Last synced at")),
            qPrintable(a.controller->statusText()));
        QVERIFY(!a.controller->hasFailed());
        QCOMPARE(a.secrets->secrets.at(QString::fromLatin1(SyncController::passwordKey)), m_password);
        const QString stored = a.storedPreferences();
        QVERIFY(!stored.contains(m_password));
        QVERIFY(!stored.contains(QStringLiteral("in the address")));
        QVERIFY(stored.contains(m_database));

        // The next start reads it back from the store and syncs.
        await(a.db->addNote(QStringLiteral("Written while closed")));
        a.remake();
        QCOMPARE(a.controller->serverAddress(), m_server->url().toString());
        await(a.controller->start());
        QVERIFY(a.roundEnds());
        QVERIFY(!a.controller->hasFailed());
        QByteArray body;
        m_server->request("GET", QLatin1Char('/') + m_database, {}, (m_user + ':' + m_password).toUtf8(), &body);
        QVERIFY2(body.contains("\"doc_count\":2"), body.constData());
    }

    void eachFailureHasItsStatus()
    {
        Machine a;
        QCOMPARE(a.controller->connectTo(m_server->url().toString(), m_database, m_user, QStringLiteral("wrong")),
            QString());
        QVERIFY(a.roundEnds());
        QVERIFY(a.controller->hasFailed());
        QCOMPARE(a.controller->statusText(), QStringLiteral("The server does not accept this user name and password."));

        a.controller->connectTo(m_server->url().toString(), QStringLiteral("nowhere"), m_user, m_password);
        QVERIFY(a.roundEnds());
        QCOMPARE(a.controller->statusText(), QStringLiteral("The server has no database of this name."));

        QUrl closed(QStringLiteral("http://127.0.0.1"));
        closed.setPort(closedPort());
        a.controller->connectTo(closed.toString(), m_database, m_user, m_password);
        QVERIFY(a.roundEnds());
        QCOMPARE(a.controller->statusText(), QStringLiteral("The server cannot be reached."));

        // Without a running password store the password holds for this run.
        Machine b;
        b.secrets->running = false;
        b.controller->connectTo(m_server->url().toString(), m_database, m_user, m_password);
        QVERIFY(b.roundEnds());
        QVERIFY(waitUntil(
            [&] { return b.controller->statusText().contains(QStringLiteral("kept for this session only")); }));
        QVERIFY(!b.controller->hasFailed());
        QVERIFY(!b.storedPreferences().contains(m_password));
    }

    void twoRunningMachinesSeeEachOthersChanges()
    {
        Machine a;
        Machine b;
        for (Machine *machine : {&a, &b}) {
            machine->controller->connectTo(m_server->url().toString(), m_database, m_user, m_password);
            QVERIFY(machine->roundEnds());
        }
        // A change goes out by itself, and the other machine's wait for the
        // server's changes brings it in.
        await(a.db->addNote(QStringLiteral("From the desktop")));
        QVERIFY(waitUntil([&] { return b.holds(QStringLiteral("From the desktop")); }, 15000));
        await(b.db->addNote(QStringLiteral("From the laptop")));
        QVERIFY(waitUntil([&] { return a.holds(QStringLiteral("From the laptop")); }, 15000));

        // Turned off, a change waits for "Sync Now".
        a.controller->setAutomatic(false);
        QCOMPARE(a.preferences->getBool(QString::fromLatin1(SyncController::automaticKey)), false);
        await(a.db->addNote(QStringLiteral("Held back")));
        a.controller->syncNow();
        QVERIFY(waitUntil([&] { return b.holds(QStringLiteral("Held back")); }, 15000));
    }

    void stoppingForgetsTheServerAndThePassword()
    {
        Machine a;
        await(a.db->addNote(QStringLiteral("Synced once")));
        a.controller->connectTo(m_server->url().toString(), m_database, m_user, m_password);
        QVERIFY(a.roundEnds());
        a.controller->stopSyncing();
        QVERIFY(!a.controller->isConfigured());
        QCOMPARE(a.controller->statusText(), QStringLiteral("Sync is off."));
        QVERIFY(a.storedPreferences().trimmed().isEmpty());
        QVERIFY(waitUntil([&] { return a.secrets->secrets.empty(); }));
        // Syncing again later sends no second copy of what went before.
        a.controller->connectTo(m_server->url().toString(), m_database, m_user, m_password);
        QVERIFY(a.roundEnds());
        QByteArray body;
        m_server->request("GET", QLatin1Char('/') + m_database, {}, (m_user + ':' + m_password).toUtf8(), &body);
        QVERIFY2(body.contains("\"doc_count\":1"), body.constData());
    }
};

QTEST_GUILESS_MAIN(TestSyncController)
#include "tst_sync_controller.moc"
