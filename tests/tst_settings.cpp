// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page in the real program window, driven as a user would: the
// sections, the appearance mode and fonts, the privacy switch and About.
#include "app/app_view.h"
#include "features/notes/views/note_formatting.h"
#include <QProcess>
#include "features/settings/settings_page_state.h"
#include "app/app_session.h"
#include "features/notes/link_preview/link_preview_service.h"
#include "runner/main_window.h"
#include "runner/services/qt_preferences.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"
#include "theme/theme_controller.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quillery;
using namespace quillery::test;

namespace {

// Built by hand, so it holds only while preferences are stored at this place. With a wrong path
// both reads in the font test would be empty and their comparison would fail.
QString configFile(const IsolatedHome &home)
{
    return QDir(home.configHome()).filePath(QStringLiteral("Quillery/Quillery.conf"));
}

// A file that is missing or cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts on screen that are not the font cards' own previews.
QList<QQuickItem *> visibleTexts(QQuickItem *root)
{
    QList<QQuickItem *> texts;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()
            && child->objectName() != QStringLiteral("fontLabel")
            && child->objectName() != QStringLiteral("fontSample")) {
            texts.append(child);
        }
        texts.append(visibleTexts(child));
    }
    return texts;
}

// Returns the first match in depth-first order, or null. It follows childItems because an item
// made by a delegate need not be a QObject child of the item that shows it.
QQuickItem *itemWithObjectName(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = itemWithObjectName(child, name))
            return found;
    }
    return nullptr;
}

// The page stack takes no input while a page slides in or out.
bool pageStackBusy(QQuickWindow *window)
{
    const QList<QQuickItem *> stacks = window->contentItem()->findChildren<QQuickItem *>();
    return std::any_of(stacks.begin(), stacks.end(),
        [](QQuickItem *item) { return item->inherits("QQuickStackView") && item->property("busy").toBool(); });
}

