// SPDX-License-Identifier: GPL-3.0-or-later
// The real notes page, driven headless: typing and sending, the composer's
// keys, the shortcuts, hover actions and the empty states.
#include "app/services/haptics.h"
#include "app/services/service_registry.h"
#include "features/notes/notes_page_state.h"
#include "tests/support/fakes.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;


class TestNotesPage : public QObject {
    Q_OBJECT

private:
    QQuickItem *field() const { return m_page->findChild<QQuickItem *>(QStringLiteral("composerField")); }
    NotesPageState *state() const { return m_page->property("state").value<NotesPageState *>(); }
    QStringList storedTexts()
    {
        QStringList texts;
        for (const Note &note : await(m_db->getAllNotesDesc()))
            texts.append(note.content);
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ServiceRegistry::instance().clear();
        ServiceRegistry::instance().provide<Directories>(std::make_shared<FakeDirectories>(m_dir->path()));
        m_db = openStoreIn(m_dir->path());

        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Quillery/features/notes/NotesPage.qml")));
        QObject *object = component.createWithInitialProperties({{QStringLiteral("database"), QVariant::fromValue(m_db.get())}});
        QVERIFY2(object, qPrintable(component.errorString()));
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
        m_page = qobject_cast<QQuickItem *>(object);
        m_page->setParentItem(m_window->contentItem());
        m_page->setSize(QSizeF(800, 600));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        QVERIFY(waitUntil([&] { return state()->loaded(); }));
    }

    void cleanup()
    {
        delete m_page;
        m_window.reset();
        m_engine.reset();
        m_db.reset();
    }

    void typingAndEnterStoreTheTrimmedNote()
    {
        QVERIFY(waitUntil([&] { return showsText(m_page, QStringLiteral("No notes yet")); })); // faded in
        QVERIFY(showsText(m_page, QStringLiteral("Start capturing your thoughts below")));
        // Typing goes to the composer right after the page loaded.
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));

        typeText(m_window.get(), QStringLiteral("  first note  "));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return storedTexts() == QStringList{"first note"}; }));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        QCOMPARE(field()->property("text").toString(), QString());
        QVERIFY(field()->hasActiveFocus());
        QVERIFY(waitUntil([&] { return showsText(m_page, QStringLiteral("first note")); }));
        QVERIFY(waitUntil([&] { return !showsText(m_page, QStringLiteral("No notes yet")); })); // faded out
    }

    void shiftEnterBreaksTheLineAndBlankSendsNothing()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        typeText(m_window.get(), QStringLiteral("   "));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTest::qWait(100);
        QVERIFY(storedTexts().isEmpty());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("   ")); // no line break either

        field()->setProperty("text", QString());
        typeText(m_window.get(), QStringLiteral("one"));
        QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ShiftModifier);
        typeText(m_window.get(), QStringLiteral("two"));
        QCOMPARE(field()->property("text").toString(), QStringLiteral("one\ntwo"));
        QVERIFY(storedTexts().isEmpty());
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return storedTexts() == QStringList{"one\ntwo"}; }));
    }

    void tabFocusesTheComposerAndCommandKSearches()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        auto *elsewhere = new QQuickItem(m_window->contentItem());
        elsewhere->setFlag(QQuickItem::ItemIsFocusScope);
        elsewhere->forceActiveFocus();
        QVERIFY(!field()->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QVERIFY(field()->hasActiveFocus());

        QSignalSpy search(m_page, SIGNAL(searchRequested()));
        QTest::keyClick(m_window.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(search.size(), 1);
    }

    void titleBarActionsAreThere()
    {
        for (const QString &name : {QStringLiteral("Search (⌘K)"), QStringLiteral("Quick tour"), QStringLiteral("Settings")})
            QCOMPARE(itemsNamed(m_page, name).size(), 1);
    }

    void hoveringABubbleRevealsItsActions()
    {
        await(m_db->addNote(QStringLiteral("hover me")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        QVERIFY(waitUntil([&] { return showsText(m_page, QStringLiteral("hover me")); }));
        QVERIFY(itemsNamed(m_page, QStringLiteral("Delete")).isEmpty());

        // The newest bubble sits at the bottom of the list, just above the composer.
        QTest::mouseMove(m_window.get(), QPoint(400, 480));
        QVERIFY(waitUntil([&] { return !itemsNamed(m_page, QStringLiteral("Delete")).isEmpty(); }));
        for (const QString &name : {QStringLiteral("Reply"), QStringLiteral("Move to stack"), QStringLiteral("Edit")})
            QCOMPARE(itemsNamed(m_page, name).size(), 1);
        QVERIFY(itemsNamed(m_page, QStringLiteral("View thread")).isEmpty()); // no replies
    }

    void anEmptyStackSaysSo()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Empty")));
        state()->switchToStack(stack);
        QVERIFY(waitUntil([&] { return showsText(m_page, QStringLiteral("No notes in this stack")); }));
        QVERIFY(showsText(m_page, QStringLiteral("Add a note to keep this stack going")));
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_page = nullptr;
};

QTEST_MAIN(TestNotesPage)
#include "tst_notes_page.moc"
