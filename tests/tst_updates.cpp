// SPDX-License-Identifier: GPL-3.0-or-later
// The update feed read from a web server on 127.0.0.1 started here, its
// version rules, and the update controller over in-memory preferences.
#include "features/updates/update_checker.h"
#include "features/updates/update_controller.h"
#include "platform/package_info.h"
#include "platform/preferences.h"
#include "tests/support/fixed_services.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"
#include "tests/support/web_server.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quillery;
using namespace quillery::test;
using namespace std::chrono_literals;

namespace {

QByteArray feed(
    qint64 build, const QString &minimum = QStringLiteral("1.0.0"), const QString &version = QStringLiteral("1.3.0"))
{
    return QStringLiteral("{\"version\":\"%1\",\"buildNumber\":%2,\"releaseDate\":\"2026-11-30T10:00:00Z\","
                          "\"downloadUrl\":\"https://quillery.app/download\",\"releaseNotes\":\"Faster search.\","
                          "\"minimumVersion\":\"%3\",\"critical\":false,\"extra\":1}")
        .arg(version)
        .arg(build)
        .arg(minimum)
        .toUtf8();
}

// Serves as the address the test server answers on and as the path theBuildNumberDecides() expects
// in the recorded request, so the checker must build this very path from its base address.
const QString kFeedPath = QStringLiteral("/api/updates/linux/latest.json");

// File-wide because a Qt message handler is a plain function pointer and can capture nothing; a
// test clears it before installing keepLog().
QStringList s_log;
// Keeps the lines of the updates category and drops the others. While this handler is installed
// nothing is printed, so it should stay in place just for the call being watched.
void keepLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "quillery.updates")
        s_log.append(message);
}

// Takes connections and never answers them.
struct SilentServer {
    QTcpServer server;
    // The accepted sockets stay children of the server and are freed with it, so the list owns
    // nothing. Its size tells a test that a connection has really arrived.
    QList<QTcpSocket *> held;
    SilentServer()
    {
        // No port is given, so the system picks a free one and parallel runs don't collide. url()
        // reads that port back and is therefore useful just after a successful listen.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] { held.append(server.nextPendingConnection()); });
    }
    bool isListening() const { return server.isListening(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())); }
};

} // namespace

class TestUpdates : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object. Requests recorded by earlier tests and rows are still in
    // it, so a test that counts them must clear the list first.
    TestWebServer m_server;

    std::shared_ptr<FixedPackageInfo> m_package;

    UpdateChecker::Options options()
    {
        UpdateChecker::Options options;
        // The address is asked for with "/" and then stripped of its path, leaving scheme, host
        // and port. kFeedPath brings its own leading slash.
        QUrl base = m_server.url(QStringLiteral("/"));
        base.setPath(QString());
        options.baseUrl = base;
        // Bounds a test whose answer fails to come to about two seconds; tests that need another
        // limit overwrite the copy they get.
        options.timeLimit = 2000ms;
        return options;
    }

