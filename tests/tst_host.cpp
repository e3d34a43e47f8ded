// SPDX-License-Identifier: GPL-3.0-or-later
// The host program: the Qt-backed services it makes, the window it opens.
#include "app/app_view.h"
#include "app/startup.h"
#include "theme/theme_controller.h"
#include "data/local/app_database.h"
#include "app/window_settings.h"
#include "platform/link_preview_fetcher.h"
#include "platform/screen_info.h"
#include "platform/url_opener.h"
#include "runner/graphics_backend.h"
#include "runner/main_window.h"
#include "runner/services/portal_global_shortcut.h"
#include "runner/services/status_notifier_item.h"
#include "runner/services/qt_platform_services.h"
#include "runner/services/qt_directories.h"
#include "runner/services/qt_file_selector.h"
#include "runner/services/qt_package_info.h"
#include "runner/services/qt_preferences.h"
#include "runner/services/qt_window_manager.h"
#include "runner/start_failure_window.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMutex>
#include <QThread>
#include <QScopeGuard>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace quillery;
using namespace quillery::test;

namespace {

// Pins the primary screen to 1920x1080 at the origin, so the window positions expected below can
// be worked out by hand and do not depend on the display the tests run on.
class FixedScreen final : public ScreenInfo {
public:
    QRect primaryScreenArea() const override { return QRect(0, 0, 1920, 1080); }
};

// The desktop's side of status icons: a watcher that takes them.
class FakeStatusWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    bool hostRegistered() const { return true; }
    QStringList registered() const
    {
        QMutexLocker lock(&m_mutex);
        return m_registered;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        QMutexLocker lock(&m_mutex);
        m_registered.append(service);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_registered;
};

// The desktop portal's GlobalShortcuts as a desktop that has them answers:
// a session, the shortcut bound with the trigger it chose, each press told.
class FakeShortcutPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)

public:
    uint version() const { return 1; }
    QString asked; // the preferred trigger the program asked for

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap &options)
    {
        const QString request = requestPath(options.value(QStringLiteral("handle_token")).toString());
        m_session = QStringLiteral("/org/freedesktop/portal/desktop/session/test/")
            + options.value(QStringLiteral("session_handle_token")).toString();
        respond(request, {{QStringLiteral("session_handle"), m_session}});
        return QDBusObjectPath(request);
    }
    // The type named in full: the bus finds a method's types by these names.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &, const QList<quillery::host::PortalShortcut> &given,
        const QString &, const QVariantMap &options)
    {
        QList<host::PortalShortcut> bound;
        for (const host::PortalShortcut &shortcut : given) {
            asked = shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
            bound.append({shortcut.id, {{QStringLiteral("trigger_description"), QStringLiteral("Ctrl+Alt+N")}}});
        }
        const QString request = requestPath(options.value(QStringLiteral("handle_token")).toString());
        respond(request, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
        return QDBusObjectPath(request);
    }

public:
    void press(const QDBusConnection &bus, const QString &session, const QString &id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1) << QVariantMap();
        bus.send(signal);
    }
    QString session() const { return m_session; }

private:
    QString requestPath(const QString &token)
    {
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
    }
    // After the method's own answer, as a portal's Response comes.
    void respond(const QString &request, const QVariantMap &results)
    {
        const QDBusConnection bus = connection();
        QMetaObject::invokeMethod(
            this,
            [bus, request, results] {
                QDBusMessage response = QDBusMessage::createSignal(
                    request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
                response << 0u << results;
                QDBusConnection(bus).send(response);
            },
            Qt::QueuedConnection);
    }
    QString m_session;
};
} // namespace

class TestHost : public QObject {
    Q_OBJECT

private:
    // Sets the real main window up and waits until App has started and the
    // window is on screen.
    static bool startAndShow(host::MainWindow &window)
    {
        window.setUp();
        // The view is asked for after setUp(), and the spy has to be in place before the event
        // loop runs: wait() reports only an emission that arrives while it is waiting.
        QSignalSpy started(window.view(), &AppView::started);
        // The three waits run in this order and stop at the first that fails, so false means App
        // did not start within 5 seconds, or the window did not become visible, or it was not
        // exposed.
        return started.wait(5000) && waitUntil([&] { return window.isVisible(); })
            && QTest::qWaitForWindowExposed(&window);
    }

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Quillery")); }

    void makesEveryPlatformService()
    {
        IsolatedHome home;
        QQuickWindow window;
        const PlatformServices services = host::makeQtPlatformServices(&window, nullptr);
        QVERIFY(services.preferences);
        QVERIFY(services.directories);
        QVERIFY(services.files);
        QVERIFY(services.package);
        QVERIFY(services.urls);
        QVERIFY(services.window);
        QVERIFY(services.recorders);
        QVERIFY(services.players);
        QVERIFY(services.linkPreviews);
        QVERIFY(services.appearance);
        QCOMPARE(services.package->appName(), QStringLiteral("Quillery"));
    }

    void windowOpensCentredWithinItsLimitsOnEveryStart()
    {
        QQuickWindow window;
        host::QtWindowManager manager(&window, std::make_shared<FixedScreen>());
        manager.apply(startupWindowOptions());

        QCOMPARE(window.geometry(), QRect(560, 240, 800, 600));
        QCOMPARE(window.minimumSize(), QSize(400, 600));
        QCOMPARE(window.maximumSize(), QSize(1600, 900));
        QVERIFY(window.flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.color().alpha(), 0);
        QVERIFY(window.windowState() != Qt::WindowFullScreen);

        // The user moved and enlarged it; the next start puts it back.
        window.setGeometry(10, 20, 1200, 800);
        manager.apply(startupWindowOptions());
        QCOMPARE(window.geometry(), QRect(560, 240, 800, 600));
    }

