// SPDX-License-Identifier: GPL-3.0-or-later
// The update screens headless: the automatic check around the content, the
// update dialog (closed by Later, the cross, the backdrop or the download;
// the forced one staying), and the manual check's sheet in its four states,
// all against a feed served on 127.0.0.1.
#include "chrome/app_services.h"
#include "features/updates/update_controller.h"
#include "platform/package_info.h"
#include "platform/platform_services.h"
#include "platform/url_opener.h"
#include "tests/support/fixed_services.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"
#include "tests/support/web_server.h"

#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace quillery;
using namespace quillery::test;

namespace {

QByteArray feed(qint64 build, const QString &minimum, const QString &version, bool critical = false,
    const QString &download = QStringLiteral("https://quillery.app/download"))
{
    return QStringLiteral(
        "{\"version\":\"%1\",\"buildNumber\":%2,\"releaseDate\":\"2026-11-30T10:00:00Z\","
        "\"downloadUrl\":\"%3\",\"releaseNotes\":\"Faster search.\",\"minimumVersion\":\"%4\",\"critical\":%5}")
        .arg(version)
        .arg(build)
        .arg(download, minimum, critical ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// Has to be the very path the checker requests below the base address set in newController(),
// otherwise no test feed reaches it.
const QString kFeedPath = QStringLiteral("/api/updates/linux/latest.json");

// The rectangle stands in for the application content that the view wraps. The 50 ms delay brings
// the first automatic check on soon after loading, so a test serves its feed before it shows this.
const QByteArray kWrapperQml = "import QtQuick\n"
                               "import Quillery.Updates\n"
                               "UpdateCheckerView {\n"
                               "    initialDelayMs: 50\n"
                               "    Rectangle { anchors.fill: parent; color: 'white' }\n"
                               "}\n";

// The root is a plain Item, so the alias carries the controller handed to show() on to the card.
// CoveredContent matters to the manual check's test, which expects the card's button to leave the
// accessibility tree while the sheet is open.
const QByteArray kCardQml = "import QtQuick\n"
                            "import Quillery.Chrome\n"
                            "import Quillery.Updates\n"
                            "Item {\n"
                            "    property alias controller: card.controller\n"
                            "    CoveredContent {\n"
                            "        anchors.fill: parent\n"
                            "        Accessible.role: Accessible.Pane\n"
                            "        UpdatesCard { id: card; width: 500 }\n"
                            "    }\n"
                            "}\n";

} // namespace

class TestUpdateDialogs : public QObject {
    Q_OBJECT

private:
    TestWebServer m_server;
    std::shared_ptr<RecordingUrlOpener> m_opener;
    std::shared_ptr<FixedPackageInfo> m_package;
    std::unique_ptr<AppServices> m_services;
    // The controller is given the address of this member, so it is declared earlier and destroyed
    // later than the controller.
    MemoryPreferences m_preferences;
    // The QML gets this as a raw pointer. Declared before m_screen, it also outlives the screen
    // when the test object is destroyed.
    std::unique_ptr<UpdateController> m_controller;
    QmlScreen m_screen;

    void newController()
    {
        UpdateChecker::Options options;
        QUrl base = m_server.url(QStringLiteral("/"));
        base.setPath(QString());
        options.baseUrl = base;
        options.period = std::chrono::milliseconds(200);
        m_controller = std::make_unique<UpdateController>(m_preferences, m_package, options);
    }

    bool showWrapper()
    {
        m_screen.give(m_services.get());
        return m_screen.show(QUrl(QStringLiteral("qrc:/test/Wrapper.qml")),
            {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())}}, QSize(800, 600), kWrapperQml);
    }