private Q_SLOTS:
    void init() { m_package = std::make_shared<FixedPackageInfo>(QStringLiteral("1.2.0"), 5); }

    void theBuildNumberDecides_data()
    {
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("outcome");
        QTest::newRow("equal") << qint64(5) << "1.3.0" << int(UpdateChecker::Outcome::UpToDate);
        QTest::newRow("lower") << qint64(4) << "9.0.0" << int(UpdateChecker::Outcome::UpToDate);
        QTest::newRow("higher with an older version text")
            << qint64(6) << "1.0.0" << int(UpdateChecker::Outcome::UpdateAvailable);
    }

    void theBuildNumberDecides()
    {
        QFETCH(qint64, build);
        QFETCH(QString, version);
        QFETCH(int, outcome);
        m_server.serve(kFeedPath, {200, "application/json", feed(build, QStringLiteral("1.0.0"), version), {}});
        m_server.requests.clear();
        UpdateChecker checker(m_package, options());
        const UpdateChecker::Result result = await(checker.check());
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.update.has_value(), outcome == int(UpdateChecker::Outcome::UpdateAvailable));
        if (result.update) {
            QCOMPARE(result.update->buildNumber, build);
            QCOMPARE(result.update->releaseNotes, QStringLiteral("Faster search."));
        }
        // One GET of the platform's feed, asking for JSON.
        QCOMPARE(m_server.requests.size(), 1);
        QCOMPARE(m_server.requests.first().path, kFeedPath);
        QCOMPARE(m_server.requests.first().header("Accept"), QByteArray("application/json"));
        QCOMPARE(checker.currentVersion(), std::optional<QString>(QStringLiteral("1.2.0")));
    }

    void theVersionRule_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("forced");
        QTest::newRow("1.1.9 below 1.2.0") << "1.1.9"
                                           << "1.2.0" << true;
        QTest::newRow("equal") << "1.2.0"
                               << "1.2.0" << false;
        QTest::newRow("numbers, not text") << "1.10.0"
                                           << "1.2.0" << false;
        QTest::newRow("x counts as 0") << "1.2.0"
                                       << "1.2.x" << false;
        QTest::newRow("fourth component ignored") << "2.0.0.1"
                                                  << "2.0.0.9" << false;
        QTest::newRow("suffix counts as 0") << "2.0.1-beta"
                                            << "2.0.1" << true;
        QTest::newRow("white space and sign") << " 1 . +2 . 3"
                                              << "1.2.3" << false;
        QTest::newRow("major decides") << "0.9.9"
                                       << "1.0.0" << true;
    }

    void theVersionRule()
    {
        QFETCH(QString, running);
        QFETCH(QString, minimum);
        QFETCH(bool, forced);
        UpdateInfo info;
        info.minimumVersion = minimum;
        QCOMPARE(info.requiresForceUpdate(running), forced);
        // The result has three numbers, with the unreadable last one present as 0 instead of left
        // out.
        QCOMPARE(UpdateInfo::parseVersion(QStringLiteral("2.0.1-beta")), (QList<int>{2, 0, 0}));
    }

    void unusableAnswersFindNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray good = feed(9);
        auto replaced = [&](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
        QTest::newRow("404") << 404 << QByteArray("application/json") << good;
        QTest::newRow("500") << 500 << QByteArray("application/json") << good;
        QTest::newRow("not JSON") << 200 << QByteArray("application/json") << QByteArray("<html>");
        QTest::newRow("an array") << 200 << QByteArray("application/json") << QByteArray("[1]");
        QTest::newRow("build with a fraction")
            << 200 << QByteArray("application/json") << replaced("\"buildNumber\":9", "\"buildNumber\":9.5");
        QTest::newRow("critical as text")
            << 200 << QByteArray("application/json") << replaced("\"critical\":false", "\"critical\":\"false\"");
        QTest::newRow("null version") << 200 << QByteArray("application/json")
                                      << replaced("\"version\":\"1.3.0\"", "\"version\":null");
        QTest::newRow("no download address") << 200 << QByteArray("application/json")
                                             << replaced("\"downloadUrl\":\"https://quillery.app/download\",", "");
        QTest::newRow("a date that is none")
            << 200 << QByteArray("application/json") << replaced("2026-11-30T10:00:00Z", "next Tuesday");
        QTest::newRow("an unknown charset") << 200 << QByteArray("application/json; charset=klingon") << good;
    }

    void unusableAnswersFindNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        m_server.serve(kFeedPath, {status, contentType, body, {}});
        s_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        UpdateChecker checker(m_package, options());
        const UpdateChecker::Result result = await(checker.check());
        qInstallMessageHandler(previous);
        QCOMPARE(result.outcome, UpdateChecker::Outcome::Failed);
        QVERIFY(!result.update);
        QCOMPARE(s_log, QStringList{QStringLiteral("Update check response: %1").arg(status)});
        QCOMPARE(await(checker.checkForUpdates()), std::nullopt);
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("JSON without charset is UTF-8") << QByteArray("application/json") << QByteArray("UTF-8");
        QTest::newRow("named Latin-1") << QByteArray("application/json; charset=ISO-8859-1")
                                       << QByteArray("ISO-8859-1");
        QTest::newRow("named in quotes") << QByteArray("application/json; charset=\"utf-16le\"")
                                         << QByteArray("UTF-16LE");
        QTest::newRow("other type without charset is Latin-1") << QByteArray("text/plain") << QByteArray("ISO-8859-1");
    }

    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, encoding);
        const QString text = QString::fromUtf8(feed(9)).replace(
            QStringLiteral("Faster search."), QStringLiteral("Schnellere Suche für alle."));
        QStringEncoder encoder(encoding.constData());
        const QByteArray body = encoder.encode(text);
        m_server.serve(kFeedPath, {200, contentType, body, {}});
        UpdateChecker checker(m_package, options());
        const auto update = await(checker.checkForUpdates());
        QVERIFY(update);
        QCOMPARE(update->releaseNotes, QStringLiteral("Schnellere Suche für alle."));
    }

    void noAnswerInTimeFindsNothing()
    {
        SilentServer silent;
        QVERIFY(silent.isListening());
        UpdateChecker::Options slow = options();
        slow.baseUrl = silent.url();
        slow.timeLimit = 300ms;
        UpdateChecker checker(m_package, slow);
        const UpdateChecker::Result result = await(checker.check());
        QCOMPARE(result.outcome, UpdateChecker::Outcome::Failed);
        QCOMPARE(silent.held.size(), 1);
    }

    // The checker goes while its request is unanswered: the check ends with
    // nothing found instead of waiting for ever (its coroutine would leak).
    void aCheckerClosedMidRequestEndsItsCheck()
    {
        SilentServer silent;
        QVERIFY(silent.isListening());
        UpdateChecker::Options slow = options();
        slow.baseUrl = silent.url();
        auto checker = std::make_unique<UpdateChecker>(m_package, slow);
        std::optional<UpdateChecker::Outcome> outcome;
        auto checking = [&]() -> QCoro::Task<> {
            auto asking = checker->check();
            outcome = (co_await asking).outcome;
        };
        auto flow = checking();
        QVERIFY(waitUntil([&] { return silent.held.size() == 1; }));
        checker.reset();
        QVERIFY(waitUntil([&] { return outcome.has_value(); }));
        QCOMPARE(*outcome, UpdateChecker::Outcome::Failed);
    }

    void periodicChecksRunOneTimer()
    {
        m_server.serve(kFeedPath, {200, "application/json", feed(9), {}});
        UpdateChecker::Options quick = options();
        quick.period = 150ms;
        UpdateChecker checker(m_package, quick);
        int first = 0;
        int second = 0;
        checker.startPeriodicChecks([&](const UpdateInfo &) { ++first; });
        checker.startPeriodicChecks([&](const UpdateInfo &) { ++second; });
        auto running = [&] {
            int count = 0;
            for (QTimer *timer : checker.findChildren<QTimer *>())
                count += timer->isActive() && timer->interval() == 150 ? 1 : 0;
            return count;
        };
        QCOMPARE(running(), 1);
        QVERIFY(waitUntil([&] { return second >= 2; }));
        QCOMPARE(first, 0);
        checker.stopPeriodicChecks();
        QVERIFY(!checker.periodicChecksRunning());
        QCOMPARE(running(), 0);
        checker.stopPeriodicChecks();
    }

    void theControllerKeepsItsStateInThePreferences()
    {
        MemoryPreferences preferences;
        preferences.values.insert(QStringLiteral("updates.lastCheckTime"), qint64(1700000000000));
        preferences.values.insert(QStringLiteral("updates.dismissedVersion"), QStringLiteral("1.1.0"));
        UpdateController controller(preferences, m_package, options());
        QCOMPARE(controller.lastCheckTime(), std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(1700000000000)));
        QCOMPARE(controller.dismissedVersion(), std::optional<QString>(QStringLiteral("1.1.0")));
        QVERIFY(!controller.shouldShowUpdate());

        m_server.serve(kFeedPath, {200, "application/json", feed(9), {}});
        QSignalSpy changed(&controller, &UpdateController::changed);
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        const auto update = await(controller.checkForUpdates());
        QVERIFY(update);
        QCOMPARE(changed.size(), 1);
        QVERIFY(controller.shouldShowUpdate());
        QVERIFY(*controller.lastCheckTime() >= before);
        QCOMPARE(preferences.values.value(QStringLiteral("updates.lastCheckTime")).toLongLong(),
            controller.lastCheckTime()->toMSecsSinceEpoch());

        await(controller.dismissUpdate(QStringLiteral("1.3.0")));
        QCOMPARE(changed.size(), 2);
        QVERIFY(!controller.shouldShowUpdate());
        QVERIFY(preferences.writes.contains(QStringLiteral("set updates.dismissedVersion=1.3.0")));

        // A feed that cannot be read clears the update and says so to those who ask.
        m_server.serve(kFeedPath, {404, "text/plain", "gone", {}});
        const UpdateChecker::Result failed = await(controller.checkForUpdatesWithOutcome());
        QCOMPARE(failed.outcome, UpdateChecker::Outcome::Failed);
        QVERIFY(!controller.availableUpdate());
        QCOMPARE(changed.size(), 2);

        // A failing preference write is a check that found nothing.
        m_server.serve(kFeedPath, {200, "application/json", feed(9), {}});
        preferences.failing = true;
        QCOMPARE(await(controller.checkForUpdates()), std::nullopt);
    }
};

QTEST_MAIN(TestUpdates)
#include "tst_updates.moc"
