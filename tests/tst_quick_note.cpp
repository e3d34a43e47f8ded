// SPDX-License-Identifier: GPL-3.0-or-later
// The quick note's real window: typed into, stored where it was asked to go,
// closed by Escape with what was typed kept for the next time.
#include "data/local/app_database.h"
#include "features/capture/quick_note_state.h"
#include "tests/support/app_fixture.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

class TestQuickNote : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    QmlScreen m_screen;
    QPointer<QQuickWindow> m_quick;

    QuickNoteState *state() const { return m_quick->findChild<QuickNoteState *>(QStringLiteral("quickNoteState")); }
    QQuickItem *field() const { return m_quick->findChild<QQuickItem *>(QStringLiteral("composerField")); }

    // A fresh window over the same store and preferences, as the next `quillery --capture` makes.
    bool open()
    {
        const QByteArray qml = "import QtQuick\n"
                               "import Quillery.Data\n"
                               "import Quillery.Capture\n"
                               "Item {\n"
                               "    id: root\n"
                               "    property AppDatabase database\n"
                               "    property alias quick: window\n"
                               "    QuickNoteWindow { id: window; database: root.database }\n"
                               "}\n";
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/quick-note-test.qml")),
                {{QStringLiteral("database"), QVariant::fromValue(&m_app->store())}}, QSize(200, 100), qml))
            return false;
        m_quick = m_screen.root()->property("quick").value<QQuickWindow *>();
        if (!m_quick)
            return false;
        m_quick->show();
        m_quick->requestActivate();
        if (!QTest::qWaitForWindowActive(m_quick)) {
            qWarning() << "the quick note never became the active window";
            return false;
        }
        const bool focused = waitUntil([&] { return field() && field()->hasActiveFocus(); });
        if (!focused)
            qWarning() << "field" << field() << (field() ? field()->hasActiveFocus() : false)
                       << m_quick->activeFocusItem();
        return focused;
    }

    QList<QPair<QString, QString>> stored()
    {
        QList<QPair<QString, QString>> notes;
        const QList<NoteStack> stacks = await(m_app->store().getAllStacks());
        for (const Note &note : await(m_app->store().getAllNotesDesc())) {
            QString stack;
            for (const NoteStack &candidate : stacks)
                if (note.stackId && candidate.id == *note.stackId)
                    stack = candidate.name;
            notes.prepend({note.content, stack});
        }
        return notes;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_screen.give(&m_app->services());
    }
    void cleanup()
    {
        m_screen.reset();
        m_app.reset();
    }

    // Enter stores the note in the timeline and closes the window; Shift+Enter breaks the line.
    void enterStoresAndCloses()
    {
        QVERIFY2(open(), qPrintable(m_screen.error()));
        typeText(m_quick, QStringLiteral("milk"));
        QTest::keyClick(m_quick, Qt::Key_Return, Qt::ShiftModifier);
        typeText(m_quick, QStringLiteral("eggs"));
        QTest::keyClick(m_quick, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !m_quick->isVisible(); }));
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{QStringLiteral("milk\neggs"), QString()}}));
    }

    // The stack chosen is where the note goes, and the next quick note starts there.
    void theChosenStackIsRemembered()
    {
        await(m_app->store().createStack(QStringLiteral("Errands")));
        await(m_app->store().createStack(QStringLiteral("Work")));
        QVERIFY2(open(), qPrintable(m_screen.error()));
        QVERIFY(waitUntil([&] { return state()->destinations().size() == 3; }));
        QCOMPARE(state()->destinations().first(), QStringLiteral("Timeline"));
        QCOMPARE(state()->destinationIndex(), 0);
        state()->setDestinationIndex(int(state()->destinations().indexOf(QStringLiteral("Work"))));
        typeText(m_quick, QStringLiteral("call Ana"));
        QTest::keyClick(m_quick, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !m_quick->isVisible(); }));

        QVERIFY(open());
        QVERIFY(waitUntil([&] { return state()->destinations().size() == 3; }));
        QCOMPARE(state()->destinations().at(state()->destinationIndex()), QStringLiteral("Work"));
        typeText(m_quick, QStringLiteral("book the room"));
        QTest::keyClick(m_quick, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return stored().size() == 2; }));
        QCOMPARE(stored(),
            (QList<QPair<QString, QString>>{{QStringLiteral("call Ana"), QStringLiteral("Work")},
                {QStringLiteral("book the room"), QStringLiteral("Work")}}));
    }

    // Escape right after Enter while the store waits for another program:
    // the window goes, but says it is finished (which ends a program started
    // for it alone) only once the note is stored.
    void aNoteOnItsWayHoldsTheEndBack()
    {
        QVERIFY2(open(), qPrintable(m_screen.error()));
        QSignalSpy finished(m_quick, SIGNAL(finished()));
        auto holder = std::make_unique<RawDatabase>(m_app->storeFile());
        // Taken once the store's own start-up writes are done.
        holder->exec(QStringLiteral("PRAGMA busy_timeout = 10000;"));
        holder->exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        typeText(m_quick, QStringLiteral("while it waits"));
        QTest::keyClick(m_quick, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return state()->busy(); }));
        QTest::keyClick(m_quick, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !m_quick->isVisible(); }));
        // Not while the note waits.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        holder.reset();
        QVERIFY(finished.wait(5000));
        QCOMPARE(stored(), (QList<QPair<QString, QString>>{{QStringLiteral("while it waits"), QString()}}));
    }

    // A screen reader hears every part, names every control, and the keyboard's place is marked.
    void everyPartIsHeard()
    {
        QVERIFY2(open(), qPrintable(m_screen.error()));
        QVERIFY(allHeard(m_quick, "quick note"));
        QVERIFY2(
            misstatedControls(m_quick).isEmpty(), qPrintable(misstatedControls(m_quick).join(QStringLiteral(", "))));
        QVERIFY(focusIsMarked(m_quick));
        // Shift+Tab leads back from the field to the stack.
        QTest::keyClick(m_quick, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(waitUntil([&] { return m_quick->activeFocusItem() && m_quick->activeFocusItem() != field(); }));
        QVERIFY2(focusIsMarked(m_quick), qPrintable(describeItem(m_quick->activeFocusItem())));
    }

    // Escape closes without storing; the text comes back in the next quick note.
    void escapeKeepsTheTextForNextTime()
    {
        QVERIFY2(open(), qPrintable(m_screen.error()));
        typeText(m_quick, QStringLiteral("half a thought"));
        QTest::keyClick(m_quick, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !m_quick->isVisible(); }));
        QVERIFY(stored().isEmpty());

        QVERIFY(open());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("half a thought"));
        typeText(m_quick, QStringLiteral(", finished"));
        QTest::keyClick(m_quick, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return stored().size() == 1; }));
        QCOMPARE(stored().first().first, QStringLiteral("half a thought, finished"));
        // Stored, nothing is kept for the next one.
        QVERIFY(open());
        QCOMPARE(field()->property("text").toString(), QString());
    }
};

QTEST_MAIN(TestQuickNote)
#include "tst_quick_note.moc"