// Also false when the lookup gives no item. A negative check therefore says something only once a
// positive one has shown that the page is up.
bool isSelected(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = itemNamed(window, name);
    return item && item->property("isSelected").toBool();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    // The real window over `home`, its tour already finished, on the notes page.
    static bool startOnNotes(host::MainWindow &window)
    {
        window.setUp();
        QSignalSpy started(window.view(), &AppView::started);
        return started.wait(5000) && waitUntil([&] { return window.isVisible(); })
            && QTest::qWaitForWindowExposed(&window)
            && waitUntil([&] { return itemNamed(&window, QStringLiteral("Settings")) != nullptr; });
    }

    static ThemeController *theme(const host::MainWindow &window) { return window.view()->objects().theme.get(); }

    // Call it after the IsolatedHome is made and before the window starts, so that the value lands
    // in the test's own home and is there to be read.
    static void finishedTour()
    {
        host::QtPreferences().setBool(QStringLiteral("experience.onboarding.completed"), true);
    }

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Quillery")); }

    void opensOnAppearanceAndSwitchesSections()
    {
        IsolatedHome home;
        finishedTour();
        host::MainWindow window;
        QVERIFY(startOnNotes(window));

        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
            QVERIFY(waitUntil([&] { return isSelected(&window, QStringLiteral("Appearance")); }));
            QVERIFY(!isSelected(&window, QStringLiteral("Import & Export")));
            QVERIFY(!isSelected(&window, QStringLiteral("About")));
            QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Appearance mode")); }));
            QVERIFY(showsText(window.contentItem(), QStringLiteral("Typography")));
            // The page below is hidden from screen readers.
            QVERIFY(accessibleNodes(&window, QAccessible::Button, QStringLiteral("Search")).isEmpty());
            for (const QString &mode : {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")})
                QCOMPARE(accessibleNodes(&window, QAccessible::Button, mode).size(), 1);
            for (const QString &font : {QStringLiteral("Space Grotesk"), QStringLiteral("Lato"),
                     QStringLiteral("Roboto"), QStringLiteral("Merriweather"), QStringLiteral("Manrope")})
                QCOMPARE(accessibleNodes(&window, QAccessible::Button, font).size(), 1);
            QCOMPARE(accessibleNodes(&window, QAccessible::CheckBox, QStringLiteral("Show link previews")).size(), 1);

            QVERIFY(clickNamed(&window, QStringLiteral("About")));
            QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Version 1.0.0 (1)")); }));
            QVERIFY(showsText(window.contentItem(), QStringLiteral("Quillery")));
            QVERIFY(showsText(window.contentItem(),
                QStringLiteral("A simple, elegant note-taking app with conversation-style threading.")));
            QVERIFY(!showsText(window.contentItem(), QStringLiteral("Appearance mode")));
            QVERIFY(isSelected(&window, QStringLiteral("About")));
            QVERIFY(clickNamed(&window, QStringLiteral("Import & Export")));
            QVERIFY(waitUntil([&] { return isSelected(&window, QStringLiteral("Import & Export")); }));
            QVERIFY(!showsText(window.contentItem(), QStringLiteral("Version 1.0.0 (1)")));

            // Back to the notes; the next opening starts on Appearance again.
            QVERIFY(clickNamed(&window, QStringLiteral("Back")));
            QVERIFY(waitUntil([&] { return itemNamed(&window, QStringLiteral("Appearance")) == nullptr; }));
        }
    }

    // At the narrowest width the window allows, the section list becomes a
    // row of tabs: every section stays one click away.
    void everySectionIsReachableInANarrowWindow()
    {
        IsolatedHome home;
        finishedTour();
        host::MainWindow window;
        QVERIFY(startOnNotes(window));
        window.resize(400, 700);
        QVERIFY(waitUntil([&] { return window.width() == 400; }));
        QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
        QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Appearance mode")); }));
        for (const QString &section : {QStringLiteral("Import & Export"), QStringLiteral("Sync"),
                 QStringLiteral("About"), QStringLiteral("Appearance")})
            QVERIFY2(waitUntil([&] { return accessibleNodes(&window, QAccessible::Button, section).size() == 1; }),
                qPrintable(section));
        QVERIFY(clickNamed(&window, QStringLiteral("Import & Export")));
        QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Data Management")); }));
        QVERIFY(clickNamed(&window, QStringLiteral("About")));
        QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Version 1.0.0 (1)")); }));
        QVERIFY(clickNamed(&window, QStringLiteral("Sync")));
        QVERIFY(waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Sync is off.")); }));
        // The tabs sit above the section, inside the window.
        QQuickItem *about = itemNamed(&window, QStringLiteral("About"));
        QQuickItem *appearance = itemNamed(&window, QStringLiteral("Appearance"));
        for (QQuickItem *tab : {about, appearance}) {
            const QRectF box(tab->mapToScene(QPointF(0, 0)), tab->size());
            QVERIFY(box.top() < 120);
            QVERIFY(box.right() <= window.width());
        }
        // Wide again, the list is back at the left, one row below the other.
        window.resize(900, 700);
        QVERIFY(waitUntil([&] {
            QQuickItem *a = itemNamed(&window, QStringLiteral("About"));
            QQuickItem *b = itemNamed(&window, QStringLiteral("Appearance"));
            return a && b && a->mapToScene(QPointF(0, 0)).y() > b->mapToScene(QPointF(0, 0)).y();
        }));
    }

    void darkModeAndFontReachEveryScreenAndAreRemembered()
    {
        IsolatedHome home;
        finishedTour();
        {
            host::MainWindow window;
            QVERIFY(startOnNotes(window));
            ThemeController *theme = TestSettings::theme(window);
            QCOMPARE(theme->themeMode(), ThemeController::ThemeMode::System);
            QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
            QVERIFY(waitUntil([&] { return isSelected(&window, QStringLiteral("System")); }));

            QVERIFY(clickNamed(&window, QStringLiteral("Dark")));
            QVERIFY(waitUntil([&] { return isSelected(&window, QStringLiteral("Dark")); }));
            QCOMPARE(host::QtPreferences().getString(QStringLiteral("appearance.themeMode")),
                std::optional<QString>(QStringLiteral("dark")));
            QVERIFY(!isSelected(&window, QStringLiteral("System")));
            // The whole window turns dark: the toolkit's palette and the page behind the controls.
            QVERIFY(waitUntil(
                [&] { return QGuiApplication::palette().color(QPalette::Window) == theme->darkTheme().surface; }));
            QVERIFY(waitUntil([&] {
                const QImage frame = window.grabWindow();
                return QColor(frame.pixel(frame.width() - 10, frame.height() - 10)).lightnessF() < 0.25;
            }));

            // The selected font writes nothing and tells no one.
            QSignalSpy changed(theme, &ThemeController::changed);
            const QByteArray stored = readAll(configFile(home));
            QVERIFY(clickNamed(&window, QStringLiteral("Space Grotesk")));
            QVERIFY(clickNamed(&window, QStringLiteral("Lato")));
            QVERIFY(waitUntil([&] { return changed.size() == 1; }));
            QCOMPARE(theme->selectedFontId(), QStringLiteral("lato"));
            QVERIFY(readAll(configFile(home)) != stored);

            QVERIFY(clickNamed(&window, QStringLiteral("Merriweather")));
            QVERIFY(waitUntil([&] { return isSelected(&window, QStringLiteral("Merriweather")); }));
            // Each card still shows its own font.
            QList<QQuickItem *> labels;
            for (QQuickItem *card : itemsNamed(window.contentItem(), QStringLiteral("Lato"))) {
                if (QQuickItem *label = itemWithObjectName(card, QStringLiteral("fontLabel")))
                    labels.append(label);
            }
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first()->property("font").value<QFont>().family(), QStringLiteral("Lato"));

            // Every other text of the page and of the notes page under it.
            QVERIFY(clickNamed(&window, QStringLiteral("Back")));
            QVERIFY(waitUntil([&] { return itemNamed(&window, QStringLiteral("Appearance")) == nullptr; }));
            const auto texts = visibleTexts(window.contentItem());
            QVERIFY(texts.size() > 3);
            for (QQuickItem *text : texts) {
                QVERIFY2(text->property("font").value<QFont>().family() == QStringLiteral("Merriweather"),
                    qPrintable(text->property("text").toString()));
            }
        }
        // A restart comes up dark and in Merriweather.
        host::MainWindow again;
        QVERIFY(startOnNotes(again));
        QVERIFY(theme(again)->isDark());
        QCOMPARE(theme(again)->fontFamily(), QStringLiteral("Merriweather"));
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), theme(again)->darkTheme().surface);
    }

    void thePrivacySwitchTurnsLinkPreviewsOff()
    {
        IsolatedHome home;
        finishedTour();
        host::MainWindow window;
        QVERIFY(startOnNotes(window));
        QVERIFY(window.view()->objects().linkPreviews->enabled());
        QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
        QVERIFY(waitUntil([&] {
            return showsText(window.contentItem(), QStringLiteral("Link previews fetch the linked page from the web."));
        }));
        QVERIFY(showsText(window.contentItem(), QStringLiteral("Privacy")));
        QQuickItem *toggle = nullptr;
        QVERIFY(
            waitUntil([&] { return (toggle = itemNamed(&window, QStringLiteral("Show link previews"))) != nullptr; }));
        // Scrolled into view, as a user would.
        QQuickItem *section = itemWithObjectName(window.contentItem(), QStringLiteral("appearanceSection"));
        QVERIFY(section);
        auto *flickable = section->property("contentItem").value<QQuickItem *>();
        QVERIFY(flickable && flickable->inherits("QQuickFlickable"));
        flickable->setProperty("contentY", flickable->property("contentHeight").toReal() - flickable->height());
        QVERIFY(
            waitUntil([&] { return toggle->mapToScene(toggle->boundingRect().bottomRight()).y() < window.height(); }));
        QVERIFY(toggle->property("checked").toBool());
        QVERIFY(waitUntil([&] { return !flickable->property("moving").toBool() && !pageStackBusy(&window); }));
        // By keyboard, as a keyboard user turns it.
        toggle->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return !window.view()->objects().linkPreviews->enabled(); }));
        QCOMPARE(host::QtPreferences().getBool(QStringLiteral("linkPreviews.enabled")), std::optional<bool>(false));
        QVERIFY(!toggle->property("checked").toBool());
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return window.view()->objects().linkPreviews->enabled(); }));
        QCOMPARE(host::QtPreferences().getBool(QStringLiteral("linkPreviews.enabled")), std::optional<bool>(true));
    }

    // "Show formatting" off: kept, and every bubble shows its text as typed.
    void theFormattingSwitchShowsNotesAsTyped()
    {
        IsolatedHome home;
        finishedTour();
        host::MainWindow window;
        QVERIFY(startOnNotes(window));
        QVERIFY(window.view()->objects().formatting->enabled());
        QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
        QQuickItem *toggle = nullptr;
        QVERIFY(waitUntil([&] { return (toggle = itemNamed(&window, QStringLiteral("Show formatting"))) != nullptr; }));
        QVERIFY(waitUntil([&] { return !pageStackBusy(&window); }));
        QVERIFY(toggle->property("checked").toBool());
        toggle->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return !window.view()->objects().formatting->enabled(); }));
        QCOMPARE(host::QtPreferences().getBool(QStringLiteral("notes.showFormatting")), std::optional<bool>(false));
        QVERIFY(!toggle->property("checked").toBool());

        host::MainWindow again;
        QVERIFY(startOnNotes(again));
        QVERIFY(!again.view()->objects().formatting->enabled());
    }

    // In the background: closing the window no longer ends the program, and
    // an autostart entry, valid for the desktop, starts it without its window.
    void runningInTheBackgroundIsChosenAndUndone()
    {
        IsolatedHome home;
        finishedTour();
        host::MainWindow window;
        QVERIFY(startOnNotes(window));
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(clickNamed(&window, QStringLiteral("Settings")));
        QQuickItem *keep = nullptr;
        QQuickItem *login = nullptr;
        QVERIFY(waitUntil([&] {
            keep = itemNamed(&window, QStringLiteral("Keep Quillery running when its window is closed"));
            login = itemNamed(&window, QStringLiteral("Start at login"));
            return keep && login && !pageStackBusy(&window);
        }));
        QVERIFY(!keep->property("checked").toBool() && !login->property("checked").toBool());
        keep->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return !QGuiApplication::quitOnLastWindowClosed(); }));
        QCOMPARE(host::QtPreferences().getBool(QStringLiteral("app.keepRunning")), std::optional<bool>(true));
        QVERIFY(keep->property("checked").toBool());

        login->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        const QString entry = SettingsPageState::autostartEntryPath();
        QVERIFY2(entry.startsWith(home.configHome() + QStringLiteral("/autostart/")), qPrintable(entry));
        QVERIFY(waitUntil([&] { return QFile::exists(entry); }));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(
            file.readAll().contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8() + " --background\n"));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
        QVERIFY(login->property("checked").toBool());

        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return !QFile::exists(entry); }));
        keep->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return QGuiApplication::quitOnLastWindowClosed(); }));
    }
};

// The include below brings in the generated meta-object code, which a Q_OBJECT class defined in a
// source file needs in order to link.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