    void zoomFillsUpToTheMaximumAndBack()
    {
        QQuickWindow window;
        host::QtWindowManager manager(&window, std::make_shared<FixedScreen>());
        manager.apply(startupWindowOptions());

        manager.toggleZoom();
        // The zoomed size is the window's maximum, not the whole screen, and it is centred too:
        // (1920 - 1600) / 2 = 160 and (1080 - 900) / 2 = 90. The second toggle must bring back the
        // exact earlier geometry, position included.
        QCOMPARE(window.geometry(), QRect(160, 90, 1600, 900));
        manager.toggleZoom();
        QCOMPARE(window.geometry(), QRect(560, 240, 800, 600));
    }

    void edgesAndCornersResizeTheWindowWithinItsLimits()
    {
        // Declared before the window so that it is destroyed after it: whatever the window still
        // does while closing happens with the isolated home in place.
        IsolatedHome home;
        host::MainWindow window;
        QVERIFY(startAndShow(window));
        // The grip positions below are worked out for an 800x600 window, so the size has to have
        // settled before the first drag.
        QVERIFY(waitUntil([&] { return window.size() == QSize(800, 600); }));

        // Each drag starts at a grip and moves the pointer; the window follows.
        // The pointer's place on the screen is what counts, so the release is
        // given where that place now is in the moved window.
        auto drag = [&](QPoint from, QPoint by) {
            const QRect before = window.geometry();
            // Taken before the press, because the move can shift the window and with it the
            // meaning of local coordinates. On the left edge, x = 2 moved by -50 is local -48;
            // once the window has followed by 50 pixels, the same screen point is local 2 again.
            // Releasing at -48 would look like another 50 pixels of movement.
            const QPoint target = window.mapToGlobal(from + by);
            QTest::mousePress(&window, Qt::LeftButton, {}, from);
            QTest::mouseMove(&window, from + by);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, window.mapFromGlobal(target));
            return before;
        };
        // The grip is 2 pixels inside the right edge of the 800 pixel wide window. drag() returns
        // the geometry from before the press, which the next checks use as their fixed point.
        const QRect start = drag(QPoint(798, 300), QPoint(100, 0)); // right edge
        QCOMPARE(window.geometry(), QRect(start.topLeft(), QSize(900, 600)));
        drag(QPoint(2, 300), QPoint(-50, 0)); // left edge: the left side moves, the right stays
        QCOMPARE(window.geometry(), QRect(start.left() - 50, start.top(), 950, 600));
        // The window is 950x600 by now, so (948, 598) is its lower right corner. Unlimited, the
        // drag would give 2950x2600; the maximum holds it at 1600x900.
        drag(QPoint(948, 598), QPoint(2000, 2000)); // a corner, far past the maximum
        QCOMPARE(window.size(), QSize(1600, 900));
        // The place is computed from the current size, since the previous drag changed it. 1600 -
        // 3000 would be negative, and the width stops at the minimum of 400.
        drag(QPoint(window.width() - 2, window.height() / 2), QPoint(-3000, 0)); // and below the minimum
        QCOMPARE(window.width(), 400);
    }

    // A home without a documents folder: the save dialog must not open in a
    // folder that is not there (saving into it fails).
    void theDialogsOpenInAFolderThatExists()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Cleared so that a value from the surrounding session cannot play into the result.
        qunsetenv("XDG_DOCUMENTS_DIR");
        QCOMPARE(host::QtFileSelector::startFolder(), home.path());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        // The same call must now give another answer, so the folder has to be looked up again each
        // time and not remembered from the first call.
        QCOMPARE(host::QtFileSelector::startFolder(), QDir(home.path()).filePath(QStringLiteral("Documents")));
        qputenv("HOME", savedHome);
        // Setting the variable back unconditionally would turn an unset variable into an empty
        // one, which is a different thing to code that reads it.
        if (!savedDocuments.isEmpty())
            qputenv("XDG_DOCUMENTS_DIR", savedDocuments);
    }

    // Where no desktop portal runs, Qt's own dialog is drawn in the window:
    // it opens with the suggested name ready to be typed over, and Enter
    // saves under the typed name (the extension added).
    void theBuiltInSaveDialogTakesATypedNameAndEnter()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        host::QtFileSelector files(&window, &engine);

        std::optional<std::optional<QString>> chosen;
        const QString title = QStringLiteral("Export");
        const QString suggested = QStringLiteral("Quillery Backup 2027-01-02.zip");
        const QStringList extensions{QStringLiteral("zip")};
        // Named, so the coroutine's captures outlive the statement that starts it.
        auto save = [&]() -> QCoro::Task<> { chosen = co_await files.saveFile(title, suggested, extensions); };
        auto saving = save();
        // The dialog is a popup over the window's items.
        std::function<QQuickItem *(QQuickItem *)> nameFieldIn = [&](QQuickItem *in) -> QQuickItem * {
            if (in->objectName() == QStringLiteral("fileNameTextField") && in->isVisible())
                return in;
            for (QQuickItem *child : in->childItems())
                if (QQuickItem *found = nameFieldIn(child))
                    return found;
            return nullptr;
        };
        auto nameField = [&] { return nameFieldIn(window.contentItem()); };
        QVERIFY(waitUntil([&] { return nameField() != nullptr; }));
        QQuickItem *field = nameField();
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("selectedText").toString(), QStringLiteral("Quillery Backup 2027-01-02"));
        typeText(&window, QStringLiteral("mine"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("mine.zip"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return chosen.has_value(); }));
        QCOMPARE(chosen->value_or(QStringLiteral("(nothing)")), QDir(home.path()).filePath(QStringLiteral("mine.zip")));

        // A name with no file type (a new folder's) is typed over whole.
        chosen.reset();
        const QString folderName = QStringLiteral("Quillery Notes 2027.01.02");
        auto saveFolder = [&]() -> QCoro::Task<> { chosen = co_await files.saveFile(title, folderName, {}); };
        auto savingFolder = saveFolder();
        QVERIFY(waitUntil([&] { return nameField() != nullptr && nameField()->hasActiveFocus(); }));
        QCOMPARE(nameField()->property("selectedText").toString(), folderName);
        typeText(&window, QStringLiteral("notes.v2"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return chosen.has_value(); }));
        QCOMPARE(chosen->value_or(QStringLiteral("(nothing)")), QDir(home.path()).filePath(QStringLiteral("notes.v2")));

        qputenv("HOME", savedHome);
        if (!savedDocuments.isEmpty())
            qputenv("XDG_DOCUMENTS_DIR", savedDocuments);
    }

    void thePhotoFilterMatchesEitherCase()
    {
        const QStringList patterns = host::QtFileSelector::patternsFor({QStringLiteral("jpg"), QStringLiteral("png")});
        // Two patterns come from each extension, lower case first, in the order the extensions
        // were given.
        QCOMPARE(patterns, (QStringList{"*.jpg", "*.JPG", "*.png", "*.PNG"}));
        // What the dialog does with them: a wildcard per pattern, matched as written.
        for (const QString &name : {QStringLiteral("IMG_1234.JPG"), QStringLiteral("shot.png")}) {
            // The wildcard match is case sensitive and covers the whole name. IMG_1234.JPG is
            // therefore matched by *.JPG alone; with only the lower-case patterns it would be
            // missing from the dialog.
            QVERIFY(std::any_of(patterns.begin(), patterns.end(), [&](const QString &pattern) {
                return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
            }));
        }
    }

    void aFailedStartSaysWhyAndQuits()
    {
        IsolatedHome home;
        host::MainWindow window;
        // A host without a window manager: App cannot start.
        window.setUp([](QQuickWindow *shown, QQmlEngine *engine) {
            PlatformServices services = host::makeQtPlatformServices(shown, engine);
            services.window.reset();
            return services;
        });
        QSignalSpy failed(&window, &host::MainWindow::startFailed);
        QSignalSpy quit(&window, &host::MainWindow::quitAfterFailure);
        QVERIFY(failed.wait(5000));
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("window-manager")));
        host::StartFailureWindow *failure = window.failureWindow();
        QVERIFY(failure);
        QVERIFY(QTest::qWaitForWindowExposed(failure));
        QVERIFY(!window.isVisible());
        QVERIFY(itemNamed(failure, QStringLiteral("Quillery could not start.")) != nullptr);
        QVERIFY(!itemsNamed(failure->contentItem(), failed.first().first().toString()).isEmpty());
        clickItem(itemNamed(failure, QStringLiteral("Quit")));
        QCOMPARE(quit.size(), 1);
    }

    void quitAfterFirstFrameEndsOnceTheFirstScreenIsDrawn_data()
    {
        // Qt Test pairs this slot with the test of the same name without _data and runs that test
        // once per row, with init() before each run.
        QTest::addColumn<bool>("onboarded");
        QTest::newRow("first start: the slides") << false;
        QTest::newRow("the notes page") << true;
    }

    void quitAfterFirstFrameEndsOnceTheFirstScreenIsDrawn()
    {
        QFETCH(bool, onboarded);
        IsolatedHome home;
        if (onboarded) {
            QDir().mkpath(home.configHome() + QStringLiteral("/Quillery"));
            // Written as QSettings would write it: keys without a group go under [General], and
            // the dots are part of the key. The file closes at the end of this block, so its
            // content is on disk before the program starts.
            QFile conf(home.configHome() + QStringLiteral("/Quillery/Quillery.conf"));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("[General]\nexperience.onboarding.completed=true\n");
        }
        // This is a snapshot of the current environment and is what the child inherits, so the
        // isolated home has to be set up before it is taken.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(QUILLERY_PROGRAM), {QStringLiteral("--quit-after-first-frame")});
        QVERIFY(program.waitForFinished(30000));
        // The exit status comes first because the exit code means something only after a normal
        // exit; after a crash it says nothing.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // It ends only from the first screen's frame: never shown, it would still be running.
        if (onboarded)
            QVERIFY(QFile::exists(home.dataHome() + QStringLiteral("/Quillery/quillery.sqlite")));
    }

    void aSecondStartBringsTheFirstForward()
    {
        IsolatedHome home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillery.host.debug=true"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        auto start = [&] {
            auto program = std::make_unique<QProcess>();
            program->setProcessEnvironment(environment);
            program->setProcessChannelMode(QProcess::MergedChannels);
            program->start(QStringLiteral(QUILLERY_PROGRAM), {});
            return program;
        };
        QByteArray firstSays;
        auto first = start();
        QVERIFY(waitUntil(
            [&] {
                firstSays += first->readAll();
                return firstSays.contains("a second start comes here");
            },
            10000));

        auto second = start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(waitUntil([&] {
            firstSays += first->readAll();
            return firstSays.contains("Brought forward by a second start");
        }));
        QCOMPARE(first->state(), QProcess::Running);

        // A crash leaves its socket behind; the next start runs all the same.
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        QByteArray thirdSays;
        auto third = start();
        QVERIFY(waitUntil(
            [&] {
                thirdSays += third->readAll();
                return thirdSays.contains("a second start comes here");
            },
            10000));
        QCOMPARE(third->state(), QProcess::Running);
        third->terminate();
        third->waitForFinished(5000);
    }

    // `quillery --capture "text"` and `--capture -` store a note for a
    // script: straight into the notes file when no Quillery runs (with no
    // display at all: a window system that cannot load would end it), or
    // through the one running. The exit status says whether it was stored.
    void captureStoresANoteWithOrWithoutAWindow()
    {
        IsolatedHome home;
        QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
        headless.remove(QStringLiteral("DISPLAY"));
        headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
        headless.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        struct Outcome {
            int status = -1;
            QByteArray errors;
        };
        const auto capture = [&](const QStringList &arguments, const QByteArray &input = {},
                                 const QProcessEnvironment *environment = nullptr) {
            QProcess program;
            program.setProcessEnvironment(environment ? *environment : headless);
            program.start(QStringLiteral(QUILLERY_PROGRAM), arguments);
            program.write(input);
            program.closeWriteChannel();
            Outcome outcome;
            if (program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit)
                outcome.status = program.exitCode();
            outcome.errors = program.readAllStandardError();
            return outcome;
        };
        const QString store = home.dataHome() + QStringLiteral("/Quillery/quillery.sqlite");
        const auto stored = [&] {
            QProcess sqlite;
            sqlite.start(QStringLiteral("sqlite3"),
                {store, QStringLiteral("SELECT replace(content, char(10), '|') FROM notes ORDER BY id;")});
            sqlite.waitForFinished();
            return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };

        QCOMPARE(capture({QStringLiteral("--capture"), QStringLiteral("  call the plumber  ")}).status, 0);
        QCOMPARE(capture({QStringLiteral("--capture"), QStringLiteral("-")}, "milk\neggs\n").status, 0);
        const Outcome empty = capture({QStringLiteral("--capture"), QStringLiteral("-")}, " \n");
        QCOMPARE(empty.status, 2);
        QVERIFY2(empty.errors.contains("the note is empty"), empty.errors.constData());
        const Outcome tooLong = capture({QStringLiteral("--capture"), QString(100001, QLatin1Char('x'))});
        QCOMPARE(tooLong.status, 2);
        QCOMPARE(stored(), (QStringList{QStringLiteral("call the plumber"), QStringLiteral("milk|eggs")}));

        // With Quillery running, it stores the note and answers.
        QProcessEnvironment shown = QProcessEnvironment::systemEnvironment();
        shown.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillery.host.debug=true"));
        shown.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess running;
        running.setProcessEnvironment(shown);
        running.setProcessChannelMode(QProcess::MergedChannels);
        running.start(QStringLiteral(QUILLERY_PROGRAM), {});
        QByteArray says;
        QVERIFY(waitUntil(
            [&] {
                says += running.readAll();
                return says.contains("a second start comes here");
            },
            10000));
        QCOMPARE(capture({QStringLiteral("--capture"), QStringLiteral("-")}, "while it runs").status, 0);
        QCOMPARE(stored().last(), QStringLiteral("while it runs"));
        // `--capture` alone has the running one open its quick note.
        QCOMPARE(capture({QStringLiteral("--capture")}, {}, &shown).status, 0);
        QVERIFY(waitUntil([&] {
            says += running.readAll();
            return says.contains("A second start asked for the quick note");
        }));
        QCOMPARE(running.state(), QProcess::Running);
        running.terminate();
        QVERIFY(running.waitForFinished(10000));
    }

    // The status icon on a bus of the test's own: the desktop's watcher is
    // told of it, its menu reads "New Note", "Show Quillery", "Quit", and
    // each entry and a click do what they say. Without a watcher, no icon.
    void theStatusIconOffersItsMenu()
    {
        PrivateBus bus;
        const QString address = bus.address();
        QVERIFY2(!address.isEmpty(), "no D-Bus daemon started");
        QStringList done;
        const host::StatusNotifierItem::Actions actions{.newNote = [&] { done.append(QStringLiteral("new note")); },
            .show = [&] { done.append(QStringLiteral("show")); },
            .quit = [&] { done.append(QStringLiteral("quit")); }};
        {
            host::StatusNotifierItem lonely(
                QDBusConnection::connectToBus(address, QStringLiteral("icon-alone")), QStringLiteral("x"), actions);
            QVERIFY(!lonely.show());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("icon-alone"));

        QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("desktop"));
        // The desktop answers on a thread of its own, as it would from its own process.
        QThread desktopThread;
        FakeStatusWatcher watcher;
        watcher.moveToThread(&desktopThread);
        desktopThread.start();
        auto stopThread = qScopeGuard([&] {
            desktopThread.quit();
            desktopThread.wait();
        });
        QVERIFY(desktop.registerObject(
            QStringLiteral("/StatusNotifierWatcher"), &watcher, QDBusConnection::ExportAllContents));
        QVERIFY(desktop.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

        host::StatusNotifierItem icon(QDBusConnection::connectToBus(address, QStringLiteral("icon")),
            QStringLiteral("app.quillery.Quillery"), actions);
        QVERIFY(icon.show());
        QCOMPARE(watcher.registered(), QStringList{icon.serviceName()});

        // Asked as the desktop asks, without blocking the icon's own thread.
        QDBusConnection panel = QDBusConnection::connectToBus(address, QStringLiteral("panel"));
        const auto ask
            = [&](const QString &path, const QString &interface, const QString &method, const QVariantList &arguments) {
                  QDBusMessage call = QDBusMessage::createMethodCall(icon.serviceName(), path, interface, method);
                  call.setArguments(arguments);
                  QDBusPendingCall pending = panel.asyncCall(call);
                  waitUntil([&] { return pending.isFinished(); });
                  return pending.reply();
              };
        const QDBusMessage property
            = ask(QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("IconName")});
        QCOMPARE(property.arguments().value(0).value<QDBusVariant>().variant().toString(),
            QStringLiteral("app.quillery.Quillery"));
        const QDBusMessage layout = ask(QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
            QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QVERIFY2(layout.type() == QDBusMessage::ReplyMessage, qPrintable(layout.errorMessage()));
        host::DBusMenuLayout root;
        layout.arguments().value(1).value<QDBusArgument>() >> root;
        QStringList labels;
        QList<int> ids;
        for (const QVariant &child : root.children) {
            host::DBusMenuLayout entry;
            child.value<QDBusVariant>().variant().value<QDBusArgument>() >> entry;
            ids.append(entry.id);
            labels.append(entry.properties.value(QStringLiteral("label")).toString());
        }
        QCOMPARE(labels,
            (QStringList{
                QStringLiteral("New Note"), QStringLiteral("Show Quillery"), QString(), QStringLiteral("Quit")}));
        for (int id : ids)
            ask(QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        ask(QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
            QStringLiteral("Activate"), {10, 10});
        QCOMPARE(done,
            (QStringList{
                QStringLiteral("new note"), QStringLiteral("show"), QStringLiteral("quit"), QStringLiteral("show")}));
    }

    // The quick note's key through the portal: asked for as Ctrl+Alt+N, the
    // desktop's trigger read back, a press of it told; none of another id.
    void thePortalBindsTheQuickNotesKey()
    {
        PrivateBus bus;
        const QString address = bus.address();
        QVERIFY2(!address.isEmpty(), "no D-Bus daemon started");
        {
            host::PortalGlobalShortcut none(QDBusConnection::connectToBus(address, QStringLiteral("no-portal")));
            QVERIFY(!none.request());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("no-portal"));

        // Known to the bus before the portal's methods are read.
        qDBusRegisterMetaType<host::PortalShortcut>();
        qDBusRegisterMetaType<QList<host::PortalShortcut>>();
        QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("portal-side"));
        // The portal answers on a thread of its own, as from its own process;
        // put on the bus first, so that what the bus makes for it moves along.
        QThread portalThread;
        FakeShortcutPortal portal;
        QVERIFY(desktop.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllContents));
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        portal.moveToThread(&portalThread);
        portalThread.start();
        auto stopThread = qScopeGuard([&] {
            portalThread.quit();
            portalThread.wait();
        });

        host::PortalGlobalShortcut shortcut(QDBusConnection::connectToBus(address, QStringLiteral("program")));
        QSignalSpy bound(&shortcut, &host::PortalGlobalShortcut::bound);
        QSignalSpy activated(&shortcut, &host::PortalGlobalShortcut::activated);
        QVERIFY(shortcut.request());
        QVERIFY(bound.wait(5000));
        QCOMPARE(shortcut.trigger(), QStringLiteral("Ctrl+Alt+N"));
        QCOMPARE(portal.asked, QStringLiteral("CTRL+ALT+n"));

        portal.press(desktop, QStringLiteral("/elsewhere"), QStringLiteral("quick-note"));
        portal.press(desktop, portal.session(), QStringLiteral("another"));
        portal.press(desktop, portal.session(), QStringLiteral("quick-note"));
        QVERIFY(activated.wait(5000));
        QCOMPARE(activated.size(), 1);
    }

    // The display going away ends the program with a failing status, never
    // through a crash in its exit handlers.
    void losingTheDisplayEndsWithoutACrash()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("no Xvfb to lose");
        IsolatedHome home;
        QDir().mkpath(home.configHome() + QStringLiteral("/Quillery"));
        QFile conf(home.configHome() + QStringLiteral("/Quillery/Quillery.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[General]\nexperience.onboarding.completed=true\n");
        conf.close();

        // A display of its own, on the first free number.
        int number = 90 + int(QCoreApplication::applicationPid() % 200);
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        QProcess display;
        display.start(QStringLiteral("Xvfb"),
            {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(display.waitForStarted(10000));
        QVERIFY(waitUntil([&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); }, 10000));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillery.host.debug=true"));
        // libxkbcommon-x11 copies names with strndup and their length, without
        // a terminator; that is allowed, but the strict string checks of the
        // sanitizer run report it at every start on X11.
        if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(QUILLERY_PROGRAM), {});
        QByteArray says;
        // Up, with its notes open.
        const bool up = waitUntil(
            [&] {
                says += program.readAll();
                return says.contains("a second start comes here")
                    && QFile::exists(home.dataHome() + QStringLiteral("/Quillery/quillery.sqlite"));
            },
            60000);
        if (!up)
            display.kill();
        QVERIFY2(up, says.constData());

        display.kill();
        QVERIFY(display.waitForFinished(10000));
        QVERIFY(program.waitForFinished(20000));
        says += program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, says.constData());
        QCOMPARE(program.exitCode(), 1);
    }

    void mainWindowShowsAppWithItsOwnWindowButtons()
    {
        IsolatedHome home;
        host::MainWindow window;
        QVERIFY(startAndShow(window));

        QCOMPARE(window.size(), QSize(800, 600));
        QCOMPARE(window.minimumSize(), QSize(400, 600));
        QCOMPARE(window.maximumSize(), QSize(1600, 900));
        QVERIFY(window.flags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window.title(), QStringLiteral("Quillery"));

        QQuickItem *root = window.view()->rootItem();
        QVERIFY(root);
        QCOMPARE(root->size(), QSizeF(800, 600));
        for (const QString &name : {QStringLiteral("Close"), QStringLiteral("Minimize"), QStringLiteral("Zoom")}) {
            const auto buttons = itemsNamed(window.contentItem(), name);
            QCOMPARE(buttons.size(), 1);
            const QPointF topLeft = buttons.first()->mapToScene(QPointF());
            // Inside the inset the title bars keep clear for them.
            QVERIFY2(topLeft.x() + buttons.first()->width() <= 78 && topLeft.y() < 52, qPrintable(name));
        }

        // The drawn zoom button reaches the window manager.
        const QPointF zoomCentre
            = itemsNamed(window.contentItem(), QStringLiteral("Zoom")).first()->mapToScene(QPointF(6, 6));
        const QSize before = window.size();
        QTest::mouseClick(&window, Qt::LeftButton, {}, zoomCentre.toPoint());
        QVERIFY(waitUntil([&] { return window.size() != before; }));

        // A first start shows the tour and leaves the store untouched; its
        // end opens the store in the documents folder.
        const QString storeFile = QDir(home.dataHome()).filePath(QStringLiteral("Quillery/quillery.sqlite"));
        QVERIFY(waitUntil([&] { return itemsNamed(window.contentItem(), QStringLiteral("Continue")).size() == 1; }));
        QVERIFY(!QFileInfo::exists(storeFile));
        for (const QString &label :
            {QStringLiteral("Continue"), QStringLiteral("Continue"), QStringLiteral("Get Started")}) {
            QVERIFY2(waitUntil([&] { return itemsNamed(window.contentItem(), label).size() == 1; }), qPrintable(label));
            QQuickItem *button = itemsNamed(window.contentItem(), label).first();
            QTest::mouseClick(
                &window, Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
            QTest::qWait(400); // the slide moves
        }
        QVERIFY(waitUntil([&] { return QFileInfo::exists(storeFile); }));
        QVERIFY(waitUntil([&] { return itemsNamed(window.contentItem(), QStringLiteral("Quick ideas")).size() == 1; }));
        QCOMPARE(host::QtPreferences().getBool(QStringLiteral("experience.onboarding.completed")),
            std::optional<bool>(true));
    }

    // Light to dark and back, frame by frame: every frame drawn during the
    // switch still shows the notes' text, and none is mostly black.
    void aThemeSwitchDrawsNoBlankFrame()
    {
        IsolatedHome home;
        host::QtPreferences().setBool(QStringLiteral("experience.onboarding.completed"), true);
        {
            const QString file = QDir(home.dataHome()).filePath(QStringLiteral("Quillery/quillery.sqlite"));
            QDir().mkpath(QFileInfo(file).path());
            AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
            for (int i = 0; i < 12; ++i)
                await(store.addNote(QStringLiteral("A note with a line of text to draw, number %1").arg(i)));
        }
        host::MainWindow window;
        QVERIFY(startAndShow(window));
        QVERIFY(waitUntil(
            [&] {
                return showsText(window.contentItem(), QStringLiteral("A note with a line of text to draw, number 11"));
            },
            10000));
        ThemeController *theme = window.view()->objects().theme.get();
        QVERIFY(theme);

        // Sharp steps in brightness along each line (the edges of letters),
        // and the share of the frame that is all but black.
        struct Look {
            qint64 ink = 0;
            double darkShare = 0;
        };
        auto lookOf = [](const QImage &frame) {
            const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
            Look look;
            qint64 dark = 0;
            for (int y = 0; y < grey.height(); ++y) {
                const uchar *line = grey.constScanLine(y);
                for (int x = 0; x < grey.width(); ++x) {
                    dark += line[x] < 12 ? 1 : 0;
                    look.ink += x > 0 && std::abs(int(line[x]) - int(line[x - 1])) > 60 ? 1 : 0;
                }
            }
            look.darkShare = double(dark) / double(grey.width() * grey.height());
            return look;
        };
        auto inkOf = [&](const QImage &frame) { return lookOf(frame).ink; };
        // At rest (the bubbles' entrance over): two grabs alike.
        QImage resting = window.grabWindow();
        QVERIFY(waitUntil([&] {
            const QImage next = window.grabWindow();
            const bool same = next == resting;
            resting = next;
            return same;
        }));
        const qint64 restingInk = inkOf(resting);
        QVERIFY(restingInk > 1000);

        for (const auto mode : {ThemeController::ThemeMode::Dark, ThemeController::ThemeMode::Light}) {
            const bool toDark = mode == ThemeController::ThemeMode::Dark;
            await(theme->setThemeMode(mode));
            // Every frame until the page's background has reached the new
            // appearance, and a few after.
            const QColor target = toDark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xF5, 0xF5, 0xF7);
            int frames = 0, after = 0;
            while (after < 3 && frames < 200) {
                const QImage frame = window.grabWindow();
                ++frames;
                const Look look = lookOf(frame);
                QVERIFY2(look.ink > restingInk / 2,
                    qPrintable(QStringLiteral("frame %1 of the switch shows %2 letter edges of %3")
                                   .arg(frames)
                                   .arg(look.ink)
                                   .arg(restingInk)));
                QVERIFY2(look.darkShare < (toDark ? 0.9 : 0.3), qPrintable(QStringLiteral("frame %1").arg(frames)));
                const QColor background = frame.pixelColor(frame.width() - 4, frame.height() / 2);
                if (std::abs(background.red() - target.red()) < 3 && std::abs(background.blue() - target.blue()) < 3)
                    ++after;
                // The next frame the window draws (or none, once all is still).
                QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
                drawn.wait(50);
            }
            QVERIFY2(after >= 3, "the window never reached the new appearance");
        }
    }

    void preferencesRoundTripEveryValueType()
    {
        IsolatedHome home;
        {
            host::QtPreferences preferences;
            preferences.setBool(QStringLiteral("experience.onboarding.completed"), true);
            preferences.setString(QStringLiteral("appearance.themeMode"), QStringLiteral("dark"));
            preferences.setInt(QStringLiteral("updates.lastCheckTime"), Q_INT64_C(1734000000123));
            preferences.setStringList(
                QStringLiteral("list.many"), {QStringLiteral("{\"a\": 1, \"b\": 2}"), QStringLiteral("x")});
            preferences.setStringList(QStringLiteral("list.one"), {QStringLiteral("only")});
            preferences.setStringList(QStringLiteral("list.empty"), {});
        }
        QVERIFY(QFile::exists(QDir(home.configHome()).filePath(QStringLiteral("Quillery/Quillery.conf"))));

        host::QtPreferences reopened;
        QCOMPARE(reopened.getBool(QStringLiteral("experience.onboarding.completed")), std::optional<bool>(true));
        QCOMPARE(
            reopened.getString(QStringLiteral("appearance.themeMode")), std::optional<QString>(QStringLiteral("dark")));
        QCOMPARE(
            reopened.getInt(QStringLiteral("updates.lastCheckTime")), std::optional<qint64>(Q_INT64_C(1734000000123)));
        QCOMPARE(reopened.getStringList(QStringLiteral("list.many")),
            std::optional<QStringList>({QStringLiteral("{\"a\": 1, \"b\": 2}"), QStringLiteral("x")}));
        QCOMPARE(reopened.getStringList(QStringLiteral("list.one")),
            std::optional<QStringList>(QStringList{QStringLiteral("only")}));
        QCOMPARE(reopened.getStringList(QStringLiteral("list.empty")), std::optional<QStringList>(QStringList()));

        QVERIFY(!reopened.getBool(QStringLiteral("missing")));
        QVERIFY(!reopened.getInt(QStringLiteral("appearance.themeMode")));
        QVERIFY(!reopened.getBool(QStringLiteral("appearance.themeMode")));

        reopened.remove(QStringLiteral("appearance.themeMode"));
        QVERIFY(!host::QtPreferences().containsKey(QStringLiteral("appearance.themeMode")));
    }

    // What a damaged preferences file gives: the defaults, and the user's
    // bytes kept (beside it, when it is written over) or left as they were.
    // The software renderer where OpenGL could only be emulated; a device,
    // or a renderer the user named, leaves the choice to Qt.
    void theSoftwareRendererDrawsWhereNoGraphicsDeviceIs_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("software");

        QTest::newRow("no device") << QStringList{} << QStringList{} << true;
        QTest::newRow("only a display card, no render node") << QStringList{"dri/card0"} << QStringList{} << true;
        QTest::newRow("a render node") << QStringList{"dri/card0", "dri/renderD128"} << QStringList{} << false;
        QTest::newRow("the proprietary NVIDIA driver") << QStringList{"nvidiactl"} << QStringList{} << false;
        QTest::newRow("software OpenGL asked for")
            << QStringList{"dri/renderD128"} << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << true;
        QTest::newRow("software OpenGL turned off") << QStringList{} << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"} << true;
        QTest::newRow("a renderer named, no device") << QStringList{} << QStringList{"QT_QUICK_BACKEND=rhi"} << false;
        QTest::newRow("a graphics interface named") << QStringList{} << QStringList{"QSG_RHI_BACKEND=opengl"} << false;
    }

    void theSoftwareRendererDrawsWhereNoGraphicsDeviceIs()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, environment);
        QFETCH(bool, software);
        QTemporaryDir dev;
        for (const QString &device : devices) {
            const QString path = QDir(dev.path()).filePath(device);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile node(path);
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        QCOMPARE(host::chooseSceneRenderer(env, dev.path()) == host::SceneRenderer::Software, software);
    }

    // What a damaged preferences file gives: the defaults, and the user's
    // bytes kept (beside it, when it is written over) or left as they were.
    void damagedPreferenceFilesKeepWhatTheUserHad_data()
    {
        // The damage column picks how the broken state is built, and writable says whether a later
        // write should succeed or throw.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("writable");
        QTest::newRow("binary garbage") << "garbage" << true;
        QTest::newRow("wrong value types") << "types" << true;
        QTest::newRow("unreadable file") << "unreadable" << false;
        QTest::newRow("the folder is a file") << "folder" << false;
    }

    void damagedPreferenceFilesKeepWhatTheUserHad()
    {
        QFETCH(QString, damage);
        QFETCH(bool, writable);
        IsolatedHome home;
        const QString folder = QDir(home.configHome()).filePath(QStringLiteral("Quillery"));
        const QString file = QDir(folder).filePath(QStringLiteral("Quillery.conf"));
        QByteArray original;
        QString kept = file;
        if (damage == QLatin1String("folder")) {
            original = "[General]\nexperience.onboarding.completed=true\n";
            kept = folder;
            QVERIFY(QDir().mkpath(home.configHome()));
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write(original);
        } else {
            QVERIFY(QDir().mkpath(folder));
            if (damage == QLatin1String("garbage")) {
                original
                    = QByteArray::fromHex("00ff13a9c3280000deadbeef5b47656e6572616c5d0a") + QByteArray(300, '\x01');
            } else {
                original = "[General]\nexperience.onboarding.completed=banana\nupdates.lastCheckTime=@ByteArray(xyz)\n"
                           "appearance.themeMode=dark\n";
            }
            QFile conf(file);
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write(original);
            conf.close();
            if (damage == QLatin1String("unreadable")) {
                if (geteuid() == 0)
                    QSKIP("permissions do not stop the superuser");
                QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
            }
        }
        auto bytesOf = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        host::QtPreferences preferences;
        // The defaults: nothing readable as the asked type.
        QCOMPARE(preferences.getBool(QStringLiteral("experience.onboarding.completed")), std::nullopt);
        QCOMPARE(preferences.getInt(QStringLiteral("updates.lastCheckTime")), std::nullopt);
        if (writable) {
            preferences.setBool(QStringLiteral("experience.onboarding.completed"), true);
            QCOMPARE(host::QtPreferences().getBool(QStringLiteral("experience.onboarding.completed")),
                std::optional<bool>(true));
            if (damage == QLatin1String("garbage")) {
                QCOMPARE(bytesOf(file + QStringLiteral(".damaged")), original);
            } else {
                // Readable keys survive the write; nothing needed keeping aside.
                QCOMPARE(host::QtPreferences().getString(QStringLiteral("appearance.themeMode")),
                    std::optional<QString>(QStringLiteral("dark")));
                QVERIFY(!QFile::exists(file + QStringLiteral(".damaged")));
            }
        } else {
            QVERIFY_THROWS_EXCEPTION(
                PreferencesError, preferences.setBool(QStringLiteral("experience.onboarding.completed"), true));
            QVERIFY_THROWS_EXCEPTION(PreferencesError, preferences.remove(QStringLiteral("appearance.themeMode")));
            QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(bytesOf(kept), original);
        }
    }

    void failedPreferenceWriteReachesTheCaller()
    {
        IsolatedHome home;
        // A folder where the file should be: no write can succeed, even as root.
        QVERIFY(QDir().mkpath(QDir(home.configHome()).filePath(QStringLiteral("Quillery/Quillery.conf"))));
        host::QtPreferences preferences;
        QVERIFY_THROWS_EXCEPTION(
            PreferencesError, preferences.setBool(QStringLiteral("experience.onboarding.completed"), true));
    }

    void directoriesLiveUnderTheXdgHome()
    {
        IsolatedHome home;
        host::QtDirectories directories;
        const QString documents = directories.documentsDirectory();
        QCOMPARE(documents, QDir(home.dataHome()).filePath(QStringLiteral("Quillery")));
        // The test creates neither folder itself, so each must exist by the time its path is
        // returned.
        QVERIFY(QFileInfo(documents).isDir());
        QVERIFY(QFileInfo(directories.temporaryDirectory()).isDir());
    }

    void urlOpenerOnlyHandsOnWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.com/download" << true;
        QTest::newRow("http") << "http://example.com" << true;
        // QUrl turns the scheme into lower case while parsing, so this address counts as https.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "quillery-helper://run" << false;
        // The scheme alone is not enough: this one parses as https but has an empty host.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("relative") << "/downloads/latest" << false;
    }

    void urlOpenerOnlyHandsOnWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(UrlOpener::isOpenable(QUrl(url)), openable);
    }

    void packageInfoReportsTheBuild()
    {
        host::QtPackageInfo info;
        // The name, version and build number are fixed here and have to be changed together with
        // those of the build.
        QCOMPARE(info.appName(), QStringLiteral("Quillery"));
        QCOMPARE(info.version(), QStringLiteral("1.0.0"));
        QCOMPARE(info.buildNumber(), 1);
    }
};

// Creates the Qt application object before the slots run. The moc output is included below because
// a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestHost)
#include "tst_host.moc"
