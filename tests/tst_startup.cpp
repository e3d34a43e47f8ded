// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up order: what happens before the root is installed, what runs beside it.
#include "app/app_session.h"
#include "app/startup.h"
#include "app/window_settings.h"
#include "data/local/app_database.h"
#include "tests/support/fake_directories.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/recording_window_manager.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

class RecordingHost final : public RootHost {
public:
    explicit RecordingHost(std::shared_ptr<QStringList> log)
        : m_log(std::move(log))
    {
    }
    void installRoot(AppObjects &objects) override
    {
        m_log->append(QStringLiteral("root: installed"));
        installed = objects.session.get();
    }
    AppSession *installed = nullptr;

private:
    std::shared_ptr<QStringList> m_log;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_log = std::make_shared<QStringList>();
        m_windowManager = std::make_shared<RecordingWindowManager>(m_log);
        m_dir = std::make_unique<QTemporaryDir>();
        m_platform = PlatformServices{};
        m_platform.window = m_windowManager;
        m_platform.directories = std::make_shared<FakeDirectories>(m_dir->path());
        m_platform.preferences = std::make_shared<MemoryPreferences>();
    }

    void cleanup()
    {
        // The window preparation runs beside the test; let it end before its fakes go.
        if (m_log->contains(QStringLiteral("window: waitUntilReadyToShow"))) {
            m_windowManager->releaseShow();
            QVERIFY(waitUntil([&] { return m_log->contains(QStringLiteral("window: focus")); }));
        }
    }

    void installsRootBeforeTheWindowIsShownThenShowsAndFocuses()
    {
        m_windowManager->holdShow();
        RecordingHost host(m_log);
        AppObjects objects;

        await(appMain(host, m_platform, objects));

        // The root goes in while the window is still being prepared.
        QCOMPARE(*m_log,
            (QStringList{QStringLiteral("window: ensureInitialized"), QStringLiteral("window: waitUntilReadyToShow"),
                QStringLiteral("root: installed")}));
        QVERIFY(host.installed);
        QCOMPARE(host.installed->database(), objects.database.get());

        QVERIFY(waitUntil([&] { return m_log->contains(QStringLiteral("window: show requested")); }));
        QTest::qWait(20);
        QVERIFY2(!m_log->contains(QStringLiteral("window: focus")), "focus waits for show to finish");

        m_windowManager->releaseShow();
        QVERIFY(waitUntil([&] { return m_log->contains(QStringLiteral("window: focus")); }));
        QCOMPARE(m_log->mid(3),
            (QStringList{QStringLiteral("window: ready"), QStringLiteral("window: show requested"),
                QStringLiteral("window: shown"), QStringLiteral("window: focus")}));
    }

    void appliesTheFixedWindowSettings()
    {
        RecordingHost host(m_log);
        AppObjects objects;
        await(appMain(host, m_platform, objects));

        const WindowOptions &options = m_windowManager->appliedOptions;
        QCOMPARE(options.size, QSize(800, 600));
        QVERIFY(options.center);
        QCOMPARE(options.minimumSize, QSize(400, 600));
        QCOMPARE(options.maximumSize, QSize(1600, 900));
        QVERIFY(!options.alwaysOnTop);
        QVERIFY(!options.fullScreen);
        QCOMPARE(options.backgroundColor.alpha(), 0);
        QVERIFY(!options.skipTaskbar);
        QCOMPARE(options.titleBarStyle, TitleBarStyle::Hidden);
        QVERIFY(options.windowButtonsVisible);
    }

    void createsTheStoreWithoutTouchingTheDisk()
    {
        RecordingHost host(m_log);
        AppObjects objects;
        await(appMain(host, m_platform, objects));

        QVERIFY(objects.database);
        QVERIFY(!objects.database->connection().isStarted());
        QVERIFY(!QFileInfo::exists(QDir(m_dir->path()).filePath(QStringLiteral("documents/quillery.sqlite"))));

        // The first statement opens the file.
        QVERIFY(!await(objects.database->hasAnyNotes()));
        QVERIFY(QFileInfo::exists(QDir(m_dir->path()).filePath(QStringLiteral("documents/quillery.sqlite"))));
    }

    void failsWithoutAWindowManager()
    {
        m_platform.window.reset();
        RecordingHost host(m_log);
        AppObjects objects;
        QVERIFY_THROWS_EXCEPTION(ServiceMissingError, await(appMain(host, m_platform, objects)));
        QVERIFY(!host.installed);
    }

private:
    std::shared_ptr<QStringList> m_log;
    std::shared_ptr<RecordingWindowManager> m_windowManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    PlatformServices m_platform;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
