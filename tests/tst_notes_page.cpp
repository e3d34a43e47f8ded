// SPDX-License-Identifier: GPL-3.0-or-later
// The real notes page, driven headless: typing and sending, the composer's
// keys, the shortcuts, hover actions and the empty states.
#include "chrome/toast_model.h"
#include "features/notes/notes_page_state.h"
#include "platform/audio_recorder_factory.h"
#include "tests/support/app_fixture.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"
#include "theme/toolkit_theme.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QDir>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QDropEvent>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <optional>

using namespace quillery;
using namespace quillery::test;

class TestNotesPage : public QObject {
    Q_OBJECT

private:
    QQuickItem *field() const { return m_screen.root()->findChild<QQuickItem *>(QStringLiteral("composerField")); }
    NotesPageState *state() const { return m_screen.root()->property("pageState").value<NotesPageState *>(); }
    // The notes' list, told from the sidebar's by the rows it holds.
    QQuickItem *notesListOf(int count) const
    {
        for (QQuickItem *item : m_screen.root()->findChildren<QQuickItem *>())
            if (item->inherits("QQuickListView") && item->property("count").toInt() == count)
                return item;
        return nullptr;
    }
    // Where each bubble in sight is, from the list's top, by its text.
    static QHash<QString, qreal> shownBubbles(QQuickItem *list)
    {
        QHash<QString, qreal> where;
        const auto *content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *bubble : content->childItems()) {
            if (!bubble->isVisible() || !bubble->property("noteId").isValid())
                continue;
            const qreal y = bubble->mapToItem(list, QPointF(0, 0)).y();
            if (y + bubble->height() > 0 && y < list->height())
                where.insert(bubble->property("shownText").toString(), y);
        }
        return where;
    }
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
        m_app = std::make_unique<AppFixture>();
        // A microphone that records at once, for the voice drafts.
        m_app->platform().recorders = std::make_shared<FakeAudioRecorderFactory>();
        m_db = &m_app->store();
        m_screen.give(&m_app->services());

        QVERIFY2(m_screen.show(QUrl(QStringLiteral("qrc:/qt/qml/Quillery/Notes/NotesPage.qml")),
                     {{QStringLiteral("database"), QVariant::fromValue(m_db)}}, QSize(800, 600)),
            qPrintable(m_screen.error()));
        QVERIFY(waitUntil([&] { return state()->loaded(); }));
    }

    void cleanup()
    {
        m_screen.reset();
        m_db = nullptr;
        m_app.reset();
    }

    void typingAndEnterStoreTheTrimmedNote()
    {
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("No notes yet")); })); // faded in
        QVERIFY(showsText(m_screen.root(), QStringLiteral("Start capturing your thoughts below")));
        // Typing goes to the composer right after the page loaded.
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));

        typeText(m_screen.window(), QStringLiteral("  first note  "));
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return storedTexts() == QStringList{"first note"}; }));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        // The draft leaves the field once the store has it.
        QVERIFY(waitUntil([&] { return field()->property("text").toString().isEmpty(); }));
        QVERIFY(field()->hasActiveFocus());
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("first note")); }));
        QVERIFY(waitUntil([&] { return !showsText(m_screen.root(), QStringLiteral("No notes yet")); })); // faded out
    }

    void shiftEnterBreaksTheLineAndBlankSendsNothing()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        typeText(m_screen.window(), QStringLiteral("   "));
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        // A draft sent by Enter reaches the store before this read does.
        QVERIFY(storedTexts().isEmpty());
        QCOMPARE(field()->property("text").toString(), QStringLiteral("   ")); // no line break either

        field()->setProperty("text", QString());
        typeText(m_screen.window(), QStringLiteral("one"));
        QTest::keyClick(m_screen.window(), Qt::Key_Return, Qt::ShiftModifier);
        typeText(m_screen.window(), QStringLiteral("two"));
        QCOMPARE(field()->property("text").toString(), QStringLiteral("one\ntwo"));
        QVERIFY(storedTexts().isEmpty());
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return storedTexts() == QStringList{"one\ntwo"}; }));
    }

    void tabFocusesTheComposerAndCommandKSearches()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        auto *elsewhere = new QQuickItem(m_screen.window()->contentItem());
        elsewhere->setFlag(QQuickItem::ItemIsFocusScope);
        elsewhere->forceActiveFocus();
        QVERIFY(!field()->hasActiveFocus());
        QTest::keyClick(m_screen.window(), Qt::Key_Tab);
        QVERIFY(field()->hasActiveFocus());

        QSignalSpy search(m_screen.root(), SIGNAL(searchRequested()));
        QTest::keyClick(m_screen.window(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(search.size(), 1);
    }

    void titleBarActionsAreThere()
    {
        for (const QString &name :
            {QStringLiteral("Search (⌘K)"), QStringLiteral("Quick tour"), QStringLiteral("Settings")})
            QCOMPARE(itemsNamed(m_screen.root(), name).size(), 1);
    }

    void hoveringABubbleRevealsItsActions()
    {
        await(m_db->addNote(QStringLiteral("hover me")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("hover me")); }));
        QVERIFY(itemsNamed(m_screen.root(), QStringLiteral("Delete")).isEmpty());

        // The newest bubble sits at the bottom of the list, just above the composer.
        QTest::mouseMove(m_screen.window(), QPoint(400, 480));
        QVERIFY(waitUntil([&] { return !itemsNamed(m_screen.root(), QStringLiteral("Delete")).isEmpty(); }));
        for (const QString &name : {QStringLiteral("Reply"), QStringLiteral("Move to stack"), QStringLiteral("Edit")})
            QCOMPARE(itemsNamed(m_screen.root(), name).size(), 1);
        QVERIFY(itemsNamed(m_screen.root(), QStringLiteral("View thread")).isEmpty()); // no replies
    }

    // The notes by keyboard alone: Up from the empty composer reaches the
    // newest bubble, the arrows walk on (ringed and in sight, across rows
    // read on demand), the menu key opens the hover column's actions, and
    // Escape, Down past the newest or Tab hand the keyboard back.
    void theKeyboardWalksTheNotesAndOpensTheirActions()
    {
        const int count = 1500;
        for (int i = 0; i < count; ++i)
            await(m_db->addNote(QStringLiteral("walked %1").arg(i)));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == count; }));
        QQuickWindow *window = m_screen.window();
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        auto focusedText = [&] { return window->activeFocusItem()->property("shownText").toString(); };
        auto inSight = [&] {
            QQuickItem *bubble = window->activeFocusItem();
            QQuickItem *list = notesListOf(count);
            const QRectF box(bubble->mapToItem(list, QPointF(0, 0)), bubble->size());
            return box.top() >= -1 && box.bottom() <= list->height() + 1;
        };

        // A typed draft keeps Up for the cursor.
        typeText(window, QStringLiteral("x"));
        QTest::keyClick(window, Qt::Key_Up);
        QVERIFY(field()->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Backspace);

        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focusedText(), QStringLiteral("walked 1499"));
        QVERIFY(focusIsMarked(window));
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focusedText(), QStringLiteral("walked 1497"));
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(focusedText(), QStringLiteral("walked 1498"));
        QVERIFY(inSight());

        // Far back, past the rows the list had read: the oldest note, in sight.
        QTest::keyClick(window, Qt::Key_Home);
        QVERIFY(waitUntil([&] { return focusedText() == QStringLiteral("walked 0") && inSight(); }));
        QVERIFY(focusIsMarked(window));
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(waitUntil([&] { return focusedText() == QStringLiteral("walked 30") && inSight(); }));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(field()->hasActiveFocus());
        // The newest rows are read again: the list has been far back.
        QTest::keyClick(window, Qt::Key_Up);
        QVERIFY(waitUntil([&] { return focusedText() == QStringLiteral("walked 1499"); }));
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(field()->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Down);
        QVERIFY(field()->hasActiveFocus());

        // The menu holds the hover column's actions by the same ids, first.
        QTest::keyClick(window, Qt::Key_Up);
        QQuickItem *bubble = window->activeFocusItem();
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        QObject *menu = nullptr;
        QVERIFY(waitUntil([&] {
            for (QObject *object : bubble->findChildren<QObject *>())
                if (object->inherits("QQuickMenu") && object->property("opened").toBool())
                    menu = object;
            return menu != nullptr;
        }));
        QStringList hoverIds, menuIds, menuLabels;
        for (const QVariant &entry : bubble->property("hoverActions").toList())
            hoverIds.append(entry.toMap().value(QStringLiteral("id")).toString());
        for (const QVariant &entry : menu->property("entries").toList()) {
            menuIds.append(entry.toMap().value(QStringLiteral("id")).toString());
            menuLabels.append(entry.toMap().value(QStringLiteral("label")).toString());
        }
        QCOMPARE(hoverIds, (QStringList{"reply", "move", "edit", "delete"}));
        QCOMPARE(menuIds.mid(0, hoverIds.size()), hoverIds);
        // The menu is heard by its title and its entries by their labels.
        QVERIFY(!accessibleNodes(window, QAccessible::PopupMenu, QStringLiteral("Note actions")).isEmpty());
        for (const QString &label : menuLabels)
            QVERIFY2(!accessibleNodes(window, QAccessible::MenuItem, label).isEmpty(), qPrintable(label));
        // Down twice, past Reply and Move to stack, to Edit; Return opens the editor on this note.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem *editor = nullptr;
        QVERIFY(waitUntil([&] {
            editor = window->activeFocusItem();
            return editor && editor->objectName() == QStringLiteral("editorField");
        }));
        QCOMPARE(editor->property("text").toString(), QStringLiteral("walked 1499"));
        // Where an addition goes: after the text.
        QCOMPARE(editor->property("cursorPosition").toInt(), editor->property("length").toInt());
        // Closed, the editor gives the keyboard back to the bubble it came from.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return window->activeFocusItem() == bubble; }));
        // (once the card has gone and the page is drawn unveiled)
        QVERIFY(waitUntil([&] { return focusIsMarked(window); }));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(focusedText(), QStringLiteral("walked 1498"));
    }

    // The ring shows where the keyboard is, never where a click put it;
    // Return presses the button it is on.
    void theFocusRingFollowsTheKeyboardAndReturnPresses()
    {
        const qint64 id = await(m_db->addNote(QStringLiteral("to delete")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        QQuickWindow *window = m_screen.window();
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QVERIFY(shownFocusRings(window).isEmpty());

        // Shift+Tab walks back from the composer through the page's controls, each ringed.
        QSet<QQuickItem *> visited;
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
            QQuickItem *focused = window->activeFocusItem();
            QVERIFY2(focusIsMarked(window), qPrintable(describeItem(focused)));
            visited.insert(focused);
        }
        QVERIFY(visited.size() >= 5);
        QVERIFY(!itemsNamed(m_screen.root(), QStringLiteral("Settings")).isEmpty());
        QVERIFY(std::any_of(visited.cbegin(), visited.cend(),
            [](QQuickItem *item) { return item->property("tooltip").toString() == QStringLiteral("Settings"); }));

        // A dialog's buttons, one Tab at a time; a click leaves no ring.
        state()->deleteNote(id);
        QQuickItem *cancel = nullptr;
        QVERIFY(waitUntil([&] {
            const QList<QQuickItem *> found = itemsNamed(window->contentItem(), QStringLiteral("Cancel"));
            cancel = found.isEmpty() ? nullptr : found.first();
            return cancel && cancel->isVisible() && cancel->window();
        }));
        QStringList stops;
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(window, Qt::Key_Tab);
            // (once the card has faded in)
            QVERIFY2(
                waitUntil([&] { return focusIsMarked(window); }), qPrintable(describeItem(window->activeFocusItem())));
            stops.append(window->activeFocusItem()->property("text").toString());
        }
        QVERIFY2(stops.contains(QStringLiteral("Cancel")) && stops.contains(QStringLiteral("Delete")),
            qPrintable(stops.join(QStringLiteral(", "))));
        QVERIFY(waitUntil([&] { return cancel->mapToScene(QPointF(0, 0)).y() > 0 && cancel->width() > 0; }));
        // The dialog and its buttons go once it has closed.
        const QPointer<QQuickItem> clicked(cancel);
        clickItem(cancel);
        QVERIFY(waitUntil([&] { return !clicked || !clicked->window() || !clicked->isVisible(); }));
        QVERIFY(waitUntil([&] { return shownFocusRings(window).isEmpty(); }));

        // Return on the focused Delete deletes.
        state()->deleteNote(id);
        QVERIFY(waitUntil([&] { return !itemsNamed(window->contentItem(), QStringLiteral("Cancel")).isEmpty(); }));
        for (int step = 0; step < 4 && window->activeFocusItem()->property("text") != QStringLiteral("Delete"); ++step)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem()->property("text").toString(), QStringLiteral("Delete"));
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return storedTexts().isEmpty(); }));
    }

    void longNotesKeepTheTimelineDrawn()
    {
        for (int i = 0; i < 5; ++i)
            await(m_db->addNote(QStringLiteral("older note %1").arg(i)));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 5; }));
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        ToastModel *toastModel = m_app->services().toasts();
        QSignalSpy toasts(toastModel, &QAbstractItemModel::rowsInserted);

        // A megabyte without a line break is refused, and the user is told the limit.
        QGuiApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('p')));
        QTest::keyClick(m_screen.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field()->property("text").toString(), QString());
        QVERIFY(waitUntil([&] { return !toasts.isEmpty(); }));
        QVERIFY(toastModel->index(toasts.last().at(1).toInt())
                    .data()
                    .toString()
                    .startsWith(QStringLiteral("Notes can be at most 100,000 characters")));

        // Within the limit it is pasted, sent and shown collapsed, the older notes with it.
        QGuiApplication::clipboard()->setText(QString(50000, QLatin1Char('q')));
        QTest::keyClick(m_screen.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field()->property("text").toString().size(), 50000);
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 6; }));
        QVERIFY(waitUntil([&] { return itemsNamed(m_screen.root(), QStringLiteral("Show more")).size() == 1; }));
        // A bubble the list makes anew for it fades in.
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("older note 4")); }));

        // A megabyte stored some other way (an import) is shown collapsed, and opens in place.
        await(m_db->addNote(QString(1 << 20, QLatin1Char('r'))));
        QVERIFY(waitUntil([&] { return itemsNamed(m_screen.root(), QStringLiteral("Show more")).size() == 2; }));
        // (once its bubble has faded in)
        QVERIFY(waitUntil(
            [&] { return showsText(m_screen.root(), QString(1000, QLatin1Char('r')) + QStringLiteral("...")); }));
        // Pressed once the new bubble has come to rest.
        QQuickItem *more = itemsNamed(m_screen.root(), QStringLiteral("Show more")).constLast();
        QQuickItem *bubble = more;
        while (bubble && !bubble->property("entrance").isValid())
            bubble = bubble->parentItem();
        QVERIFY(bubble);
        QVERIFY(waitUntil([&] { return bubble->property("entrance").toReal() == 1.0; }));
        clickItem(more);
        QVERIFY(waitUntil([&] { return itemsNamed(m_screen.root(), QStringLiteral("Show less")).size() == 1; }));

        // Open, it scrolls inside its bubble with a scroll bar that follows it;
        // the other bubbles show none.
        // A bubble's parts are items below it, made by its delegate chooser.
        std::function<void(QQuickItem *, QList<QQuickItem *> &)> collectBars
            = [&](QQuickItem *in, QList<QQuickItem *> &bars) {
                  for (QQuickItem *item : in->childItems()) {
                      if (item->inherits("QQuickScrollBar") && item->isVisible())
                          bars.append(item);
                      collectBars(item, bars);
                  }
              };
        auto shownScrollBars = [&](QQuickItem *in) {
            QList<QQuickItem *> bars;
            collectBars(in, bars);
            return bars;
        };
        QVERIFY(waitUntil([&] { return shownScrollBars(bubble).size() == 1; }));
        QQuickItem *bar = shownScrollBars(bubble).constFirst();
        QQuickItem *textView = bar->parentItem();
        QVERIFY(textView->property("interactive").toBool());
        textView->setProperty("contentY", textView->property("contentHeight").toReal() / 2);
        QVERIFY(waitUntil([&] { return bar->property("position").toReal() > 0.4; }));
        // Of all the bubbles drawn (the closed long note's among them), only the open one has a bar.
        QCOMPARE(shownScrollBars(bubble->parentItem()).size(), 1);
    }

    void theNewestNoteStaysInSightWhenTheComposerGrowsAndShrinks()
    {
        for (int i = 0; i < 30; ++i)
            await(m_db->addNote(QStringLiteral("note number %1").arg(i)));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 30; }));
        QQuickItem *list = nullptr;
        for (QQuickItem *item : m_screen.root()->findChildren<QQuickItem *>())
            if (item->inherits("QQuickListView") && item->property("count").toInt() == 30)
                list = item;
        QVERIFY(list);
        // The newest bubble's bottom edge lies within the list's.
        QString newestText = QStringLiteral("note number 29");
        auto newestWhole = [&] {
            QQuickItem *newest = nullptr;
            auto *content = list->property("contentItem").value<QQuickItem *>();
            for (QQuickItem *item : content->childItems())
                if (item->property("shownText").toString() == newestText && item->isVisible())
                    newest = item;
            if (!newest)
                return false;
            const qreal bottom = newest->mapToItem(list, QPointF(0, newest->height())).y();
            return bottom <= list->height() + 0.5 && bottom > 0;
        };
        QVERIFY(waitUntil(newestWhole));

        // A voice draft's preview makes the composer taller, and sending it shorter again.
        const qreal before = list->height();
        auto *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        QVERIFY(composer);
        QMetaObject::invokeMethod(composer, "toggleRecording");
        QVERIFY(waitUntil([&] { return composer->property("isRecording").toBool(); }));
        // The recording's controls are named for assistive tools.
        for (const QString &name : {QStringLiteral("Stop recording"), QStringLiteral("Cancel"), QStringLiteral("Stop")})
            QVERIFY2(accessibleNodes(m_screen.window(), QAccessible::Button, name).size() == 1, qPrintable(name));
        QVERIFY(!accessibleNodes(m_screen.window(), QAccessible::StaticText, QStringLiteral("Recording")).isEmpty());
        QMetaObject::invokeMethod(composer, "toggleRecording");
        QVERIFY(waitUntil([&] { return composer->property("hasAttachment").toBool() && list->height() < before; }));
        QVERIFY(waitUntil(newestWhole));
        QMetaObject::invokeMethod(composer, "clearAttachment");
        QVERIFY(waitUntil([&] { return list->height() == before; }));
        QVERIFY(waitUntil(newestWhole));
    }

    // Notes written elsewhere (synced from another machine) come into sight
    // at the bottom as the user's own do, also once they no longer fit.
    void notesFromElsewhereComeIntoSight()
    {
        await(m_db->addNote(QStringLiteral("the first note")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        QQuickItem *list = notesListOf(1);
        QVERIFY(list);
        for (int i = 0; i < 12; ++i) {
            const QString text = QStringLiteral("synced note %1").arg(i);
            await(m_db->write<bool>(NotesTable, [text, i](sqlite::Connection &db) {
                auto insert = db.prepare("INSERT INTO notes (content, created_at) VALUES (?1, ?2);");
                insert.bind(1, text + QStringLiteral("\nwith a second line\nand a third"));
                insert.bind(2, qint64(4102444800) + i);
                insert.step();
                return true;
            }));
            QVERIFY2(waitUntil([&] {
                auto *content = list->property("contentItem").value<QQuickItem *>();
                for (QQuickItem *item : content->childItems()) {
                    if (item->isVisible() && item->property("shownText").toString().startsWith(text)) {
                        const qreal bottom = item->mapToItem(list, QPointF(0, item->height())).y();
                        return bottom <= list->height() + 0.5 && bottom > 0;
                    }
                }
                return false;
            }),
                qPrintable(text));
        }
    }

    // Record, Stop, Enter: the keyboard is back in the composer after the
    // recording, so Enter sends the voice note as it sends text.
    void enterSendsTheVoiceNoteRightAfterStop()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QVERIFY(clickNamed(m_screen.window(), QStringLiteral("Record voice note")));
        auto *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        QVERIFY(waitUntil([&] { return composer->property("isRecording").toBool(); }));
        // Stopped from the keyboard, on the microphone's own button.
        QQuickItem *microphone = itemNamed(m_screen.window(), QStringLiteral("Stop recording"));
        QVERIFY(microphone);
        microphone->forceActiveFocus();
        QVERIFY(!field()->hasActiveFocus());
        QTest::keyClick(m_screen.window(), Qt::Key_Space);
        QVERIFY(waitUntil([&] { return composer->property("hasAttachment").toBool(); }));
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] {
            const QList<Note> notes = await(m_db->getAllNotesDesc());
            return notes.size() == 1 && notes.first().attachmentType == QStringLiteral("audio");
        }));
    }

    // The scroll bar's handle dragged to the top and let go there, a frame
    // per step as a hand would: the oldest note itself shows, wherever the
    // estimates of the rows' heights had put the list.
    void theScrollBarLetGoAtTheTopShowsTheOldestNote()
    {
        const int count = 2000;
        for (int i = 0; i < count; ++i)
            await(m_db->addNote(QStringLiteral("note number %1").arg(i)
                + (i % 7 == 0 ? QStringLiteral("\nwith a second line") : QString())));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == count; }));
        QQuickItem *list = notesListOf(count);
        QVERIFY(list);
        QQuickItem *bar = nullptr;
        for (QQuickItem *child : list->childItems())
            if (child->inherits("QQuickScrollBar"))
                bar = child;
        QVERIFY(bar);
        QQuickWindow *window = m_screen.window();
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait());

        const qreal handleY = (bar->property("position").toReal() + bar->property("size").toReal() / 2) * bar->height();
        const QPoint grip = bar->mapToScene(QPointF(bar->width() / 2, std::min(handleY, bar->height() - 4))).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        const QPoint top = bar->mapToScene(QPointF(bar->width() / 2, 0)).toPoint();
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window, QPoint(grip.x(), grip.y() + (top.y() - grip.y()) * i / steps));
            frames.clear();
            window->update();
            QVERIFY(frames.wait());
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, top);
        auto *content = list->property("contentItem").value<QQuickItem *>();
        QVERIFY2(waitUntil(
                     [&] {
                         const qreal contentY = list->property("contentY").toReal();
                         for (QQuickItem *bubble : content->childItems()) {
                             if (!bubble->isVisible()
                                 || bubble->property("shownText").toString()
                                     != QStringLiteral("note number 0\nwith a second line"))
                                 continue;
                             if (bubble->y() >= contentY && bubble->y() + bubble->height() <= contentY + list->height())
                                 return true;
                         }
                         return false;
                     },
                     5000),
            qPrintable(QStringLiteral("the oldest note is not on screen: contentY %1 originY %2 position %3 texts %4")
                           .arg(list->property("contentY").toReal())
                           .arg(list->property("originY").toReal())
                           .arg(bar->property("position").toReal())
                           .arg([&] {
                               QStringList texts;
                               for (QQuickItem *bubble : content->childItems())
                                   if (bubble->isVisible() && bubble->property("noteId").isValid())
                                       texts.append(bubble->property("shownText").toString().left(16)
                                           + QStringLiteral("@") + QString::number(bubble->y()));
                               return texts.join(QStringLiteral(", "));
                           }())));
    }

    // Wheel steps through photos of every shape, none of them seen before,
    // up to the oldest note and back down to the newest: every step moves
    // the notes the wheel's way, none moves them back, also when a photo
    // laid out next to the screen takes its size.
    void wheelStepsThroughPhotosNeverMoveBackwards()
    {
        const QList<QSize> shapes{{1600, 400}, {400, 1600}, {900, 900}, {1200, 900}, {1920, 1080}, {300, 200}};
        for (int i = 0; i < shapes.size(); ++i) {
            QImage picture(shapes[i], QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 50, 160, 200));
            QVERIFY(picture.save(m_app->path(QStringLiteral("shape%1.jpg").arg(i))));
        }
        const int count = 18;
        for (int i = 0; i < count; ++i) {
            AppDatabase::NoteFields fields;
            if (i % 3 == 1) {
                fields.attachmentType = QStringLiteral("image");
                fields.attachmentPath = m_app->path(QStringLiteral("shape%1.jpg").arg((i / 3) % shapes.size()));
            }
            await(m_db->addNote(QStringLiteral("row %1").arg(i), fields));
        }
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == count; }));
        QQuickItem *list = notesListOf(count);
        QVERIFY(list);
        QQuickWindow *window = m_screen.window();
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait());
        auto *content = list->property("contentItem").value<QQuickItem *>();
        // Settled: no movement left and every photo made has its size.
        auto settled = [&] {
            if (list->property("moving").toBool())
                return false;
            for (QQuickItem *image : content->findChildren<QQuickItem *>())
                if (image->property("settled").isValid() && image->isVisible() && !image->property("settled").toBool())
                    return false;
            return true;
        };
        // Where each shown bubble is on screen, by its text.
        auto shown = [&] { return shownBubbles(list); };
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
        quint64 time = 0;
        QStringList backwards;
        // One wheel notch at a time until the list reaches `end`; `up` rolls
        // the wheel away from the reader (older notes come down into sight).
        auto roll = [&](bool up, const char *end) {
            int steps = 0;
            while (!list->property(end).toBool() && steps < 200) {
                ++steps;
                const QHash<QString, qreal> before = shown();
                QWheelEvent wheel(at, window->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, up ? 120 : -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                // Each its own moment: Qt drops a wheel event of the same time as the last.
                wheel.setTimestamp(time += 100);
                QGuiApplication::sendEvent(window, &wheel);
                if (!waitUntil(settled))
                    return false;
                frames.clear();
                window->update();
                if (!frames.wait() || !waitUntil(settled))
                    return false;
                const QHash<QString, qreal> after = shown();
                for (auto it = before.cbegin(); it != before.cend(); ++it) {
                    const auto now = after.constFind(it.key());
                    if (now == after.cend())
                        continue;
                    const qreal moved = *now - it.value();
                    if (up ? moved < -0.5 : moved > 0.5)
                        backwards.append(QStringLiteral("%1 step %2: %3 from %4 to %5")
                                             .arg(up ? "up" : "down")
                                             .arg(steps)
                                             .arg(it.key())
                                             .arg(it.value())
                                             .arg(*now));
                }
            }
            return list->property(end).toBool();
        };
        QVERIFY2(roll(true, "atYBeginning"), "the wheel did not reach the oldest note");
        QVERIFY2(roll(false, "atYEnd"), "the wheel did not reach the newest note");
        QVERIFY2(backwards.isEmpty(), qPrintable(backwards.join(QStringLiteral("; "))));
    }

    // A quick scroll, one step a frame, through photos that finish loading
    // while they pass: the list keeps what the reader sees still as each
    // takes its height, and it never moves the view in the middle of its own
    // layout (that freed rows it was still placing, and the program crashed).
    void aQuickScrollWhilePhotosLoadNeverStepsBack()
    {
        // Noise keeps a JPEG from decoding at once, as a camera's does.
        QImage noise(1800, 1350, QImage::Format_RGB32);
        quint32 seed = 7;
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = qRgb(int(seed >> 24), (x + y) & 0xff, int((seed >> 16) & 0xff));
            }
        }
        const QList<QSize> shapes{{1800, 1350}, {900, 1350}, {1800, 600}, {1350, 1350}};
        const int count = 90;
        for (int i = 0; i < count; ++i) {
            AppDatabase::NoteFields fields;
            if (i % 2 == 0) {
                // Each photo its own file, as a camera roll's: none decoded before.
                const QString path = m_app->path(QStringLiteral("roll%1.jpg").arg(i));
                QVERIFY(noise.copy(QRect(QPoint(0, 0), shapes[(i / 2) % shapes.size()])).save(path, "JPEG", 90));
                fields.attachmentType = QStringLiteral("image");
                fields.attachmentPath = path;
            }
            await(m_db->addNote(QStringLiteral("roll %1").arg(i), fields));
        }
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == count; }));
        QQuickItem *list = notesListOf(count);
        QVERIFY(list);
        QQuickWindow *window = m_screen.window();
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait());
        auto shown = [&] { return shownBubbles(list); };
        QStringList backwards;
        bool up = true;
        bool done = false;
        int steps = 0;
        QHash<QString, qreal> before = shown();
        // Each frame: check how the last step moved the shown notes, then step on.
        const auto connection = connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (done)
                return;
            const QHash<QString, qreal> after = shown();
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                const auto now = after.constFind(it.key());
                if (now != after.cend() && (up ? *now - it.value() < -0.5 : *now - it.value() > 0.5))
                    backwards.append(QStringLiteral("%1 frame %2: %3 from %4 to %5")
                                         .arg(up ? "up" : "down")
                                         .arg(steps)
                                         .arg(it.key())
                                         .arg(it.value())
                                         .arg(*now));
            }
            before = after;
            if (up && list->property("atYBeginning").toBool())
                up = false;
            else if (!up && list->property("atYEnd").toBool())
                done = true;
            if (!done && ++steps < 2000) {
                const qreal y = list->property("contentY").toReal();
                list->setProperty("contentY", up ? y - 90 : y + 90);
            }
            window->update();
        });
        window->update();
        QVERIFY2(waitUntil([&] { return done || steps >= 2000; }, 60000), "the scroll did not come back");
        disconnect(connection);
        QVERIFY2(done, "the scroll never reached both ends");
        QVERIFY2(backwards.isEmpty(), qPrintable(backwards.mid(0, 8).join(QStringLiteral("; "))));
    }

    // A photo marked for removal in the editor turns grey, drawn as a grey
    // copy that every renderer shows (this one draws no shader effects).
    void aPhotoMarkedForRemovalIsGreyed()
    {
        const QString photo = m_app->path(QStringLiteral("red.png"));
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(220, 30, 30));
        QVERIFY(picture.save(photo));
        AppDatabase::NoteFields fields;
        fields.attachmentType = QStringLiteral("image");
        fields.attachmentPath = photo;
        const qint64 id = await(m_db->addNote(QStringLiteral("red"), fields));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        state()->editNote(id);
        QQuickWindow *window = m_screen.window();
        QQuickItem *toggle = nullptr;
        QVERIFY(waitUntil([&] {
            const QList<QQuickItem *> found = itemsNamed(window->contentItem(), QStringLiteral("Remove"));
            toggle = found.isEmpty() ? nullptr : found.first();
            return toggle && toggle->isVisible() && toggle->width() > 0;
        }));
        // The editor's photo: the frame the photo is drawn in, inside the dialog.
        std::function<QQuickItem *(QQuickItem *)> editorPhotoIn = [&](QQuickItem *item) -> QQuickItem * {
            if (item->property("greyed").isValid() && item->property("isShown").toBool()
                && item->property("maxHeight").toReal() == 240)
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = editorPhotoIn(child))
                    return found;
            return nullptr;
        };
        auto editorPhoto = [&] { return editorPhotoIn(window->contentItem()); };
        QVERIFY(waitUntil([&] { return editorPhoto() != nullptr; }));
        auto colourAtPhoto = [&] {
            QQuickItem *view = editorPhoto();
            const QPointF centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
            return window->grabWindow().pixelColor(centre.toPoint());
        };
        // Once the dialog has grown in, the photo shows red.
        QVERIFY(waitUntil([&] {
            const QColor shown = colourAtPhoto();
            return shown.red() > shown.green() + 100;
        }));
        clickItem(toggle);
        QVERIFY(waitUntil([&] {
            const QColor shown = colourAtPhoto();
            return std::abs(shown.red() - shown.green()) < 8 && std::abs(shown.green() - shown.blue()) < 8;
        }));
        // Kept again, it is red again.
        QVERIFY(waitUntil([&] { return !itemsNamed(window->contentItem(), QStringLiteral("Keep")).isEmpty(); }));
        clickItem(itemsNamed(window->contentItem(), QStringLiteral("Keep")).first());
        QVERIFY(waitUntil([&] {
            const QColor shown = colourAtPhoto();
            return shown.red() > shown.green() + 60;
        }));
    }

    // Bubbles are never drawn shifted to the left of their box: a sideways
    // wheel (a touchpad, Shift with the wheel) moves neither the list nor a
    // long note's text sideways, also after the window narrowed and the
    // bubbles came back from the pool.
    void bubbleTextIsNeverShiftedSideways()
    {
        QString longText;
        for (int i = 0; i < 60; ++i)
            longText += QStringLiteral("line %1 of a long note that wraps across the bubble\n").arg(i);
        for (int i = 0; i < 40; ++i)
            await(m_db->addNote(i % 4 == 0 ? longText + QString::number(i)
                    : i % 4 == 1
                    ? QStringLiteral("ملاحظة قصيرة رقم %1 تكتب من اليمين إلى اليسار وتلتف عبر الفقاعة").arg(i)
                    : QStringLiteral("short %1").arg(i)));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 40; }));
        QQuickItem *list = notesListOf(40);
        QVERIFY(list);
        QQuickWindow *window = m_screen.window();
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QVERIFY(frames.wait());
        auto *content = list->property("contentItem").value<QQuickItem *>();
        // Every drawn bubble's text starts inside its box.
        auto shifted = [&] {
            QStringList found;
            if (std::abs(list->property("contentX").toReal()) > 0.5)
                found.append(QStringLiteral("the list at x %1").arg(list->property("contentX").toReal()));
            for (QQuickItem *item : content->findChildren<QQuickItem *>(QStringLiteral("noteText"))) {
                if (!item->isVisible())
                    continue;
                QQuickItem *box = item;
                while (box && box->objectName() != QStringLiteral("noteBox"))
                    box = box->parentItem();
                // The text laid out for the width it has: its first letter at the
                // left edge and no line wider than the field.
                QRectF first;
                QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
                if ((box && item->mapToItem(box, QPointF(0, 0)).x() < 0) || first.x() < 0
                    || item->property("contentWidth").toReal() > item->width() + 1)
                    found.append(item->property("text").toString().left(12));
            }
            return found;
        };
        // Expand the long notes shown, so that their text scrolls inside the bubble.
        for (QQuickItem *bubble : content->childItems())
            if (bubble->property("isLong").toBool())
                QMetaObject::invokeMethod(bubble, "showMoreRequested");
        const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() - 60));
        quint64 time = 0;
        auto sideways = [&](int dx) {
            QWheelEvent wheel(at, window->mapToGlobal(at.toPoint()), QPoint(dx, 0), QPoint(dx * 2, 0), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(time += 100);
            QGuiApplication::sendEvent(window, &wheel);
        };
        for (int round = 0; round < 3; ++round) {
            sideways(-120);
            sideways(120);
            sideways(-240);
            QVERIFY(waitUntil([&] { return !list->property("moving").toBool(); }));
            QVERIFY2(shifted().isEmpty(), qPrintable(shifted().join(QStringLiteral(", "))));
            // Narrower (or wider again), then scrolled so that bubbles go to
            // the pool and come back, folded or unfolded.
            window->resize(window->width() + (round == 1 ? 200 : -120), window->height());
            for (QQuickItem *bubble : content->childItems())
                if (bubble->property("isLong").toBool())
                    QMetaObject::invokeMethod(bubble, round == 1 ? "showLessRequested" : "showMoreRequested");
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 39), Q_ARG(int, 1));
            QVERIFY(frames.wait());
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            QVERIFY(frames.wait());
            sideways(-240);
            QVERIFY(waitUntil([&] { return !list->property("moving").toBool(); }));
            QVERIFY2(shifted().isEmpty(), qPrintable(shifted().join(QStringLiteral(", "))));
        }
    }

    void bubblesScrolledBackShowTheirOwnNotes()
    {
        // Enough notes that scrolling to the oldest and back refills pooled
        // bubbles with other notes, one of them with a photo, and that the
        // older ones' texts are read only once their rows come near.
        const QString photo = m_app->path(QStringLiteral("photo.png"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(photo));
        const int count = NoteListModel::pageSize * 3;
        for (int i = 0; i < count; ++i) {
            AppDatabase::NoteFields fields;
            if (i == 60) {
                fields.attachmentType = QStringLiteral("image");
                fields.attachmentPath = photo;
            }
            await(m_db->addNote(QStringLiteral("note number %1").arg(i), fields));
        }
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == count; }));
        QQuickItem *list = notesListOf(count);
        QVERIFY(list);

        // A screen at a time, a frame each, as a wheel would.
        QSignalSpy frames(m_screen.window(), &QQuickWindow::frameSwapped);
        // Laid out first: before its first frame the list has no bubbles and
        // already reads as scrolled to either end.
        QVERIFY(frames.wait());
        auto scroll = [&](qreal step, const char *until) {
            while (!list->property(until).toBool()) {
                list->setProperty("contentY", list->property("contentY").toReal() + step);
                frames.clear();
                QVERIFY(frames.wait());
            }
        };
        for (int pass = 0; pass < 2; ++pass) {
            scroll(-300, "atYBeginning");
            scroll(300, "atYEnd");
        }
        auto *content = list->property("contentItem").value<QQuickItem *>();
        auto drawnBubbles = [&] {
            QList<QQuickItem *> bubbles;
            for (QQuickItem *bubble : content->childItems())
                if (bubble->isVisible() && bubble->property("noteId").isValid())
                    bubbles.append(bubble);
            return bubbles;
        };
        auto idOf = [](QQuickItem *bubble) { return qint64(bubble->property("noteId").toReal()); };
        // Bubbles kept in the pool for reuse hold the note they last showed:
        // none of them may stay visible (and so in the accessibility tree)
        // away from the rows the list has made.
        {
            const qreal top = list->property("contentY").toReal() - list->property("cacheBuffer").toReal();
            const qreal bottom = top + list->height() + 2 * list->property("cacheBuffer").toReal();
            for (QQuickItem *bubble : drawnBubbles())
                QVERIFY2(bubble->y() + bubble->height() >= top && bubble->y() <= bottom,
                    qPrintable(QStringLiteral("note %1 at %2, rows made from %3 to %4")
                                   .arg(idOf(bubble))
                                   .arg(bubble->y())
                                   .arg(top)
                                   .arg(bottom)));
        }

        // Among the oldest notes, far beyond the texts the list came with,
        // every bubble shows its stored text; one edited meanwhile shows the
        // edit.
        scroll(-300, "atYBeginning");
        const QList<QQuickItem *> oldest = drawnBubbles();
        QVERIFY2(oldest.size() >= 5, qPrintable(QString::number(oldest.size())));
        for (QQuickItem *bubble : oldest) {
            const QString stored = await(m_db->getNote(idOf(bubble)))->content;
            QVERIFY(stored.startsWith(QStringLiteral("note number ")));
            QVERIFY2(waitUntil([&] { return bubble->property("shownText").toString() == stored; }),
                qPrintable(bubble->property("shownText").toString() + QStringLiteral(" / ") + stored));
        }
        const qint64 edited = idOf(oldest.first());
        await(m_db->updateNote(edited, QStringLiteral("an old note, edited"), {}));
        QVERIFY(waitUntil([&] {
            const QList<QQuickItem *> bubbles = drawnBubbles();
            return std::any_of(bubbles.cbegin(), bubbles.cend(), [&](QQuickItem *bubble) {
                return idOf(bubble) == edited
                    && bubble->property("shownText").toString() == QStringLiteral("an old note, edited");
            });
        }));

        // The last step may overshoot the newest note: rest on it.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        frames.clear();
        QVERIFY(frames.wait());

        // Every bubble drawn shows its own note, at rest, and only the
        // photo's note carries a photo.
        int drawn = 0;
        for (QQuickItem *bubble : content->childItems()) {
            if (!bubble->isVisible() || !bubble->property("noteId").isValid())
                continue;
            ++drawn;
            const auto listed = state()->notes()->noteById(qint64(bubble->property("noteId").toReal()));
            QVERIFY(listed);
            const Note &note = listed->note;
            QCOMPARE(bubble->property("shownText").toString(), note.content);
            QVERIFY(waitUntil([&] { return bubble->property("entrance").toReal() == 1.0; }));
            const bool showsPhoto = !itemsNamed(bubble, QStringLiteral("Photo")).isEmpty();
            QCOMPARE(showsPhoto, note.attachmentPath.has_value());
        }
        QVERIFY2(drawn >= 5, qPrintable(QStringLiteral("%1 bubbles drawn").arg(drawn)));
    }

    void theAttachmentSheetRisesWithItsOptions()
    {
        clickItem(itemsNamed(m_screen.root(), QStringLiteral("Add attachment")).first());
        QVERIFY(waitUntil([&] { return itemNamed(m_screen.window(), QStringLiteral("Photo library")) != nullptr; }));
        QQuickItem *option = itemNamed(m_screen.window(), QStringLiteral("Photo library"));
        // Risen in full: the option lies inside the window, at its foot.
        QVERIFY(waitUntil([&] {
            const QRectF now(option->mapToScene(QPointF(0, 0)), option->size());
            return now.height() > 30 && now.bottom() <= 600 && now.top() > 450;
        }));
        QVERIFY(itemNamed(m_screen.window(), QStringLiteral("Remove attachment")) == nullptr); // nothing to remove
    }

    void composerKeys()
    {
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        // Tab keeps the focus and types nothing.
        typeText(m_screen.window(), QStringLiteral("a"));
        QTest::keyClick(m_screen.window(), Qt::Key_Tab);
        QCOMPARE(field()->property("text").toString(), QStringLiteral("a"));
        QVERIFY(field()->hasActiveFocus());
        // The keypad's Enter breaks the line with Shift and sends without.
        QTest::keyClick(m_screen.window(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        typeText(m_screen.window(), QStringLiteral("b"));
        QCOMPARE(field()->property("text").toString(), QStringLiteral("a\nb"));
        QTest::keyClick(m_screen.window(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(waitUntil([&] { return storedTexts() == QStringList{"a\nb"}; }));
    }

    void switchingSelectsOneRowAndFocusesAfterTheFade()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Trips")));
        QVERIFY(waitUntil([&] { return state()->stacks()->rowCount() == 1; }));
        auto *elsewhere = new QQuickItem(m_screen.window()->contentItem());
        elsewhere->setFlag(QQuickItem::ItemIsFocusScope);
        elsewhere->forceActiveFocus();
        QVERIFY(!field()->hasActiveFocus());

        // Exactly one sidebar row is drawn selected (white label on the accent) at every turn of the switch.
        auto drawnSelected = [&](const QString &label) {
            for (QQuickItem *row : itemsNamed(m_screen.root(), label)) {
                if (row->mapToScene(QPointF(0, 0)).x() >= 200)
                    continue; // a bubble's chip, not the sidebar
                for (QQuickItem *text : row->findChildren<QQuickItem *>())
                    if (text->property("text").toString() == label && text->property("color").isValid())
                        return text->property("color").value<QColor>() == QColor(Qt::white);
            }
            return false;
        };
        auto selectedRows = [&] {
            return int(drawnSelected(QStringLiteral("Timeline"))) + int(drawnSelected(QStringLiteral("Trips")));
        };
        QVERIFY(waitUntil([&] { return !itemsNamed(m_screen.root(), QStringLiteral("Trips")).isEmpty(); }));
        QCOMPARE(selectedRows(), 1);
        bool focusedAtFadeIn = true;
        connect(state(), &NotesPageState::notesVisibleChanged, this, [&] {
            if (state()->notesVisible())
                focusedAtFadeIn = field()->hasActiveFocus();
        });
        state()->switchToStack(stack);
        QVERIFY(!state()->timelineSelected()); // at once, with the click
        int worst = 1;
        QVERIFY(waitUntil([&] {
            if (selectedRows() != 1)
                worst = selectedRows();
            return !state()->isBusy();
        }));
        QCOMPARE(worst, 1);
        QVERIFY(!state()->isTimeline());
        // The cursor returns once the notes have faded in, not as they start to.
        QVERIFY(!focusedAtFadeIn);
        QVERIFY(field()->hasActiveFocus());
    }

    void theShownRowsStayWhileTheyFadeOutThenTheNewViewArrivesWhole()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Trips")));
        for (int i = 0; i < 30; ++i)
            await(m_db->addNote(QStringLiteral("loose %1").arg(i)));
        AppDatabase::NoteFields filed;
        filed.stackId = stack;
        await(m_db->addNote(QStringLiteral("filed"), filed));
        NoteListModel *model = state()->notes();
        QVERIFY(waitUntil([&] { return model->rowCount() == 31; }));

        auto contents = [&] {
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts.append(model->noteAt(row).content);
            return texts;
        };
        const QStringList timeline = contents();
        QStringList whileFadingOut;
        QStringList atFadeIn;
        connect(state(), &NotesPageState::notesVisibleChanged, this,
            [&] { (state()->notesVisible() ? atFadeIn : whileFadingOut) = contents(); });
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);
        state()->switchToStack(stack);
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        // The notes that fade out are the ones that were shown, not the
        // stack's list arriving halfway through the fade.
        QCOMPARE(whileFadingOut, timeline);
        QCOMPARE(atFadeIn, QStringList{QStringLiteral("filed")});
        // One reset, not thirty rows removed one run at a time.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(removals.size(), 0);

        state()->switchToTimeline();
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QCOMPARE(atFadeIn, timeline);
        QCOMPARE(contents(), timeline);
    }

    // The stacks' live list can arrive in the middle of a switch (another
    // stack added, one renamed): the sidebar keeps the user's choice, so the
    // way back is still one click.
    void aStackChangeDuringTheFadeKeepsTheChoice()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Trips")));
        await(m_db->addNote(QStringLiteral("loose")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 1; }));
        state()->switchToStack(stack);
        await(m_db->createStack(QStringLiteral("Books")));
        QVERIFY(waitUntil([&] { return state()->stacks()->rowCount() == 2; }));
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QVERIFY(!state()->isTimeline());
        QVERIFY(!state()->timelineSelected());
        QCOMPARE(state()->stacks()->selectedStackId(), std::optional<qint64>(stack));

        state()->switchToTimeline();
        QVERIFY(waitUntil([&] { return !state()->isBusy(); }));
        QVERIFY(state()->isTimeline());
        QCOMPARE(state()->notes()->noteAt(0).content, QStringLiteral("loose"));
    }

    // Smileys are drawn in colour, not in the plain outlines another
    // installed face has for them.
    void emojiAreDrawnInColour()
    {
        // The program's own faces, as its theme registers them.
        registerBundledFonts();
        await(m_db->addNote(QStringLiteral("\U0001F600 \U0001F600 \U0001F600")));
        QVERIFY(waitUntil([&] {
            return !itemsNamed(m_screen.root(), QStringLiteral("\U0001F600 \U0001F600 \U0001F600")).isEmpty();
        }));
        QQuickItem *bubble
            = itemsNamed(m_screen.root(), QStringLiteral("\U0001F600 \U0001F600 \U0001F600")).constFirst();
        QVERIFY(waitUntil([&] { return bubble->property("entrance").toReal() == 1.0; }));
        QSignalSpy frames(m_screen.window(), &QQuickWindow::frameSwapped);
        m_screen.window()->update();
        QVERIFY(frames.wait());
        const QRectF area = bubble->mapRectToScene(bubble->boundingRect());
        const QImage frame = m_screen.window()->grabWindow().copy(area.toAlignedRect());
        int colourful = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QColor pixel = frame.pixelColor(x, y);
                // The smiley's yellow face.
                if (pixel.hsvSaturationF() > 0.5 && pixel.hsvHue() >= 30 && pixel.hsvHue() <= 60
                    && pixel.valueF() > 0.6)
                    ++colourful;
            }
        }
        QVERIFY2(colourful > 30, qPrintable(QString::number(colourful)));
    }

    void anEmptyStackSaysSo()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Empty")));
        state()->switchToStack(stack);
        QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("No notes in this stack")); }));
        QVERIFY(showsText(m_screen.root(), QStringLiteral("Add a note to keep this stack going")));
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
    }

    // Ctrl+V with a picture on the clipboard: a screenshot stays PNG, pixel
    // for pixel; a photograph, far larger as PNG, is kept as JPEG. The field
    // gets no text, and Enter sends the photo.
    void aPictureOnTheClipboardPastesAsThePhoto_data()
    {
        QTest::addColumn<bool>("photograph");
        QTest::newRow("screenshot") << false;
        QTest::newRow("photograph") << true;
    }

    void aPictureOnTheClipboardPastesAsThePhoto()
    {
        QFETCH(bool, photograph);
        QImage picture(photograph ? 1600 : 320, photograph ? 1200 : 200, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        if (photograph) {
            // Noise, which no lossless format makes small.
            quint32 seed = 7;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    picture.setPixel(x, y, seed | 0xff000000u);
                }
        } else {
            for (int x = 20; x < 120; ++x)
                picture.setPixel(x, 50, qRgb(255, 255, 255));
        }
        QGuiApplication::clipboard()->setImage(picture);
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QTest::keyClick(m_screen.window(), Qt::Key_V, Qt::ControlModifier);
        QObject *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        QVERIFY(waitUntil([&] { return composer->property("hasAttachment").toBool(); }));
        QCOMPARE(field()->property("text").toString(), QString());
        const QString stored = composer->property("attachmentPath").toString();
        QVERIFY2(stored.startsWith(m_app->attachments().rootFolder()), qPrintable(stored));
        QVERIFY2(stored.endsWith(photograph ? QStringLiteral(".jpg") : QStringLiteral(".png")), qPrintable(stored));
        const QImage read(stored);
        QCOMPARE(read.size(), picture.size());
        if (!photograph)
            QCOMPARE(read.convertToFormat(QImage::Format_RGB32), picture);
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] {
            const QList<Note> notes = await(m_db->getAllNotesDesc());
            return notes.size() == 1 && notes.first().attachmentPath == stored;
        }));
    }

    // A file manager's copied files, pasted or dropped on the page: the first
    // photo or sound is copied in (the file itself stays), the rest is named;
    // files that are neither attach nothing and say so. Links and text from
    // a browser go into the field and are never fetched.
    void filesArrivingByPasteOrDrop_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("attached"); // the file whose copy is the attachment
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("text"); // what the field holds after
        const QString none;
        for (const bool dropped : {false, true}) {
            const char *how = dropped ? "dropped: " : "pasted: ";
            QTest::addRow("%sa photo and more", how)
                << dropped << QStringList{"notes.txt", "beach.jpg", "tram.jpg", "song.ogg"} << "beach.jpg"
                << QStringLiteral("A note holds one attachment, so %1 were not attached. Only photos and sounds "
                                  "can be attached, so notes.txt was not attached.")
                       .arg(QLocale().createSeparatedList({QStringLiteral("tram.jpg"), QStringLiteral("song.ogg")}))
                << none;
            QTest::addRow("%sa sound", how) << dropped << QStringList{"song.ogg"} << "song.ogg" << none << none;
            QTest::addRow("%stext named as a picture", how)
                << dropped << QStringList{"fake.png"} << none
                << "Only photos and sounds can be attached, so fake.png was not attached." << none;
        }
        QTest::newRow("dropped: a browser's picture")
            << true << QStringList{"https://example.org/cat.jpg"} << none << none << "https://example.org/cat.jpg";
    }

    void filesArrivingByPasteOrDrop()
    {
        QFETCH(bool, dropped);
        QFETCH(QStringList, files);
        QFETCH(QString, attached);
        QFETCH(QString, notice);
        QFETCH(QString, text);
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QDir folder(m_app->path(QStringLiteral("Pictures")));
        QVERIFY(QDir().mkpath(folder.path()));
        // An Ogg file's first page, as a sniffer knows it.
        const QByteArray ogg
            = QByteArray("OggS\0\x02", 6) + QByteArray(22, '\0') + QByteArray("\x01vorbis", 7) + QByteArray(64, 'v');
        QList<QUrl> urls;
        for (const QString &name : files) {
            if (name.startsWith(QLatin1String("https:"))) {
                urls.append(QUrl(name));
                continue;
            }
            const QString path = folder.filePath(name);
            if (name.endsWith(QLatin1String(".jpg")))
                QVERIFY(photo.save(path, "JPEG"));
            else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(name.endsWith(QLatin1String(".ogg")) ? ogg : QByteArray("just some words\n"));
            }
            urls.append(QUrl::fromLocalFile(path));
        }
        auto *mime = new QMimeData;
        mime->setUrls(urls);
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        if (dropped) {
            // Dragged in from another window, over the notes, and let go there.
            QQuickWindow *window = m_screen.window();
            QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QDragMoveEvent move(QPoint(410, 210), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            QVERIFY(waitUntil([&] { return showsText(m_screen.root(), QStringLiteral("Drop to attach")); }));
            QDropEvent drop(QPointF(410, 210), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &drop);
            delete mime;
            QVERIFY(waitUntil([&] { return !showsText(m_screen.root(), QStringLiteral("Drop to attach")); }));
        } else {
            QGuiApplication::clipboard()->setMimeData(mime);
            QTest::keyClick(m_screen.window(), Qt::Key_V, Qt::ControlModifier);
        }
        QObject *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        if (!attached.isEmpty()) {
            QVERIFY(waitUntil([&] { return composer->property("hasAttachment").toBool(); }));
            const QString stored = composer->property("attachmentPath").toString();
            QVERIFY2(stored.startsWith(m_app->attachments().rootFolder()), qPrintable(stored));
            QFile original(folder.filePath(attached));
            QVERIFY(original.open(QIODevice::ReadOnly)); // copied, not moved
            QFile copy(stored);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
            QCOMPARE(composer->property("attachmentType").toInt(),
                int(attached.endsWith(QLatin1String(".ogg")) ? NoteAttachmentType::Audio : NoteAttachmentType::Image));
        }
        if (!notice.isEmpty())
            QVERIFY2(waitUntil([&] { return m_app->toastTexts().contains(notice); }),
                qPrintable(m_app->toastTexts().join(QStringLiteral(" | "))));
        if (!text.isEmpty())
            QVERIFY(waitUntil([&] { return field()->property("text").toString() == text; }));
        QVERIFY(field()->hasActiveFocus());
        if (attached.isEmpty())
            QVERIFY(!composer->property("hasAttachment").toBool());
        if (notice.isEmpty())
            QVERIFY2(m_app->toastTexts().isEmpty(), qPrintable(m_app->toastTexts().join(QStringLiteral(" | "))));
    }

    // A formatted note on the page: drawn as rich text, heard without its
    // marks, and its boxes ticked by a click or from the keyboard's menu,
    // each rewriting one line of the stored text; HTML stays text.
    void formattedNotesAreDrawnHeardAndTicked()
    {
        const QString source
            = QStringLiteral("Weekend **plan**:\n- [ ] paint the fence\n- [x] buy paint\n- [ ] call Ana");
        const qint64 id = await(m_db->addNote(source));
        await(m_db->addNote(QStringLiteral("<b>html</b> and *more*")));
        QVERIFY(waitUntil([&] { return state()->notes()->rowCount() == 2; }));
        QQuickWindow *window = m_screen.window();
        QQuickItem *bubble = nullptr;
        QVERIFY(waitUntil([&] {
            const QList<QQuickItem *> found = itemsNamed(window->contentItem(),
                QStringLiteral("Weekend plan:\nNot done: paint the fence\nDone: buy paint\nNot done: call Ana"));
            bubble = found.isEmpty() ? nullptr : found.first();
            return bubble != nullptr;
        }));
        QVERIFY(waitUntil(
            [&] { return !itemsNamed(window->contentItem(), QStringLiteral("<b>html</b> and more")).isEmpty(); }));
        std::function<QQuickItem *(QQuickItem *)> textIn = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == QLatin1String("noteText"))
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = textIn(child))
                    return found;
            return nullptr;
        };
        QQuickItem *text = textIn(bubble);
        QVERIFY(text);
        QCOMPARE(text->property("textFormat").toInt(), 1 /* RichText */);
        QVERIFY(!text->property("text").toString().contains(QStringLiteral("**")));

        // The third box (call Ana), clicked where the text draws it.
        QPointF box(-1, -1);
        for (qreal y = 0; y < text->height() && box.x() < 0; y += 2)
            for (qreal x = 0; x < 60 && box.x() < 0; x += 2) {
                QString link;
                QMetaObject::invokeMethod(
                    text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (link == QLatin1String("task:2"))
                    box = QPointF(x + 2, y + 2);
            }
        QVERIFY(box.x() >= 0);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, text->mapToScene(box).toPoint());
        const auto storedText = [&] { return await(m_db->getNote(id))->content; };
        QVERIFY(waitUntil([&] {
            return storedText()
                == QStringLiteral("Weekend **plan**:\n- [ ] paint the fence\n- [x] buy paint\n- [x] call Ana");
        }));

        // From the keyboard: the note's menu offers each box by its words.
        QMetaObject::invokeMethod(bubble, "perform", Q_ARG(QString, QStringLiteral("task:1")));
        QVERIFY(waitUntil([&] {
            return storedText()
                == QStringLiteral("Weekend **plan**:\n- [ ] paint the fence\n- [ ] buy paint\n- [x] call Ana");
        }));
        QVariant entries;
        QVERIFY(waitUntil([&] {
            QMetaObject::invokeMethod(bubble, "menuActions", Q_RETURN_ARG(QVariant, entries));
            QStringList labels;
            for (const QVariant &entry : entries.toList())
                labels.append(entry.toMap().value(QStringLiteral("label")).toString());
            return labels.contains(QStringLiteral("Tick “paint the fence”"))
                && labels.contains(QStringLiteral("Untick “call Ana”"));
        }));
    }

    // The field's own menu, from the Menu key: its Paste attaches a picture as Ctrl+V does.
    void theFieldsMenuPastesAPictureToo()
    {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(200, 60, 90));
        QGuiApplication::clipboard()->setImage(picture);
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QTest::keyClick(m_screen.window(), Qt::Key_Menu);
        QVERIFY(waitUntil([&] { return itemNamed(m_screen.window(), QStringLiteral("Paste")) != nullptr; }));
        // Nothing typed: Paste is the only entry, and the one chosen.
        QVERIFY(itemNamed(m_screen.window(), QStringLiteral("Cut")) == nullptr);
        QTest::keyClick(m_screen.window(), Qt::Key_Return);
        QObject *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        QVERIFY(waitUntil([&] { return composer->property("hasAttachment").toBool(); }));
        QCOMPARE(QImage(composer->property("attachmentPath").toString()).size(), picture.size());
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
    }

    // Text on the clipboard pastes as text, also when it names a web address.
    void textStillPastesAsText()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("see https://example.org/page"));
        QVERIFY(waitUntil([&] { return field()->hasActiveFocus(); }));
        QTest::keyClick(m_screen.window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field()->property("text").toString(), QStringLiteral("see https://example.org/page"));
        QObject *composer = m_screen.root()->findChild<QObject *>(QStringLiteral("composerState"));
        QVERIFY(!composer->property("hasAttachment").toBool());
    }

private:
    std::unique_ptr<AppFixture> m_app;
    AppDatabase *m_db = nullptr;
    QmlScreen m_screen;
};

QTEST_MAIN(TestNotesPage)
#include "tst_notes_page.moc"
