// SPDX-License-Identifier: GPL-3.0-or-later
// The first run: the remembered flags, the gate between the slides and the
// notes page, the starter content, the slides themselves and the replay.
#include "chrome/navigator.h"
#include "data/local/database_error.h"
#include "features/notes/notes_page_state.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/onboarding/onboarding_gate_state.h"
#include "features/onboarding/onboarding_page_state.h"
#include "features/onboarding/starter_content.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Spelled out here rather than taken from the controller, so a renamed key, which would make
// stored flags unreadable, fails the tests.
const QString kCompleted = QStringLiteral("experience.onboarding.completed");
const QString kSkipped = QStringLiteral("experience.onboarding.skipped");

} // namespace

class TestOnboarding : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OnboardingController> loadController()
    {
        return std::make_unique<OnboardingController>(*m_preferences, m_app->services().toasts());
    }
    QStringList stackNames()
    {
        QStringList names;
        for (const NoteStack &stack : await(m_db->getAllStacks()))
            names.append(stack.name);
        return names;
    }
    QList<Note> notes() { return await(m_db->getAllNotesDesc()); }

    QQuickItem *showHost(OnboardingController *controller)
    {
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")),
                {{"database", QVariant::fromValue(m_db)}, {"controller", QVariant::fromValue(controller)}},
                QSize(800, 600), kAppFrameQml)) {
            qWarning() << m_screen.error();
            return nullptr;
        }
        return m_screen.root();
    }
    OnboardingGateState *gateOf(QQuickItem *host)
    {
        auto *gate = qobject_cast<QQuickItem *>(host->property("gate").value<QObject *>());
        return gate->property("gateState").value<OnboardingGateState *>();
    }
    // The notes page the gate shows, once it is there and loaded.
    QQuickItem *loadedNotesPage(QQuickItem *host)
    {
        OnboardingGateState *gate = gateOf(host);
        auto *gateItem = qobject_cast<QQuickItem *>(host->property("gate").value<QObject *>());
        auto page = [&] { return qobject_cast<QQuickItem *>(gateItem->property("currentScreen").value<QObject *>()); };
        const bool shown = waitUntil([&] {
            return gate->screen() == OnboardingGateState::Screen::Notes && page()
                && page()->property("pageState").value<NotesPageState *>()->loaded();
        });
        return shown ? page() : nullptr;
    }
    bool clickButton(const QString &label) { return clickNamed(m_screen.window(), label); }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_preferences = m_app->preferences.get();
        m_db = &m_app->store();
        m_screen.give(&m_app->services());
    }

    void cleanup()
    {
        m_screen.reset();
        m_db = nullptr;
        m_preferences = nullptr;
        m_app.reset();
    }

    void loadReadsBothFlags_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("skipped");

        QTest::newRow("first start") << QVariantMap{} << false << false;
        QTest::newRow("completed") << QVariantMap{{kCompleted, true}} << true << false;
        QTest::newRow("both") << QVariantMap{{kCompleted, true}, {kSkipped, true}} << true << true;
        // A value of another type counts as not set: the text "yes" is not taken for true.
        QTest::newRow("not a boolean") << QVariantMap{{kCompleted, QStringLiteral("yes")}} << false << false;
    }

    void loadReadsBothFlags()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, completed);
        QFETCH(bool, skipped);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_preferences->values.insert(it.key(), it.value());
        const auto controller = loadController();
        QCOMPARE(controller->completed(), completed);
        QCOMPARE(controller->skipped(), skipped);
        // Loading reads the flags and must not write defaults back.
        QVERIFY(m_preferences->writes.isEmpty());
    }

    void completeWritesAndNotifiesOnce()
    {
        const auto controller = loadController();
        QSignalSpy changed(controller.get(), &OnboardingController::changed);
        await(controller->complete());
        // The second call finds nothing to change, so it neither writes nor notifies.
        await(controller->complete());
        QCOMPARE(changed.size(), 1);
        // There is no removal of the skipped key here, because that flag was not set.
        QCOMPARE(m_preferences->writes, QStringList{"set experience.onboarding.completed=true"});
        QVERIFY(controller->completed());
    }

    void completeClearsASkippedFlag()
    {
        m_preferences->values.insert(kCompleted, true);
        m_preferences->values.insert(kSkipped, true);
        const auto controller = loadController();
        QSignalSpy changed(controller.get(), &OnboardingController::changed);
        await(controller->complete());
        QCOMPARE(m_preferences->writes,
            (QStringList{"set experience.onboarding.completed=true", "remove experience.onboarding.skipped"}));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!controller->skipped());
    }

    void resetForgetsBothAndNotifiesOnlyAfterAChange()
    {
        const auto fresh = loadController();
        QSignalSpy freshChanged(fresh.get(), &OnboardingController::changed);
        await(fresh->restart());
        QCOMPARE(m_preferences->writes,
            (QStringList{"remove experience.onboarding.completed", "remove experience.onboarding.skipped"}));
        QCOMPARE(freshChanged.size(), 0);

        m_preferences->values.insert(kCompleted, true);
        const auto done = loadController();
        QSignalSpy doneChanged(done.get(), &OnboardingController::changed);
        await(done->restart());
        QCOMPARE(doneChanged.size(), 1);
        QVERIFY(!done->completed());
        QVERIFY(!m_preferences->containsKey(kCompleted));
    }

    void failingWritesFailQuietly()
    {
        const auto controller = loadController();
        QSignalSpy changed(controller.get(), &OnboardingController::changed);
        m_preferences->failing = true;
        QVERIFY_THROWS_EXCEPTION(PreferencesError, await(controller->complete()));
        QVERIFY(controller->completed()); // changed in memory before the write
        QCOMPARE(changed.size(), 0);
        QVERIFY_THROWS_EXCEPTION(PreferencesError, await(controller->restart()));
        QCOMPARE(changed.size(), 0);
    }

    void finishingTheTourNeverHangs()
    {
        // Storing fails: the user hears of it and the gate still moves on.
        const auto controller = loadController();
        QSignalSpy changed(controller.get(), &OnboardingController::changed);
        QSignalSpy finished(controller.get(), &OnboardingController::tourFinished);
        m_preferences->failing = true;
        // Returns no task to await, so the end is seen through tourFinished.
        controller->finishTour();
        // The signal may already have come during the call above, and wait() would miss it. The
        // count is therefore checked first, before waiting up to two seconds.
        QVERIFY(finished.size() == 1 || finished.wait(2000));
        // Unlike complete() on its own, the tour notifies even though storing failed. The gate
        // listens to this signal and would otherwise stay on the slides.
        QCOMPARE(changed.size(), 1);
        QVERIFY(controller->completed());
    }

    void starterContentFillsOnlyWhatIsEmpty()
    {
        // An empty store gets both; the welcome note is in the timeline.
        await(ensureStarterContent(m_db));
        QCOMPARE(stackNames(), QStringList{"Quick ideas"});
        QCOMPARE(notes().size(), 1);
        const Note welcome = notes().first();
        QCOMPARE(welcome.content,
            QStringLiteral("Welcome to Quillery! We set up a starter stack called \"Quick ideas\" to help you stay "
                           "organized.\n\n\u2022 Capture a thought below to add it to your timeline.\n\u2022 Open "
                           "the menu to explore stacks and move notes around."));
        QCOMPARE(welcome.stackId, std::nullopt);
        QCOMPARE(welcome.replyToId, std::nullopt);
        QCOMPARE(welcome.attachmentPath, std::nullopt);

        // Every stack gone, notes kept: the stack comes back, no second note.
        await(m_db->deleteStack(await(m_db->getAllStacks()).first().id));
        await(ensureStarterContent(m_db));
        QCOMPARE(stackNames(), QStringList{"Quick ideas"});
        QCOMPARE(notes().size(), 1);

        // Every note gone, a stack kept: the note comes back, no new stack.
        await(m_db->deleteNote(welcome.id));
        await(ensureStarterContent(m_db));
        QCOMPARE(stackNames(), QStringList{"Quick ideas"});
        QCOMPARE(notes().size(), 1);
    }

    void gateRunsTheCheckOncePerCompletedPeriod()
    {
        m_preferences->values.insert(kCompleted, true);
        const auto controller = loadController();
        OnboardingGateState gate;
        gate.setDatabase(m_db);
        gate.setController(controller.get());
        // The notes come at once; the starter content follows them.
        QCOMPARE(gate.screen(), OnboardingGateState::Screen::Notes);
        QVERIFY(waitUntil([&] { return stackNames() == QStringList{"Quick ideas"}; }));

        // A notification within the same period does not check again.
        await(m_db->deleteStack(await(m_db->getAllStacks()).first().id));
        Q_EMIT controller->changed();
        QCOMPARE(gate.screen(), OnboardingGateState::Screen::Notes);
        // A second check would ask the store, then create the stack after its
        // answer: two reads in order see any such write.
        await(m_db->hasAnyStacks());
        QVERIFY(stackNames().isEmpty());

        // A new period (reset, then complete) checks again.
        await(controller->restart());
        QCOMPARE(gate.screen(), OnboardingGateState::Screen::Slides);
        await(controller->complete());
        QCOMPARE(gate.screen(), OnboardingGateState::Screen::Notes);
        QVERIFY(waitUntil([&] { return stackNames() == QStringList{"Quick ideas"}; }));
    }

    void gateShowsTheNotesEvenWhenTheCheckFails()
    {
        m_preferences->values.insert(kCompleted, true);
        const auto controller = loadController();
        // A store whose folder cannot be resolved fails every statement.
        AppDatabase broken(AppDatabase::connectionTo(
            []() -> QString { throw DatabaseError(ErrorKind::DatabaseUnavailable, "no folder"); }));
        OnboardingGateState gate;
        gate.setDatabase(&broken);
        gate.setController(controller.get());
        QVERIFY(waitUntil([&] { return gate.screen() == OnboardingGateState::Screen::Notes; }));
    }

    void slidesPageByButtonAndByHand()
    {
        OnboardingPageState state;
        QCOMPARE(state.buttonLabel(), QStringLiteral("Continue"));
        QCOMPARE(state.handleNext(), 1);
        state.updatePosition(390, 800); // not yet half way to the second slide
        QCOMPARE(state.currentIndex(), 0);
        state.updatePosition(410, 800);
        QCOMPARE(state.currentIndex(), 1);
        QCOMPARE(state.buttonLabel(), QStringLiteral("Continue"));
        state.updatePosition(1600, 800);
        QVERIFY(state.isLastSlide());
        QCOMPARE(state.buttonLabel(), QStringLiteral("Get Started"));

        // Get Started twice finishes twice.
        QSignalSpy finish(&state, &OnboardingPageState::finishRequested);
        QCOMPARE(state.handleNext(), -1);
        QCOMPARE(state.handleNext(), -1);
        QCOMPARE(finish.size(), 2);
    }

    void firstStartGoesThroughTheSlidesToTheNotes()
    {
        const auto controller = loadController();
        QQuickItem *host = showHost(controller.get());
        QVERIFY(host);
        QVERIFY(waitUntil([&] { return showsText(host, QStringLiteral("Capture thoughts instantly")); }));
        // Text of a later slide must not count as shown while the first slide is in view.
        QVERIFY(!showsText(host, QStringLiteral("Ready to make yourself at home.")));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        QVERIFY(waitUntil([&] { return showsText(host, QStringLiteral("Organize with stacks")); }));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        // The label changes once the last slide fills most of the area, so its appearance shows
        // that the paging got there.
        QVERIFY(waitUntil([&] { return itemNamed(m_screen.window(), QStringLiteral("Get Started")) != nullptr; }));
        QVERIFY(showsText(host, QStringLiteral("Settle into your space")));
        QVERIFY(showsText(host, QStringLiteral("Ready to make yourself at home.")));
        QVERIFY(stackNames().isEmpty()); // nothing written before the end

        QVERIFY(clickButton(QStringLiteral("Get Started")));
        QVERIFY(waitUntil([&] { return gateOf(host)->screen() == OnboardingGateState::Screen::Notes; }));
        // The flag is already stored when the gate shows the notes.
        QCOMPARE(m_preferences->values.value(kCompleted), QVariant(true));
        // The starter stack and the welcome note reach the page through its own loading, so both
        // are waited for.
        QVERIFY(waitUntil([&] { return itemNamed(m_screen.window(), QStringLiteral("Quick ideas")) != nullptr; }));
        QVERIFY(waitUntil([&] { return showsText(host, welcomeNoteText()); }));
    }

    void slidesFollowTheUsersSwipe()
    {
        const auto controller = loadController();
        QQuickItem *host = showHost(controller.get());
        QVERIFY(host);
        // Found by its object name, which the QML has to keep.
        auto *area = host->findChild<QQuickItem *>(QStringLiteral("slideArea"));
        QVERIFY(area);
        // Dragging the slides to the left pages on; the label follows the
        // slide that fills most of the area.
        for (int slide = 0; slide < 2; ++slide) {
            // Gives the page movement of the previous round time to come to rest before the next
            // press.
            QTest::qWait(400);
            QTest::mousePress(m_screen.window(), Qt::LeftButton, {}, QPoint(700, 250));
            // Moves in steps of 20 pixels, since a single jump might not be taken for a drag. From
            // 700 to 160 is 540 pixels, more than half of the 800 pixel window, which is enough to
            // turn the page.
            for (int x = 680; x >= 160; x -= 20) {
                QTest::mouseMove(m_screen.window(), QPoint(x, 250), 5);
            }
            QTest::mouseRelease(m_screen.window(), Qt::LeftButton, {}, QPoint(160, 250), 5);
        }
        QVERIFY(waitUntil([&] { return itemNamed(m_screen.window(), QStringLiteral("Get Started")) != nullptr; }));
    }

    void theNotesPageIsActiveOnlyOnTop()
    {
        // The gate is the stack's page; the notes page inside it follows it.
        m_preferences->values.insert(kCompleted, true);
        const auto controller = loadController();
        QQuickItem *host = showHost(controller.get());
        QVERIFY(host);
        QQuickItem *notes = loadedNotesPage(host);
        QVERIFY(notes);
        QVERIFY(notes->property("isActivePage").toBool());
        QSignalSpy search(notes, SIGNAL(searchRequested()));

        auto covering = m_app->services().navigator()->openSearch({});
        QVERIFY(waitUntil([&] { return host->property("depth").toInt() == 2; }));
        QVERIFY(waitUntil([&] { return !notes->property("isActivePage").toBool(); }));
        QTest::keyClick(m_screen.window(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(search.size(), 0);

        QMetaObject::invokeMethod(host, "popPage");
        QVERIFY(waitUntil([&] { return notes->property("isActivePage").toBool(); }));
        await(std::move(covering)); // the opener carries on once the page is gone
        QTest::keyClick(m_screen.window(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(search.size(), 1);
    }

    void replayEndsOnAFreshNotesPage()
    {
        m_preferences->values.insert(kCompleted, true);
        const auto controller = loadController();
        QQuickItem *host = showHost(controller.get());
        QVERIFY(host);
        OnboardingGateState *gate = gateOf(host);
        auto *gateItem = qobject_cast<QQuickItem *>(host->property("gate").value<QObject *>());
        // A QPointer becomes null when its item is destroyed. That is how the test later tells a
        // new page from the old one shown again.
        QPointer<QQuickItem> firstPage = loadedNotesPage(host);
        QVERIFY(firstPage);
        auto *pageState = firstPage->property("pageState").value<NotesPageState *>();
        // Show a stack, so that a fresh page is seen to start on the timeline.
        pageState->switchToStack(await(m_db->getAllStacks()).first().id);
        // The switch takes effect later, so the test waits until the old page has really left the
        // timeline.
        QVERIFY(waitUntil([&] { return !pageState->isTimeline(); }));

        QVERIFY(clickButton(QStringLiteral("Quick tour")));
        QVERIFY(clickButton(QStringLiteral("Replay")));
        QVERIFY(waitUntil([&] { return gate->screen() == OnboardingGateState::Screen::Slides; }));
        // The replay goes through the reset, which removes the stored flag before the slides
        // appear.
        QVERIFY(!m_preferences->containsKey(kCompleted));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        QVERIFY(clickButton(QStringLiteral("Continue")));
        QVERIFY(clickButton(QStringLiteral("Get Started")));
        QVERIFY(waitUntil([&] { return gate->screen() == OnboardingGateState::Screen::Notes; }));
        // The old page may outlive the change of screen for a moment, so its end is waited for.
        QVERIFY(waitUntil([&] { return firstPage.isNull(); }));
        // Asks the gate item again, because the first page and its state are gone.
        auto *fresh = qobject_cast<QQuickItem *>(gateItem->property("currentScreen").value<QObject *>());
        auto *freshState = fresh->property("pageState").value<NotesPageState *>();
        QVERIFY(waitUntil([&] { return freshState->loaded(); }));
        // The old page was showing a stack, so being on the timeline means that no state was
        // carried over.
        QVERIFY(freshState->isTimeline());
        QCOMPARE(host->property("depth").toInt(), 1); // no slides left on top
        // The check ran again after the replay, but found a note and a stack and added nothing.
        QCOMPARE(notes().size(), 1); // the welcome note only once
    }

private:
    std::unique_ptr<AppFixture> m_app;
    MemoryPreferences *m_preferences = nullptr;
    AppDatabase *m_db = nullptr;
    // Declared last and so destroyed first, before the store that its QML refers to.
    QmlScreen m_screen;
};

// Needs a GUI application, because the later tests open a Qt Quick window and send it mouse and
// key events.
QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