    QQuickItem *named(const QString &name) { return itemNamed(m_screen.window(), name); }
    // The footer's button of that name (the header's cross may share it).
    bool clickFooter(const QString &name)
    {
        QList<QQuickItem *> found;
        if (!waitUntil([&] { return !(found = itemsNamed(m_screen.window()->contentItem(), name)).isEmpty(); }))
            return false;
        QTest::qWait(450); // the card grows in
        found = itemsNamed(m_screen.window()->contentItem(), name);
        std::sort(found.begin(), found.end(),
            [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
        if (found.isEmpty())
            return false;
        clickItem(found.last());
        return true;
    }
    bool shows(const QString &text) { return showsText(m_screen.window()->contentItem(), text); }

private Q_SLOTS:
    void init()
    {
        m_package = std::make_shared<FixedPackageInfo>(QStringLiteral("1.2.0"), 5);
        m_opener = std::make_shared<RecordingUrlOpener>();
        PlatformServices platform;
        platform.package = m_package;
        platform.urls = m_opener;
        m_services = std::make_unique<AppServices>(platform);
        m_preferences = MemoryPreferences();
        newController();
    }

    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
        m_services.reset();
    }

    // "how" is also the accessible name of the button to click, except for "backdrop", which is a
    // click on a bare point. "downloads" is how many addresses the opener should have recorded.
    void aNewerBuildIsShownAndEachWayOfClosingPutsItOff_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("downloads");
        QTest::newRow("Later") << "Later" << 0;
        QTest::newRow("the cross") << "Close" << 0;
        QTest::newRow("the backdrop") << "backdrop" << 0;
        QTest::newRow("Download Update") << "Download Update" << 1;
    }

    void aNewerBuildIsShownAndEachWayOfClosingPutsItOff()
    {
        QFETCH(QString, how);
        QFETCH(int, downloads);
        m_server.serve(
            kFeedPath, {200, "application/json", feed(9, QStringLiteral("1.0.0"), QStringLiteral("1.3.0")), {}});
        QVERIFY2(showWrapper(), qPrintable(m_screen.error()));
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Update Available")); }));
        QVERIFY(shows(QStringLiteral("Version 1.3.0")));
        QVERIFY(shows(QStringLiteral("Faster search.")));
        // A screen reader reads the version and the notes, and names every button.
        QTest::qWait(400); // the card grows in
        QVERIFY(allHeard(m_screen.window(), "update dialog"));
        QCOMPARE(
            accessibleNodes(m_screen.window(), QAccessible::StaticText, QStringLiteral("Version 1.3.0")).size(), 1);
        QVERIFY(!shows(QStringLiteral("Your version is no longer supported. Please update to continue.")));
        // Periodic checks start on this path only.
        QVERIFY(m_controller->checker().periodicChecksRunning());

        if (how == QStringLiteral("backdrop")) {
            QTest::mouseClick(m_screen.window(), Qt::LeftButton, {}, QPoint(10, 590));
        } else {
            QVERIFY(clickNamed(m_screen.window(), how));
        }
        QVERIFY(waitUntil([&] { return !shows(QStringLiteral("Update Available")); }));
        QCOMPARE(m_controller->dismissedVersion(), std::optional<QString>(QStringLiteral("1.3.0")));
        QCOMPARE(m_opener->opened.size(), downloads);
        if (downloads)
            QCOMPARE(m_opener->opened.first(), QUrl(QStringLiteral("https://quillery.app/download")));
    }

    void aDismissedVersionIsNotShownAndNoPeriodicChecksRun()
    {
        m_preferences.values.insert(QStringLiteral("updates.dismissedVersion"), QStringLiteral("1.3.0"));
        newController();
        m_server.serve(
            kFeedPath, {200, "application/json", feed(9, QStringLiteral("1.0.0"), QStringLiteral("1.3.0")), {}});
        QVERIFY(showWrapper());
        QObject *viewState = m_screen.root()->property("viewState").value<QObject *>();
        QVERIFY(waitUntil([&] { return viewState->property("initialCheckDone").toBool(); }));
        QVERIFY(!shows(QStringLiteral("Update Available")));
        QVERIFY(!m_controller->checker().periodicChecksRunning());
        // The wrapper going stops what it started.
        m_screen.reset();
    }

