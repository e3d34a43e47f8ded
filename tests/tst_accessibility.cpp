// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader meets, read through Qt's accessibility interface as an
// assistive tool reads it: the slides' closing caption, the empty states, one
// list item per bubble, and nothing of a page that another page covers.
#include "data/local/app_database.h"
#include "features/notes/notes_page_state.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/onboarding/onboarding_controller.h"
#include "platform/preferences.h"
#include "platform/service_registry.h"
#include "tests/support/counting_haptics.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/notes_services.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAccessible>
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
    QQuickItem *currentPage() const { return qobject_cast<QQuickItem *>(m_screen.root()->property("currentItem").value<QObject *>()); }
    bool reachable(QAccessible::Role role, const QString &name) { return !accessibleNodes(window(), role, name).isEmpty(); }
    bool clickButton(const QString &label) { return clickNamed(window(), label); }
    bool show()
    {
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")),
                           {{"database", QVariant::fromValue(m_db.get())}, {"controller", QVariant::fromValue(m_controller.get())}},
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

    // Visible texts (shown, opaque, on screen) that no reachable node names,
    // describes, or holds as its value.
    QStringList unheardTexts()
    {
        QStringList heard;
        for (const AccessibleNode &node : accessibleTree(window()))
            heard << node.name << node.description;
        QStringList unheard;
        const QRectF screen(QPointF(0, 0), window()->size());
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            if (!item->isVisible() || item->opacity() <= 0)
                return;
            const QString text = item->property("text").toString();
            const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
            const QRectF box(item->mapToScene(QPointF(0, 0)), item->size());
            if (isText && !text.trimmed().isEmpty() && box.intersects(screen) && !item->inherits("QQuickTextInput")) {
                const bool named = std::any_of(heard.cbegin(), heard.cend(), [&](const QString &h) { return h.contains(text); });
                if (!named)
                    unheard.append(text);
            }
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        visit(window()->contentItem());
        return unheard;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::setActive(true);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_haptics = provideNotesServices(m_dir->path());
        m_preferences = std::make_shared<MemoryPreferences>();
        ServiceRegistry::instance().provide<Preferences>(m_preferences);
        m_db = openStoreIn(m_dir->path());
    }

    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
        m_db.reset();
    }

    void theClosingCaptionIsHeardWhenItAppears()
    {
        m_controller = await(OnboardingController::load());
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
        m_controller = await(OnboardingController::load());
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
            fence = accessibleNodes(window(), QAccessible::ListItem, QStringLiteral("paint the fence")).first().description;
            return fence.endsWith(QStringLiteral(", 1 reply"));
        }));
        QVERIFY2(fence.contains(QStringLiteral(", Home,")) && fence.contains(QRegularExpression(QStringLiteral("^\\d+:\\d\\d"))),
                 qPrintable(fence));
        int mentions = 0;
        for (const AccessibleNode &node : accessibleTree(window()))
            mentions += node.name == QStringLiteral("paint the fence") ? 1 : 0;
        QCOMPARE(mentions, 1);
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));

        // An empty stack says so in words a screen reader reaches.
        notesState()->switchToStack(empty);
        QVERIFY(waitUntil([&] { return reachable(QAccessible::StaticText, QStringLiteral("No notes in this stack")); }));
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
        QVERIFY(waitUntil([&] { return reachable(QAccessible::ListItem, QStringLiteral("paint the fence, Note, Home")); }));
        QVERIFY(reachable(QAccessible::ListItem, QStringLiteral("buy paint, Note")));
        QVERIFY(reachable(QAccessible::Button, QStringLiteral("Clear search")));
        QVERIFY(accessibleNodes(window(), QAccessible::ListItem, QStringLiteral("buy paint, Note"))
                    .first()
                    .description.contains(QRegularExpression(QStringLiteral("^\\d+:\\d\\d"))));
        QVERIFY2(unheardTexts().isEmpty(), qPrintable(unheardTexts().join(QStringLiteral(" | "))));
        QVERIFY(!reachable(QAccessible::ListItem, QStringLiteral("buy paint")));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<CountingHaptics> m_haptics;
    std::shared_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<OnboardingController> m_controller;
    QmlScreen m_screen;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
