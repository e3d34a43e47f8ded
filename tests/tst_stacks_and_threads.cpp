// SPDX-License-Identifier: GPL-3.0-or-later
// The notes page as a user drives it, with the real dialogs: stacks made,
// renamed and deleted from the sidebar, a note moved through the picker, and
// a thread answered, edited and trimmed.
#include "chrome/navigator.h"
#include "data/local/sqlite_connection.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/thread/thread_view_state.h"
#include "tests/support/app_fixture.h"
#include "features/notes/model/note_text.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/dialogs/note_editor_state.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Dialog cards grow in and pages slide in; a click waits for them to stand.
constexpr int kSettleMs = 450;

// The notes page as the application shows it: the first page of a stack of
// pages, so that threads open on top of it.
const char *kHost = R"(
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Data
import Quillery.Notes
PageStack {
    id: stack
    property AppDatabase database
    readonly property Item notesPage: notes
    routes: ({ "thread": { url: "qrc:/qt/qml/Quillery/Notes/Thread/ThreadViewPage.qml",
                           properties: { database: stack.database } } })
    initialItem: NotesPage { id: notes; focus: true; database: stack.database }
}
)";

} // namespace

class TestStacksAndThreads : public QObject {
    Q_OBJECT

private:
    QQuickWindow *window() const { return m_screen.window(); }
    QQuickItem *notesPage() const
    {
        return qobject_cast<QQuickItem *>(m_screen.root()->property("notesPage").value<QObject *>());
    }
    NotesPageState *state() const { return notesPage()->property("pageState").value<NotesPageState *>(); }
    QQuickItem *currentPage() const
    {
        return qobject_cast<QQuickItem *>(m_screen.root()->property("currentItem").value<QObject *>());
    }