    void aForcedUpdateCannotBePutOff()
    {
        m_server.serve(
            kFeedPath, {200, "application/json", feed(9, QStringLiteral("2.0.0"), QStringLiteral("2.0.0"), true), {}});
        QVERIFY(showWrapper());
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Update Required")); }));
        QVERIFY(shows(QStringLiteral("Your version is no longer supported. Please update to continue.")));
        QVERIFY(!named(QStringLiteral("Later")));
        QVERIFY(!named(QStringLiteral("Close")));
        QQuickItem *download = named(QStringLiteral("Download Update"));
        QVERIFY(download);
        QTest::qWait(400); // the card grows in

        QTest::keyClick(m_screen.window(), Qt::Key_Escape);
        QTest::mouseClick(m_screen.window(), Qt::LeftButton, {}, QPoint(10, 590));
        clickItem(download);
        // The download opened after Escape and the backdrop were handled, and the dialog is still there.
        QVERIFY(waitUntil([&] { return m_opener->opened.size() == 1; }));
        QVERIFY(shows(QStringLiteral("Update Required")));
        QCOMPARE(m_controller->dismissedVersion(), std::nullopt);
    }

    void aDownloadAddressThatIsNoWebAddressDoesNothing()
    {
        m_server.serve(kFeedPath,
            {200, "application/json",
                feed(9, QStringLiteral("1.0.0"), QStringLiteral("1.3.0"), false, QStringLiteral("file:///etc/passwd")),
                {}});
        QVERIFY(showWrapper());
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Update Available")); }));
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Download Update")));
        // Later still answers, so the click was handled and left the dialog open.
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Later")));
        QVERIFY(waitUntil([&] { return !shows(QStringLiteral("Update Available")); }));
        QVERIFY(m_opener->opened.isEmpty());
    }

    void theManualCheckSaysWhatItFound()
    {
        m_screen.give(m_services.get());
        QVERIFY2(
            m_screen.show(QUrl(QStringLiteral("qrc:/test/Card.qml")),
                {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())}}, QSize(800, 600), kCardQml),
            qPrintable(m_screen.error()));
        QVERIFY(shows(QStringLiteral("Updates")));
        QCOMPARE(
            accessibleNodes(m_screen.window(), QAccessible::Button, QStringLiteral("Check for Updates")).size(), 1);
        QVERIFY(allHeard(m_screen.window(), "updates card"));

        // Up to date.
        m_server.serve(
            kFeedPath, {200, "application/json", feed(5, QStringLiteral("1.0.0"), QStringLiteral("1.2.0")), {}});
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Check for Updates")));
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("You're up to date!")); }));
        QVERIFY(shows(QStringLiteral("You have the latest version of Quillery.")));
        // The sheet alone is read: the card's own button behind it is not.
        QTest::qWait(400);
        QVERIFY(allHeard(m_screen.window(), "manual check, up to date"));
        QVERIFY(!accessibleNodes(m_screen.window(), QAccessible::StaticText, QStringLiteral("You're up to date!"))
                     .isEmpty());
        QVERIFY(accessibleNodes(m_screen.window(), QAccessible::Button, QStringLiteral("Check for Updates")).isEmpty());
        QVERIFY(clickFooter(QStringLiteral("Close")));
        QVERIFY(waitUntil([&] { return !shows(QStringLiteral("You're up to date!")); }));

        // The feed cannot be read: not "up to date", and Try Again checks again.
        m_server.serve(kFeedPath, {404, "text/plain", "gone", {}});
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Check for Updates")));
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Check Failed")); }));
        QVERIFY(shows(QStringLiteral("Failed to check for updates. Please try again.")));
        QTest::qWait(400);
        QVERIFY(allHeard(m_screen.window(), "manual check, failed"));
        QVERIFY(!shows(QStringLiteral("You're up to date!")));
        m_server.serve(
            kFeedPath, {200, "application/json", feed(9, QStringLiteral("9.0.0"), QStringLiteral("1.3.0")), {}});
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Try Again")));
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Version 1.3.0 is now available.")); }));
        QVERIFY(allHeard(m_screen.window(), "manual check, newer version"));

        // View Update: the dialog, never forced, and closing it puts nothing off.
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("View Update")));
        QVERIFY(waitUntil([&] { return shows(QStringLiteral("Update Available")) && named(QStringLiteral("Later")); }));
        QVERIFY(!shows(QStringLiteral("Update Required")));
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Later")));
        QVERIFY(waitUntil([&] { return !named(QStringLiteral("Later")); }));
        QCOMPARE(m_controller->dismissedVersion(), std::nullopt);
    }
};

// Supplies main() with the application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUpdateDialogs)
#include "tst_update_dialogs.moc"
