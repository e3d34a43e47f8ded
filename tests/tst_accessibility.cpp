// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader meets, read through Qt's accessibility interface as an
// assistive tool reads it: the slides' closing caption, the empty states, one
// list item per bubble, and nothing of a page that another page covers.
#include "data/local/app_database.h"
#include "tests/support/web_server.h"
#include "runner/services/qt_preferences.h"
#include "runner/main_window.h"
#include "app/app_view.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/onboarding/onboarding_controller.h"
#include "platform/preferences.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace quillery;
using namespace quillery::test;

namespace {

const QString kCaption = QStringLiteral("Ready to make yourself at home.");

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private:
    QQuickWindow *window() const { return m_screen.window(); }
    QQuickItem *currentPage() const
    {
        return qobject_cast<QQuickItem *>(m_screen.root()->property("currentItem").value<QObject *>());
    }
    bool reachable(QAccessible::Role role, const QString &name)
    {
        return !accessibleNodes(window(), role, name).isEmpty();
    }
    bool clickButton(const QString &label) { return clickNamed(window(), label); }
    bool show()
    {
        m_screen.give(&m_app->services());
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")),
                {{"database", QVariant::fromValue(m_db)}, {"controller", QVariant::fromValue(m_controller.get())}},
                QSize(900, 640), kAppFrameQml)) {
            qWarning() << m_screen.error();
            return false;
        }
        return true;
    }
    NotesPageState *notesState()
    {
        auto *gate = qobject_cast<QQuickItem *>(m_screen.root()->property("gate").value<QObject *>());
        auto *page = qobject_cast<QQuickItem *>(gate->property("currentScreen").value<QObject *>());
        return page ? page->property("pageState").value<NotesPageState *>() : nullptr;
    }

    QStringList unheardTexts() { return unheardTextsIn(window()); }
    std::unique_ptr<OnboardingController> loadController()
    {
        return std::make_unique<OnboardingController>(*m_preferences, m_app->services().toasts());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quillery"));
        QAccessible::setActive(true);
    }

    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_preferences = m_app->preferences.get();
        m_db = &m_app->store();
    }

    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
        m_db = nullptr;
        m_preferences = nullptr;
        m_app.reset();
    }

    void theClosingCaptionIsHeardWhenItAppears()
    {
        m_controller = loadController();
        QVERIFY(show());
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Continue")); }));
        QVERIFY(!reachable(QAccessible::StaticText, kCaption));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        QVERIFY(!reachable(QAccessible::StaticText, kCaption));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, kCaption); }));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
    }

    void bubblesEmptyStatesAndCoveredPages()
    {
        m_preferences->values.insert(QStringLiteral("experience.onboarding.completed"), true);
        m_controller = loadController();
        const qint64 home = await(m_db->createStack(QStringLiteral("Home")));
        const qint64 empty = await(m_db->createStack(QStringLiteral("Garden")));
        const qint64 alone = await(m_db->addNote(QStringLiteral("buy paint"), {}));
        AppDatabase::NoteFields inHome;
        inHome.stackId = home;
        const qint64 root = await(m_db->addNote(QStringLiteral("paint the fence"), inHome));
        AppDatabase::NoteFields reply;
        reply.replyToId = root;
        await(m_db->addNote(QStringLiteral("white or green?"), reply));
        QVERIFY(show());
        QVERIFY(waitUntil([&] { return notesState() && notesState()->loaded(); }));

        // One list item per bubble (the reply has its own), named by its text and described by its
        // time, stack and replies; the text is not read a second time.
        QStringList items;
        QVERIFY(waitUntil([&] {
            items.clear();
            for (const AccessibleNode &node : accessibleTree(window()))
                if (node.role == QAccessible::ListItem)
                    items.append(node.name);
            items.sort();
            return items == QStringList{"buy paint", "paint the fence", "white or green?"};
        }));
        // The reply count arrives from the store after the bubble is drawn.
        QString fence;
        QVERIFY(waitUntil([&] {
            fence = accessibleNodes(window(), QAccessible::ListItem, QStringLiteral("paint the fence"))
                        .first()
                        .description;
            return fence.endsWith(QStringLiteral(", 1 reply"));
        }));
        QVERIFY2(fence.contains(QStringLiteral(", Home,"))
                && fence.contains(QRegularExpression(QStringLiteral("^\\d+:\\d\\d"))),
            qPrintable(fence));
        int mentions = 0;
        for (const AccessibleNode &node : accessibleTree(window()))
            mentions += node.name == QStringLiteral("paint the fence") ? 1 : 0;
        QCOMPARE(mentions, 1);
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));

        // An empty stack says so in words a screen reader reaches.
        notesState()->switchToStack(empty);
        QVERIFY(
            waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("No notes in this stack")); }));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
        notesState()->switchToTimeline();
        QVERIFY(waitUntil([&] { return reachable(QAccessible::ListItem, QStringLiteral("buy paint")); }));

        // A thread covers the notes page: its empty state is heard, and
        // nothing of the page below it is.
        notesState()->replyToNote(alone);
        QVERIFY(waitUntil([&] { return currentPage()->property("threadState").isValid(); }));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("No replies yet")); }));
        QVERIFY(reachable(QAccessible::StaticText, QStringLiteral("Be the first to reply!")));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
        QVERIFY(waitUntil([&] {
            return !reachable(QAccessible::ListItem, QStringLiteral("paint the fence"))
                && !reachable(QAccessible::Button, QStringLiteral("New Stack"));
        }));
        QVERIFY(clickButton(QStringLiteral("Back")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::ListItem, QStringLiteral("paint the fence")); }));

        // Search covers the page as well; every row of its list is one item
        // named by its title, kind and context, and described by its time.
        notesState()->openSearch();
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("Search your notes")); }));
        QVERIFY(reachable(QAccessible::EditableText, QStringLiteral("Search stacks, notes, and replies")));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
        typeText(window(), QStringLiteral("paint"));
        QVERIFY(
            waitUntil([&] { return reachable(QAccessible::ListItem, QStringLiteral("paint the fence, Note, Home")); }));
        QVERIFY(reachable(QAccessible::ListItem, QStringLiteral("buy paint, Note")));
        QVERIFY(reachable(QAccessible::Button, QStringLiteral("Clear search")));
        QVERIFY(accessibleNodes(window(), QAccessible::ListItem, QStringLiteral("buy paint, Note"))
                    .first()
                    .description.contains(QRegularExpression(QStringLiteral("^\\d+:\\d\\d"))));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
        QVERIFY(!reachable(QAccessible::ListItem, QStringLiteral("buy paint")));
    }

    // Every page, sheet and dialog of the real window, walked as a screen
    // reader walks it: every visible text is heard, every control has a name,
    // and nothing a page or a dialog covers is reachable.
    void everyScreenOfTheRealWindowIsHeard()
    {
        IsolatedHome home;
        host::QtPreferences().setBool(QStringLiteral("experience.onboarding.completed"), true);
        TestWebServer web;
        web.serveHtml(QStringLiteral("/article"),
            "<html><head><title>Painting fences well</title>"
            "<meta name=\"description\" content=\"Three coats and patience.\"></head><body></body></html>");
        const QString documents = QDir(home.dataHome()).filePath(QStringLiteral("Quillery"));
        QDir().mkpath(QDir(documents).filePath(QStringLiteral("attachments/images")));
        const QString photo = QDir(documents).filePath(QStringLiteral("attachments/images/photo.png"));
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x99, 0xcc));
        QVERIFY(picture.save(photo));
        qint64 root = 0, photoNote = 0, homeStack = 0;
        {
            const QString file = QDir(documents).filePath(QStringLiteral("quillery.sqlite"));
            AppDatabase store(AppDatabase::connectionTo([file] { return file; }));
            homeStack = await(store.createStack(QStringLiteral("Home")));
            await(store.addNote(QStringLiteral("read ") + web.url(QStringLiteral("/article")).toString()));
            AppDatabase::NoteFields inHome;
            inHome.stackId = homeStack;
            root = await(store.addNote(QStringLiteral("paint the fence"), inHome));
            AppDatabase::NoteFields reply;
            reply.replyToId = root;
            await(store.addNote(QStringLiteral("white or green?"), reply));
            AppDatabase::NoteFields withPhoto;
            withPhoto.attachmentType = QStringLiteral("image");
            withPhoto.attachmentPath = photo;
            photoNote = await(store.addNote(QStringLiteral("the old colour"), withPhoto));
            // A second of silence as a voice note.
            const QString voice = QDir(documents).filePath(QStringLiteral("attachments/audio/voice.wav"));
            QDir().mkpath(QFileInfo(voice).path());
            QFile wav(voice);
            QVERIFY(wav.open(QIODevice::WriteOnly));
            QByteArray header("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data", 40);
            const quint32 samples = 8000 * 2;
            header += QByteArray(reinterpret_cast<const char *>(&samples), 4);
            quint32 riff = quint32(header.size() - 8 + int(samples));
            header.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&riff), 4));
            wav.write(header + QByteArray(int(samples), '\0'));
            wav.close();
            AppDatabase::NoteFields withVoice;
            withVoice.attachmentType = QStringLiteral("audio");
            withVoice.attachmentPath = voice;
            withVoice.attachmentDurationMs = 1000;
            await(store.addNote(QString(), withVoice));
        }

        host::MainWindow window;
        window.setUp();
        QSignalSpy started(window.view(), &AppView::started);
        QVERIFY(started.wait(10000));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NotesPageState *state = nullptr;
        std::function<NotesPageState *(QQuickItem *)> pageStateIn = [&](QQuickItem *item) -> NotesPageState * {
            if (auto *found = item->property("pageState").value<NotesPageState *>())
                return found;
            for (QQuickItem *child : item->childItems())
                if (NotesPageState *found = pageStateIn(child))
                    return found;
            return nullptr;
        };
        QVERIFY(waitUntil(
            [&] {
                state = pageStateIn(window.contentItem());
                return state && state->loaded();
            },
            10000));
        auto reachable = [&](QAccessible::Role role, const QString &name) {
            return !accessibleNodes(&window, role, name).isEmpty();
        };
        auto settle = [&] { QTest::qWait(450); }; // cards grow in, pages fade in

        // The timeline: bubbles, the link card with its page's title, the photo.
        QVERIFY(
            waitUntil([&] { return showsText(window.contentItem(), QStringLiteral("Painting fences well")); }, 10000));
        settle();
        QVERIFY(allHeard(&window, "timeline"));
        QTest::mouseMove(&window, QPoint(500, 400));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Delete")); }));
        QVERIFY(allHeard(&window, "hovered bubble"));

        // Each dialog of the notes page alone, and nothing of the page behind it.
        const QList<std::pair<QString, std::function<void()>>> dialogs{
            {QStringLiteral("New Stack"), [&] { state->promptCreateStack(); }},
            {QStringLiteral("Rename Stack"), [&] { state->promptRenameStack(homeStack); }},
            {QStringLiteral("Delete Stack"), [&] { state->confirmDeleteStack(homeStack); }},
            {QStringLiteral("Move Note To"), [&] { state->moveNote(root); }},
            {QStringLiteral("Edit Note"), [&] { state->editNote(photoNote); }},
            {QStringLiteral("Delete Note"), [&] { state->deleteNote(root); }},
            {QStringLiteral("Replay Onboarding"), [&] { state->showOnboardingReplay(); }},
        };
        for (const auto &dialog : dialogs) {
            const QString &title = dialog.first;
            dialog.second();
            QVERIFY2(waitUntil([&] {
                return reachable(QAccessible::Heading, title) || reachable(QAccessible::Dialog, title);
            }),
                qPrintable(title));
            settle();
            QVERIFY2(allHeard(&window, qPrintable(title)), qPrintable(title));
            QVERIFY2(!reachable(QAccessible::Button, QStringLiteral("Settings")),
                qPrintable(title + QStringLiteral(": the page behind")));
            if (title == QStringLiteral("Move Note To")) {
                // The note's own stack is the checked row, and only it.
                QStringList checked;
                for (const AccessibleNode &node : accessibleTree(&window))
                    if (node.state.checked)
                        checked.append(node.name);
                QCOMPARE(checked, QStringList{QStringLiteral("Home")});
                QCOMPARE(accessibleNodes(&window, QAccessible::CheckBox, QStringLiteral("Home")).size(), 1);
            }
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY2(waitUntil([&] {
                return reachable(QAccessible::Button, QStringLiteral("Settings")) && !state->isBusy();
            }),
                qPrintable(title + QStringLiteral(": closed")));
        }

        // A note's actions as the keyboard's menu.
        {
            QQuickItem *bubble = itemsNamed(window.contentItem(), QStringLiteral("paint the fence")).constFirst();
            bubble->forceActiveFocus();
            QTest::keyClick(&window, Qt::Key_Menu);
            QVERIFY(waitUntil([&] { return reachable(QAccessible::PopupMenu, QStringLiteral("Note actions")); }));
            QVERIFY(waitUntil([&] { return reachable(QAccessible::MenuItem, QStringLiteral("View thread")); }));
            settle();
            QVERIFY(allHeard(&window, "note actions"));
            QVERIFY(!reachable(QAccessible::Button, QStringLiteral("Settings")));
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Settings")); }));
            QCOMPARE(window.activeFocusItem(), bubble);
            // A screen reader opens the same menu through the bubble's own action.
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(bubble);
            QVERIFY(node && node->actionInterface());
            QVERIFY(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
            node->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QVERIFY(waitUntil([&] { return reachable(QAccessible::PopupMenu, QStringLiteral("Note actions")); }));
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Settings")); }));
        }

        // The photo's full preview.
        QVERIFY(waitUntil([&] { return itemsNamed(window.contentItem(), QStringLiteral("Photo")).size() == 1; }));
        {
            clickItem(itemsNamed(window.contentItem(), QStringLiteral("Photo")).constFirst());
            QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Close")); }));
            settle();
            QVERIFY(allHeard(&window, "photo preview"));
            QVERIFY(!reachable(QAccessible::Button, QStringLiteral("Settings")));
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Settings")); }));
        }

        // The composer's attachment sheet covers the page as a dialog does.
        QVERIFY(clickNamed(&window, QStringLiteral("Add attachment")));
        QVERIFY(waitUntil([&] { return !reachable(QAccessible::Button, QStringLiteral("Settings")); }));
        settle();
        QVERIFY(allHeard(&window, "attachment sheet"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("Settings")); }));

        // The thread, then search, each covering the notes page.
        state->viewThread(root);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Heading, QStringLiteral("Original Note")); }));
        settle();
        QVERIFY(allHeard(&window, "thread"));
        QVERIFY(!reachable(QAccessible::Button, QStringLiteral("New Stack")));
        QVERIFY(clickNamed(&window, QStringLiteral("Back")));
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("New Stack")); }));

        state->openSearch();
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("Search your notes")); }));
        typeText(&window, QStringLiteral("paint"));
        QVERIFY(
            waitUntil([&] { return reachable(QAccessible::ListItem, QStringLiteral("paint the fence, Note, Home")); }));
        settle();
        QVERIFY(allHeard(&window, "search"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::Button, QStringLiteral("New Stack")); }));

        // Every section of the settings.
        state->openSettings();
        for (const QString &section : {QStringLiteral("Appearance"), QStringLiteral("Import & Export"),
                 QStringLiteral("Sync"), QStringLiteral("About")}) {
            QVERIFY2(clickNamed(&window, section), qPrintable(section));
            settle();
            QVERIFY2(allHeard(&window, qPrintable(section)), qPrintable(section));
            QVERIFY(!reachable(QAccessible::Button, QStringLiteral("New Stack")));
        }
        QVERIFY(reachable(QAccessible::StaticText, QStringLiteral("Version 1.0.0 (1)")));
    }

private:
    std::unique_ptr<AppFixture> m_app;
    MemoryPreferences *m_preferences = nullptr;
    AppDatabase *m_db = nullptr;
    std::unique_ptr<OnboardingController> m_controller;
    QmlScreen m_screen;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