    // Clicks the one visible control of that name, failing the test when
    // there is none or more than one.
    bool click(const QString &name)
    {
        if (!waitUntil([&] { return itemNamed(window(), name) != nullptr; }, 3000)) {
            qWarning() << "no single control named" << name << "found"
                       << itemsNamed(window()->contentItem(), name).size();
            return false;
        }
        QTest::qWait(kSettleMs);
        clickItem(itemNamed(window(), name));
        return true;
    }
    bool dialogOpen(const QString &title) { return !itemsNamed(window()->contentItem(), title).isEmpty(); }
    // A selected sidebar row draws its label in white on the gradient.
    bool drawnSelected(const QString &label)
    {
        QQuickItem *row = itemNamed(window(), label);
        if (!row)
            return false;
        for (QQuickItem *text : row->findChildren<QQuickItem *>()) {
            if (text->property("text").toString() == label && text->property("color").isValid())
                return text->property("color").value<QColor>() == QColor(Qt::white);
        }
        return false;
    }
    bool newStackOpen() { return dialogOpen(QStringLiteral("Enter a name for your stack")); }
    bool focusIn(const char *objectName)
    {
        return waitUntil([&] {
            return window()->activeFocusItem()
                && window()->activeFocusItem()->objectName() == QLatin1String(objectName);
        });
    }
    QList<NoteStack> stacks() { return await(m_db->getAllStacks()); }
    // Toasts outlive pages: every one shown during this test.
    const QStringList &toasts() const { return m_app->toastTexts(); }
    Note note(qint64 id)
    {
        for (const Note &n : await(m_db->getAllNotesDesc()))
            if (n.id == id)
                return n;
        return {};
    }
    bool hoverSidebarRow(const QString &label)
    {
        // The row in the sidebar, not a bubble's chip of the same name.
        QQuickItem *row = nullptr;
        for (QQuickItem *item : itemsNamed(window()->contentItem(), label))
            if (item->mapToScene(QPointF(0, 0)).x() < 200)
                row = item;
        if (!row)
            return false;
        QTest::mouseMove(window(), QPoint(450, 300));
        QTest::mouseMove(window(), row->mapToScene(QPointF(40, row->height() / 2)).toPoint());
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_db = &m_app->store();
        m_screen.give(&m_app->services());
        QVERIFY2(m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")), {{"database", QVariant::fromValue(m_db)}},
                     QSize(900, 640), kHost),
            qPrintable(m_screen.error()));
        QVERIFY(waitUntil([&] { return state()->loaded(); }));
        QVERIFY(focusIn("composerField")); // the page is ready for the user
    }

    void cleanup()
    {
        m_screen.reset();
        m_db = nullptr;
        m_app.reset();
    }

    void aStackFromCreationToDeletion()
    {
        // Create from the sidebar.
        QVERIFY(click(QStringLiteral("New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen() && itemNamed(window(), QStringLiteral("Create")); }));
        QVERIFY(focusIn("dialogField"));
        typeText(window(), QStringLiteral("  Trips  "));
        QVERIFY(click(QStringLiteral("Create")));
        QVERIFY(waitUntil([&] { return stacks().size() == 1; }));
        QCOMPARE(stacks().first().name, QStringLiteral("Trips"));
        QVERIFY(state()->isTimeline()); // creating does not switch

        // Select it; a note written now lands in it.
        QVERIFY(waitUntil([&] { return itemNamed(window(), QStringLiteral("Trips")) != nullptr; }));
        QVERIFY(drawnSelected(QStringLiteral("Timeline")));
        QVERIFY(click(QStringLiteral("Trips")));
        QVERIFY(waitUntil([&] { return !state()->isTimeline() && !state()->isBusy(); }));
        // The sidebar marks the stack's row, and only it.
        QVERIFY(drawnSelected(QStringLiteral("Trips")));
        QVERIFY(!drawnSelected(QStringLiteral("Timeline")));
        QVERIFY(waitUntil([&] { return showsText(notesPage(), QStringLiteral("No notes in this stack")); }));
        typeText(window(), QStringLiteral("pack socks"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        const Note packed = state()->notes()->noteAt(0);
        QCOMPARE(packed.stackId, std::optional<qint64>(stacks().first().id));

        // Rename it; the hover actions belong to the row.
        QVERIFY(hoverSidebarRow(QStringLiteral("Trips")));
        QVERIFY(click(QStringLiteral("Rename")));
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Rename Stack")); }));
        QVERIFY(focusIn("dialogField"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText(window(), QStringLiteral("Travel"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return stacks().first().name == QStringLiteral("Travel"); }));
        QVERIFY(waitUntil([&] { return toasts().contains(QStringLiteral("Stack renamed")); }));
        QVERIFY(!state()->isTimeline()); // still shown

        // Delete the shown stack: back to the timeline, its note with it.
        QVERIFY(waitUntil([&] { return hoverSidebarRow(QStringLiteral("Travel")); }));
        QVERIFY(click(QStringLiteral("Delete")));
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Stack")); }));
        QVERIFY(showsText(window()->contentItem(),
            QStringLiteral("All notes inside will move back to the timeline. This cannot be undone.")));
        QVERIFY(click(QStringLiteral("Delete")));
        QVERIFY(waitUntil([&] { return stacks().isEmpty() && state()->isTimeline() && !state()->isBusy(); }));
        QVERIFY(toasts().contains(QStringLiteral("Stack deleted. Notes moved to timeline.")));
        QCOMPARE(state()->notes()->rowCount(), 1);
        QCOMPARE(note(packed.id).stackId, std::nullopt);
    }

    void renamesThatChangeNothingAreQuiet()
    {
        const qint64 id = await(m_db->createStack(QStringLiteral("Work")));
        QVERIFY(waitUntil([&] { return state()->stacks()->rowCount() == 1; }));

        // The dialog only lets a different name through; the page checks again.
        auto *presenter = state()->dialogs();
        QObject::connect(presenter, &DialogPresenter::requested, this,
            [](DialogRequest *request) { request->finish(QStringLiteral("  Work ")); });
        state()->promptRenameStack(id);
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QVERIFY(!toasts().contains(QStringLiteral("Stack renamed")));
        QCOMPARE(stacks().first().name, QStringLiteral("Work"));
    }

    void tooLongANameIsReported()
    {
        QVERIFY(click(QStringLiteral("New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen(); }));
        QVERIFY(focusIn("dialogField"));
        typeText(window(), QString(81, QLatin1Char('n')));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(
            waitUntil([&] { return toasts().contains(QStringLiteral("Stack names can be at most 80 characters.")); }));
        QVERIFY(stacks().isEmpty());
    }

    void dialogsCloseOnceAndDismissWithNothing()
    {
        // Escape dismisses the New Stack dialog with nothing.
        QVERIFY(click(QStringLiteral("New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen(); }));
        QVERIFY(focusIn("dialogField"));
        typeText(window(), QStringLiteral("Never"));
        // The name is filled in and could be accepted, so Escape has something to throw away.
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !newStackOpen() && !state()->isBusy(); }));

        // A double click on Cancel closes once, after the shrink.
        QVERIFY(click(QStringLiteral("New Stack")));
        QVERIFY(waitUntil([&] { return itemNamed(window(), QStringLiteral("Cancel")) != nullptr; }));
        QTest::qWait(350); // fully grown
        // Held across both clicks so that the second goes to the same button, without a new search
        // or pause in between.
        QQuickItem *cancel = itemNamed(window(), QStringLiteral("Cancel"));
        clickItem(cancel);
        clickItem(cancel);
        QVERIFY(newStackOpen()); // still shrinking
        QVERIFY(waitUntil([&] { return !newStackOpen() && !state()->isBusy(); }));
        QVERIFY(stacks().isEmpty());
        // The extra click must leave no request behind that still waits for an answer.
        QVERIFY(state()->dialogs()->pending().isEmpty());

        // Create stays disabled for a blank name, also on Return.
        QVERIFY(click(QStringLiteral("New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen(); }));
        QVERIFY(focusIn("dialogField"));
        typeText(window(), QStringLiteral("   "));
        QTest::keyClick(window(), Qt::Key_Return);
        // The helper finds the button by its name alone and clicks it even though it is disabled,
        // which is the point here.
        QVERIFY(click(QStringLiteral("Create")));
        // Nothing is expected to happen, so there is no condition to wait for. The pause gives a
        // wrongly accepted name time to close the dialog.
        QTest::qWait(100);
        QVERIFY(newStackOpen());
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QVERIFY(stacks().isEmpty());
    }

    void movingANoteIntoANewStack()
    {
        const qint64 noteId = await(m_db->addNote(QStringLiteral("move me")));
        await(m_db->createStack(QStringLiteral("Existing")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1 && state()->stacks()->rowCount() == 1; }));

        // Create New Stack, then cancel the name: the note stays.
        state()->moveNote(noteId);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Move Note To")); }));
        QVERIFY(waitUntil([&] {
            return itemsNamed(window()->contentItem(), QStringLiteral("Existing")).size() == 2;
        })); // sidebar and picker
        QVERIFY(click(QStringLiteral("Create New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen(); }));
        QVERIFY(focusIn("dialogField"));
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QCOMPARE(note(noteId).stackId, std::nullopt);

        // Again with a name: the stack is made and the note moves into it,
        // while the timeline stays shown.
        state()->moveNote(noteId);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Move Note To")); }));
        QVERIFY(click(QStringLiteral("Create New Stack")));
        QVERIFY(waitUntil([&] { return newStackOpen(); }));
        QVERIFY(focusIn("dialogField"));
        typeText(window(), QStringLiteral("Fresh"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !state()->isBusy() && stacks().size() == 2; }));
        qint64 fresh = -1;
        for (const NoteStack &s : stacks())
            if (s.name == QStringLiteral("Fresh"))
                fresh = s.id;
        QCOMPARE(note(noteId).stackId, std::optional<qint64>(fresh));
        QVERIFY(state()->isTimeline());
    }

    void aThreadAnsweredEditedAndTrimmed()
    {
        const qint64 stackId = await(m_db->createStack(QStringLiteral("Home")));
        AppDatabase::NoteFields inStack;
        inStack.stackId = stackId;
        const qint64 rootId = await(m_db->addNote(QStringLiteral("paint the fence"), inStack));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));

        state()->replyToNote(rootId);
        QVERIFY(waitUntil(
            [&] { return currentPage() != notesPage() && currentPage()->property("threadState").isValid(); }));
        auto *thread = currentPage()->property("threadState").value<ThreadViewState *>();
        QVERIFY(waitUntil([&] { return !thread->isLoading(); }));
        QVERIFY(waitUntil([&] { return showsText(currentPage(), QStringLiteral("Original Note")); }));
        QVERIFY(waitUntil([&] { return showsText(currentPage(), QStringLiteral("No replies yet")); }));
        QVERIFY(showsText(currentPage(), QStringLiteral("Be the first to reply!")));

        // Typing goes to the reply composer; a reply joins the root's stack.
        QVERIFY(waitUntil([&] {
            auto *field = currentPage()->findChild<QQuickItem *>(QStringLiteral("composerField"));
            return field && field->hasActiveFocus();
        }));
        typeText(window(), QStringLiteral("bought paint"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return thread->replyCount() == 1 && !thread->isLoading(); }));
        QVERIFY(waitUntil([&] { return showsText(currentPage(), QStringLiteral("1 Reply")); }));
        const Note reply = thread->replies()->noteAt(0);
        QCOMPARE(reply.replyToId, std::optional<qint64>(rootId));
        QCOMPARE(reply.stackId, std::optional<qint64>(stackId));
        // The new bubble may still be fading in on a slow machine.
        QVERIFY(waitUntil([&] { return showsText(currentPage(), QStringLiteral("bought paint")); }));

        // Edit the reply through the editor.
        thread->editNote(reply.id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Edit Note")); }));
        QVERIFY(focusIn("editorField"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText(window(), QStringLiteral(" bought blue paint "));
        QVERIFY(click(QStringLiteral("Save Changes")));
        QVERIFY(waitUntil([&] { return !thread->isBusy() && !thread->isLoading(); }));
        QCOMPARE(note(reply.id).content, QStringLiteral("bought blue paint"));
        QCOMPARE(note(reply.id).stackId, std::optional<qint64>(stackId));

        // Delete it: the card asks first; its cross declines.
        thread->deleteNote(reply.id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Note")); }));
        QVERIFY(click(QStringLiteral("Close")));
        QVERIFY(waitUntil([&] { return !thread->isBusy(); }));
        QCOMPARE(thread->replyCount(), 1);
        thread->deleteNote(reply.id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Note")); }));
        QVERIFY(click(QStringLiteral("Delete")));
        QVERIFY(waitUntil([&] { return !thread->isBusy() && !thread->isLoading() && thread->replyCount() == 0; }));
        QVERIFY(note(reply.id).content.isEmpty());

        // Back closes the thread and the notes page carries on.
        QVERIFY(click(QStringLiteral("Back")));
        QVERIFY(waitUntil([&] { return currentPage() == notesPage() && !state()->isBusy(); }));
    }

    // An edit the store refuses (a full disk, here a trigger that fails every
    // update) opens the editor again with the typed text and why; saved once
    // the store takes writes again.
    void aRefusedEditKeepsItsTextInTheEditor()
    {
        const qint64 id = await(m_db->addNote(QStringLiteral("before")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        await(m_db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("CREATE TRIGGER refuse_edits BEFORE UPDATE ON notes BEGIN SELECT RAISE(FAIL, 'disk full'); END;");
            return 0;
        }));
        state()->editNote(id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Edit Note")); }));
        QVERIFY(focusIn("editorField"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText(window(), QStringLiteral("typed with care"));
        QVERIFY(click(QStringLiteral("Save Changes")));
        const QString failure = QStringLiteral("Not saved: The notes database could not complete that action.");
        QVERIFY(waitUntil([&] { return !itemsNamed(window()->contentItem(), failure).isEmpty(); }));
        QVERIFY(dialogOpen(QStringLiteral("Edit Note")));
        QVERIFY(waitUntil([&] { return focusIn("editorField"); }));
        QCOMPARE(window()->activeFocusItem()->property("text").toString(), QStringLiteral("typed with care"));
        QCOMPARE(note(id).content, QStringLiteral("before"));

        await(m_db->write<int>(NotesTable, [](sqlite::Connection &c) {
            c.exec("DROP TRIGGER refuse_edits;");
            return 0;
        }));
        QVERIFY(click(QStringLiteral("Save Changes")));
        QVERIFY(waitUntil([&] { return !state()->isBusy() && !dialogOpen(QStringLiteral("Edit Note")); }));
        QCOMPARE(note(id).content, QStringLiteral("typed with care"));
    }

    // Ten megabytes stored by another program: the bubble reveals it a
    // stretch at a time, and the editor opens it a part at a time and saves
    // every part.
    void aHugeNoteShowsAndEditsInSteps()
    {
        QString huge;
        huge.reserve(10'100'000);
        for (int line = 0; huge.size() < 10'000'000; ++line)
            huge += QStringLiteral("line %1 of a note pasted from somewhere long ago\n").arg(line);
        const qint64 id = await(m_db->addNote(huge));
        QVERIFY(
            waitUntil([&] { return itemsNamed(window()->contentItem(), QStringLiteral("Show more")).size() == 1; }));
        NoteListModel *notes = state()->notes();
        auto shown = [&] { return notes->data(notes->index(0), NoteListModel::ShownTextRole).toString(); };
        QVERIFY(shown().size() < 2000);

        QVERIFY(click(QStringLiteral("Show more")));
        QVERIFY(waitUntil([&] { return shown().size() == NoteText::revealStep + 3; }));
        QVERIFY(
            waitUntil([&] { return itemsNamed(window()->contentItem(), QStringLiteral("Show less")).size() == 1; }));
        QVERIFY(click(QStringLiteral("Show more")));
        QVERIFY(waitUntil([&] { return shown().size() == 2 * NoteText::revealStep + 3; }));
        QVERIFY(click(QStringLiteral("Show less")));
        QVERIFY(waitUntil([&] { return shown().size() < 2000; }));

        state()->editNote(id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Edit Note")); }));
        QVERIFY(focusIn("editorField"));
        QQuickItem *field = window()->activeFocusItem();
        QVERIFY(field->property("text").toString().size() <= NoteEditorState::partLength);
        QVERIFY(huge.startsWith(field->property("text").toString()));
        const int parts = int((huge.size() + NoteEditorState::partLength - 1) / NoteEditorState::partLength);
        QVERIFY(waitUntil([&] {
            return showsText(window()->contentItem(), QStringLiteral("Part 1 of %1").arg(parts))
                || showsText(window()->contentItem(), QStringLiteral("Part 1 of %1").arg(parts + 1));
        }));
        QTest::keyClick(window(), Qt::Key_Home, Qt::ControlModifier);
        typeText(window(), QStringLiteral("Edited: "));
        QVERIFY(click(QStringLiteral("Next Part")));
        QVERIFY(waitUntil([&] {
            return showsText(window()->contentItem(), QStringLiteral("Part 2 of %1").arg(parts))
                || showsText(window()->contentItem(), QStringLiteral("Part 2 of %1").arg(parts + 1));
        }));
        QVERIFY(click(QStringLiteral("Save Changes")));
        QVERIFY(
            waitUntil([&] { return !state()->isBusy() && note(id).content.startsWith(QStringLiteral("Edited: ")); }));
        QCOMPARE(note(id).content, QStringLiteral("Edited: ") + huge.trimmed());
    }

    void shortcutsActOnlyOnThePageOnTop()
    {
        const qint64 id = await(m_db->addNote(QStringLiteral("with a thread")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        // The signal is declared in QML and has no C++ member to point to, so it is named by its
        // signature.
        QSignalSpy search(notesPage(), SIGNAL(searchRequested()));

        state()->viewThread(id);
        QVERIFY(waitUntil([&] { return currentPage() != notesPage(); }));
        auto *thread = currentPage()->property("threadState").value<ThreadViewState *>();
        QVERIFY(waitUntil([&] { return !thread->isLoading(); }));
        auto *replyField = currentPage()->findChild<QQuickItem *>(QStringLiteral("composerField"));
        QVERIFY(replyField);
        // The thread must have the focus before the keys are sent, or they would not test a
        // covered page.
        QVERIFY(waitUntil([&] { return replyField->hasActiveFocus(); }));

        // Covered, the notes page hears neither Command+K nor Tab.
        QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
        // The key has been delivered when keyClick returns, so the count can be read at once.
        QCOMPARE(search.size(), 0);
        QTest::keyClick(window(), Qt::Key_Tab);
        // The covered page still exists with its own composer, and that is the field that must
        // stay out of focus.
        auto *notesField = notesPage()->findChild<QQuickItem *>(QStringLiteral("composerField"));
        QVERIFY(!notesField->hasActiveFocus());

        // On top again, it does.
        QVERIFY(click(QStringLiteral("Back")));
        QVERIFY(waitUntil([&] { return currentPage() == notesPage() && !state()->isBusy(); }));
        // Being the current item comes before being active. A shortcut sent too early could go
        // unheard.
        QVERIFY(waitUntil([&] { return notesPage()->property("isActivePage").toBool(); }));
        // On macOS Qt reports the Command key as ControlModifier, so this one press covers both
        // kinds of keyboard.
        QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
        // The spy has counted since before the thread opened, so 1 also confirms that the covered
        // page stayed silent.
        QCOMPARE(search.size(), 1);
    }

    void tabInAThreadKeepsTheReplyInTheThread()
    {
        const qint64 rootId = await(m_db->addNote(QStringLiteral("root note")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        state()->replyToNote(rootId);
        QVERIFY(waitUntil([&] { return currentPage() != notesPage(); }));
        auto *thread = currentPage()->property("threadState").value<ThreadViewState *>();
        QVERIFY(waitUntil([&] { return !thread->isLoading(); }));
        auto replyField = [&] { return currentPage()->findChild<QQuickItem *>(QStringLiteral("composerField")); };
        QVERIFY(waitUntil([&] { return replyField() && replyField()->hasActiveFocus(); }));
        typeText(window(), QStringLiteral("first"));
        QTest::keyClick(window(), Qt::Key_Return);
        // The thread follows the store: the composer stays, cleared and ready for the next reply.
        QVERIFY(waitUntil([&] { return thread->replyCount() == 1 && !thread->isLoading(); }));
        QVERIFY(waitUntil([&] { return replyField()->property("text").toString().isEmpty(); }));
        QVERIFY(replyField()->hasActiveFocus());

        // Focus on the reply in the list; Tab brings it back to the reply
        // composer at once.
        QQuickItem *reply = nullptr;
        QVERIFY(waitUntil([&] {
            const QList<QQuickItem *> bubbles = itemsNamed(currentPage(), QStringLiteral("first"));
            reply = bubbles.isEmpty() ? nullptr : bubbles.first();
            return reply != nullptr;
        }));
        reply->forceActiveFocus();
        QVERIFY(!replyField()->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(waitUntil([&] { return replyField()->hasActiveFocus(); }));
        // From a control (the Back button), Tab walks the controls after it
        // and ends in the reply composer.
        QQuickItem *back = itemNamed(window(), QStringLiteral("Back"));
        QVERIFY(back);
        back->forceActiveFocus(Qt::TabFocusReason);
        for (int step = 0; step < 12 && !replyField()->hasActiveFocus(); ++step)
            QTest::keyClick(window(), Qt::Key_Tab);
        QVERIFY(replyField()->hasActiveFocus());
        typeText(window(), QStringLiteral("second"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return thread->replyCount() == 2 && !thread->isLoading(); }));
        const QList<Note> replies = await(m_db->getReplies(rootId));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies.last().content, QStringLiteral("second"));
        QCOMPARE(await(m_db->getAllNotesDesc()).size(), 3); // the root and its two replies, nothing more
    }

    void longRootNotesFold()
    {
        const QString text = QString(201, QLatin1Char('w'));
        const qint64 id = await(m_db->addNote(text));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        state()->viewThread(id);
        QVERIFY(waitUntil([&] { return currentPage() != notesPage(); }));
        auto *thread = currentPage()->property("threadState").value<ThreadViewState *>();
        QVERIFY(waitUntil([&] { return !thread->isLoading(); }));
        QVERIFY(waitUntil(
            [&] { return showsText(currentPage(), QString(200, QLatin1Char('w')) + QStringLiteral("...")); }));
        QVERIFY(click(QStringLiteral("Show more")));
        QVERIFY(waitUntil([&] { return showsText(currentPage(), text); }));
        QVERIFY(itemNamed(window(), QStringLiteral("Show less")) != nullptr);
    }

    void confirmationsGuardDeletesAndTheTour()
    {
        const qint64 id = await(m_db->addNote(QStringLiteral("keep or drop")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));

        // The plain confirmation: Cancel keeps the note, Escape too.
        state()->deleteNote(id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Note")); }));
        QVERIFY(waitUntil([&] {
            return showsText(
                window()->contentItem(), QStringLiteral("The note and any attachments will be permanently removed."));
        }));
        QVERIFY(click(QStringLiteral("Cancel")));
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        state()->deleteNote(id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Note")); }));
        QTest::qWait(kSettleMs);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QCOMPARE(note(id).content, QStringLiteral("keep or drop"));
        state()->deleteNote(id);
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Delete Note")); }));
        QVERIFY(click(QStringLiteral("Delete")));
        QVERIFY(waitUntil([&] { return !state()->isBusy() && state()->notes()->rowCount() == 0; }));

        // The tour replay asks first; only Replay opens the tour.
        QStringList opened;
        connect(m_app->services().navigator(), &Navigator::openRequested, this,
            [&](PageRequest *request) { opened.append(request->route()); });
        QVERIFY(click(QStringLiteral("Quick tour")));
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Replay Onboarding")); }));
        QVERIFY(click(QStringLiteral("Cancel")));
        QVERIFY(waitUntil([&] { return !state()->isBusy() && !dialogOpen(QStringLiteral("Replay Onboarding")); }));
        QVERIFY(opened.isEmpty());
        QVERIFY(click(QStringLiteral("Quick tour")));
        QVERIFY(waitUntil([&] { return dialogOpen(QStringLiteral("Replay Onboarding")); }));
        QVERIFY(click(QStringLiteral("Replay")));
        QVERIFY(waitUntil([&] { return opened == QStringList{QStringLiteral("tour")}; }));
    }

    void aMissingThreadSaysSo()
    {
        const qint64 id = await(m_db->addNote(QStringLiteral("soon gone")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        await(m_db->deleteNote(id));
        // Open the thread of the note that no longer exists.
        Q_UNUSED(m_app->services().navigator()->openThread(id));
        QVERIFY(waitUntil([&] { return currentPage() != notesPage(); }));
        QVERIFY(waitUntil([&] { return showsText(currentPage(), QStringLiteral("Thread not found")); }));
        QVERIFY(showsText(currentPage(), QStringLiteral("This thread may have been deleted")));
        QVERIFY(currentPage()->findChild<QQuickItem *>(QStringLiteral("composerField")) == nullptr);
    }

private:
    std::unique_ptr<AppFixture> m_app;
    AppDatabase *m_db = nullptr;
    QmlScreen m_screen;
};

QTEST_MAIN(TestStacksAndThreads)
#include "tst_stacks_and_threads.moc"
