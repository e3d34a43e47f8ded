// SPDX-License-Identifier: GPL-3.0-or-later
// Search: the letter-case-blind LIKE, the service over a real store, and the
// search page driven with the keyboard and the mouse on top of the notes page,
// in the application's frame.
#include "chrome/navigator.h"
#include "data/local/app_database.h"
#include "features/notes/notes_page_state.h"
#include "data/local/folded_text.h"
#include "features/notes/search/search_page_state.h"
#include "features/notes/search/search_service.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/onboarding/onboarding_controller.h"
#include "platform/preferences.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/app_fixture.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace quillery;
using namespace quillery::test;

namespace {

using Hit = std::pair<SearchResultType, qint64>;

// Reduces results to type and id in the order they came, so comparing two lists checks the order
// as well as which entries were found.
QList<Hit> hitsOf(const QList<SearchResult> &results)
{
    QList<Hit> hits;
    for (const SearchResult &result : results)
        hits.append({result.type, result.id});
    return hits;
}

QList<Hit> hitsOf(const QList<SearchHit> &found)
{
    QList<Hit> hits;
    for (const SearchHit &hit : found)
        hits.append({hit.type, hit.id});
    return hits;
}

// Short names keep the tables of expected hits readable: {R, 13} is the reply with id 13, {S, 2}
// the stack with id 2.
constexpr auto S = SearchResultType::stack;
constexpr auto N = SearchResultType::note;
constexpr auto R = SearchResultType::reply;

// Stacks and notes with their own times, written past the store's checks
// (a note in a stack that is gone, a reply to a note that is gone).
void fillStore(const QString &folder)
{
    // Opens the same file the store uses, through a second connection. The tables must exist by
    // then, so init() awaits a read from the store before calling this.
    RawDatabase raw(QDir(folder).filePath(QStringLiteral("quillery.sqlite")));
    // The ids and times are the ground for the expected lists further down. Newest first, the
    // entries with "garden" are 13 (1400), 12 (1300), 11 (1200), 10 (1100), stack 1 (1000) and
    // stack 2 (900). Adding a row that contains one of the queried words changes those lists.
    // Stack 99 and note 999 are missing on purpose.
    raw.exec(QStringLiteral(
        "INSERT INTO stacks (id, name, created_at) VALUES (1, 'Garden', 1000), (2, ' Kitchen garden ', 900), "
        "(3, 'Recipes', 950);"
        "INSERT INTO notes (id, content, created_at, stack_id, reply_to_id) VALUES "
        "(10, 'garden plan for spring', 1100, 1, NULL),"
        "(11, 'Old garden', 1200, 99, NULL),"
        "(12, 'a reply in the garden', 1300, NULL, 10),"
        "(13, 'orphan garden reply', 1400, NULL, 999),"
        "(14, 'nothing here', 1050, NULL, NULL),"
        "(20, 'École d''été', 2000, NULL, NULL),"
        "(21, 'ÄRGER im Büro', 2001, NULL, NULL),"
        "(22, 'ΟΔΟΣ', 2002, NULL, NULL),"
        "(23, 'straße', 2003, NULL, NULL),"
        "(24, 'İstanbul', 2004, NULL, NULL),"
        "(25, '100% sure_thing', 2005, NULL, NULL);"));
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private:
    QQuickWindow *window() const { return m_screen.window(); }
    QQuickItem *gate() const
    {
        return qobject_cast<QQuickItem *>(m_screen.root()->property("gate").value<QObject *>());
    }
    QQuickItem *notesPage() const
    {
        return gate() ? qobject_cast<QQuickItem *>(gate()->property("currentScreen").value<QObject *>()) : nullptr;
    }
    NotesPageState *notesState() const
    {
        QQuickItem *page = notesPage();
        return page ? page->property("pageState").value<NotesPageState *>() : nullptr;
    }
    QQuickItem *currentPage() const
    {
        return qobject_cast<QQuickItem *>(m_screen.root()->property("currentItem").value<QObject *>());
    }
    SearchPageState *searchState() const
    {
        QQuickItem *page = currentPage();
        return page ? page->property("searchState").value<SearchPageState *>() : nullptr;
    }
    QQuickItem *searchField() const
    {
        return qobject_cast<QQuickItem *>(currentPage()->property("queryField").value<QObject *>());
    }
    bool searchPageShown() const { return searchState() != nullptr && !m_screen.root()->property("busy").toBool(); }
    bool settled() const
    {
        return searchState() && !searchState()->isSearching() && !m_screen.root()->property("busy").toBool();
    }
    // Opens the search page with Command+K and waits for its field to take the keyboard.
    bool openSearch()
    {
        QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
        return waitUntil([&] { return searchPageShown() && searchField()->hasActiveFocus(); });
    }
    bool search(const QString &text)
    {
        searchField()->setProperty("text", text);
        return waitUntil([&] { return settled(); });
    }
    QList<Hit> shownHits() const { return hitsOf(searchState()->results()->hits()); }
    // The result row drawn for this entry, as a screen reader names it.
    QQuickItem *rowNamed(const QString &name) const
    {
        const auto rows = itemsNamed(currentPage(), name);
        return rows.size() == 1 ? rows.first() : nullptr;
    }
    // The thread page on top, once it has loaded; null while another page is.
    ThreadViewState *openThread() const
    {
        QQuickItem *page = currentPage();
        auto *thread = page ? page->property("threadState").value<ThreadViewState *>() : nullptr;
        return thread && !thread->isLoading() ? thread : nullptr;
    }

    // The application's frame, past its slides, on the notes page.
    bool showPage()
    {
        m_preferences->values.insert(QStringLiteral("experience.onboarding.completed"), true);
        m_controller = std::make_unique<OnboardingController>(*m_preferences, m_app->services().toasts());
        m_screen.give(&m_app->services());
        if (!m_screen.show(QUrl(QStringLiteral("qrc:/host.qml")),
                {{"database", QVariant::fromValue(m_db)}, {"controller", QVariant::fromValue(m_controller.get())}},
                QSize(900, 640), kAppFrameQml)) {
            qWarning() << m_screen.error();
            return false;
        }
        return waitUntil([&] { return notesState() && notesState()->loaded(); });
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_preferences = m_app->preferences.get();
        m_db = &m_app->store();
        await(m_db->hasAnyNotes()); // the schema exists
        fillStore(m_app->home());
    }

    void cleanup()
    {
        m_screen.reset();
        m_controller.reset();
        m_db = nullptr;
        m_preferences = nullptr;
        m_app.reset();
    }

    void patternsIgnoreLetterCaseForEveryLetter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("A to Z") << "%GARDEN%"
                                << "my garden" << true;
        QTest::newRow("É finds é") << "%École%"
                                   << "une école" << true;
        QTest::newRow("é finds É") << "%école%"
                                   << "ÉCOLE" << true;
        QTest::newRow("Ä finds ä") << "%Ärger%"
                                   << "ärger" << true;
        QTest::newRow("ä finds Ä") << "%ärger%"
                                   << "ÄRGER" << true;
        QTest::newRow("Σ, σ and ς are one") << "%οδοσ%"
                                            << "ΟΔΟΣ" << true;
        QTest::newRow("final ς finds Σ") << "%ΟΔΟΣ%"
                                         << "οδος" << true;
        QTest::newRow("ß folds to ss") << "%STRASSE%"
                                       << "Straße" << true;
        QTest::newRow("ss finds ß") << "%straße%"
                                    << "STRASSE" << true;
        QTest::newRow("capital ẞ") << "%ẞ%"
                                   << "ss" << true;
        QTest::newRow("İ folds to i and a dot") << "%İstanbul%" << QStringLiteral("i\u0307stanbul") << true;
        QTest::newRow("İ is not a plain I") << "%İstanbul%"
                                            << "Istanbul" << false;
        QTest::newRow("accents still count") << "%ecole%"
                                             << "école" << false;
        QTest::newRow("% is any run") << "%gar%plan%"
                                      << "garden plan" << true;
        QTest::newRow("% keeps the order") << "%plan%gar%"
                                           << "garden plan" << false;
        QTest::newRow("_ is one character") << "%g_rden%"
                                            << "GÄRDEN" << true;
        QTest::newRow("_ is not none") << "%gar_den%"
                                       << "garden" << false;
        QTest::newRow("spaces count") << "%garden %"
                                      << "my garden" << false;
        QTest::newRow("anchored both ends") << "gar_en"
                                            << "Garden" << true;
        QTest::newRow("anchored start") << "den%"
                                        << "garden" << false;
        QTest::newRow("anchored end") << "%gar"
                                      << "garden" << false;
        QTest::newRow("ends do not overlap") << "ab%ba"
                                             << "aba" << false;
        QTest::newRow("only %") << "%"
                                << "" << true;
        QTest::newRow("_ needs a character") << "%_%"
                                             << "" << false;
        QTest::newRow("astral letters fold") << QStringLiteral("%\U00010400%") << QStringLiteral("\U00010428") << true;
        QTest::newRow("an emoji is one character") << "%a_b%" << QStringLiteral("a\U0001F600b") << true;
    }

    void patternsIgnoreLetterCaseForEveryLetter()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(FoldedLikePattern(pattern).matches(text), matches);
        // The same of the text folded beforehand, as the search index keeps it.
        QCOMPARE(FoldedLikePattern(pattern).matchesFolded(caseFoldedUtf8(text.toStdString())), matches);
    }

    void brokenUtf8IsReadWithoutHarm()
    {
        // A byte no UTF-8 sequence starts with, and a sequence cut short.
        const FoldedLikePattern pattern(std::string_view("%ab%"));
        QVERIFY(pattern.matches(std::string_view("x\xff"
                                                 "ab")));
        QVERIFY(pattern.matches(std::string_view("\xe2\x82"
                                                 "AB")));
        QVERIFY(!pattern.matches(std::string_view("a\xc3"
                                                  "b")));
        QCOMPARE(caseFolded(QStringLiteral("ÉCOLE Straße")), QStringLiteral("école strasse"));
    }

    void aStopFlagInterruptsTheScan()
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QCOMPARE(sqlite3_create_function_v2(
                     db, kFoldedLikeFunction, 3, SQLITE_UTF8, nullptr, &foldedLikeFunction, nullptr, nullptr, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('Äpfel'), ('pear'), (NULL);", nullptr,
                     nullptr, nullptr),
            SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT x FROM t WHERE quillery_like('%äp%', x, ?1);", -1, &statement, nullptr),
            SQLITE_OK);
        std::atomic<bool> stop = false;
        sqlite3_bind_pointer(statement, 1, &stop, kStopFlagType, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))),
            QStringLiteral("Äpfel"));
        stop = true;
        QCOMPARE(sqlite3_step(statement) & 0xff, SQLITE_INTERRUPT);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    void snippetsAreTrimmedAndCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("snippet");
        // Sixty is the limit, counted in UTF-16 units after trimming; the three dots come on top
        // of it.
        const QString sixty = QString(60, QLatin1Char('a'));
        QTest::newRow("60 units whole") << sixty << sixty;
        QTest::newRow("61 units cut") << sixty + QLatin1Char('b') << sixty + QStringLiteral("...");
        QTest::newRow("trimmed first") << QStringLiteral("  \n") + sixty + QStringLiteral(" \t") << sixty;
        // The emoji fills units 60 and 61, so a cut after 60 would leave half of a surrogate pair.
        // The snippet stops at 59 letters instead.
        QTest::newRow("never half an emoji") << QString(59, QLatin1Char('a')) + QStringLiteral("\U0001F600b")
                                             << QString(59, QLatin1Char('a')) + QStringLiteral("...");
        QTest::newRow("empty") << QString() << QString();
    }

    void snippetsAreTrimmedAndCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, snippet);
        QCOMPARE(SearchResult::snippet(text), snippet);
    }

    void theServiceFindsEveryKindNewestFirst_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<Hit>>("hits");
        // Stacks, notes and replies are merged into one list by time, not grouped by kind. The
        // stacks come last here because they are the oldest entries, and stack 1 (1000) precedes
        // stack 2 (900).
        const QList<Hit> garden = {{R, 13}, {R, 12}, {N, 11}, {N, 10}, {S, 1}, {S, 2}};
        QTest::newRow("three kinds together") << "garden" << garden;
        QTest::newRow("letter case") << "GaRdEn" << garden;
        QTest::newRow("blank") << "   " << QList<Hit>();
        QTest::newRow("empty") << "" << QList<Hit>();
        // The query is not trimmed. Entries 12, 11 and stack 1 end in "garden" with nothing after
        // it, so they drop out; stack 2 stays thanks to the space at the end of its stored name.
        QTest::newRow("a space at the end counts") << "garden " << QList<Hit>{{R, 13}, {N, 10}, {S, 2}};
        // The mirror case: note 10 and stack 1 begin with the word and drop out, while stack 2 has
        // a space before "garden".
        QTest::newRow("a space at the start counts") << " garden" << QList<Hit>{{R, 13}, {R, 12}, {N, 11}, {S, 2}};
        QTest::newRow("nothing") << "orchard" << QList<Hit>();
        // Wildcards in the query keep their LIKE meaning and are not escaped. The next two rows
        // rest on this as well.
        QTest::newRow("% is any run") << "gar%spring" << QList<Hit>{{N, 10}};
        QTest::newRow("_ is any one") << "g_rden p" << QList<Hit>{{N, 10}};
        // The typed % stands for any run, an empty one included, so the query finds every text
        // with "100" in it. Here that is note 25 alone.
        QTest::newRow("a typed % also matches itself") << "100%" << QList<Hit>{{N, 25}};
        QTest::newRow("É finds é") << "ÉCOLE" << QList<Hit>{{N, 20}};
        QTest::newRow("é finds É") << "école" << QList<Hit>{{N, 20}};
        QTest::newRow("Ä finds ä") << "Ärger" << QList<Hit>{{N, 21}};
        QTest::newRow("ü finds Ü") << "BÜRO" << QList<Hit>{{N, 21}};
        QTest::newRow("Σ and ς") << "οδος" << QList<Hit>{{N, 22}};
        QTest::newRow("ß and ss") << "STRASSE" << QList<Hit>{{N, 23}};
        QTest::newRow("İ") << "İSTANBUL" << QList<Hit>{{N, 24}};
    }

    void theServiceFindsEveryKindNewestFirst()
    {
        QFETCH(QString, query);
        QFETCH(QList<Hit>, hits);
        SearchService service(m_db);
        QCOMPARE(hitsOf(await(service.search(query))), hits);
    }

    void hitsCarryTheirTitlesAndContext()
    {
        await(m_db->addNote(QStringLiteral("  ") + QString(70, QLatin1Char('p')) + QStringLiteral(" parent")));
        const qint64 parent = await(m_db->readWindow(NoteScope::timeline(), ListWindow::start(1))).first().note.id;
        AppDatabase::NoteFields answering;
        answering.replyToId = parent;
        const qint64 reply = await(m_db->addNote(QStringLiteral("zebra reply"), answering));

        SearchService service(m_db);
        const QList<SearchResult> garden = await(service.search(QStringLiteral("garden")));
        QCOMPARE(garden.size(), 6);
        // A reply names the note it answers; one whose note is gone keeps its id.
        QCOMPARE(garden[0].subtitle, std::nullopt);
        QCOMPARE(garden[0].parentNoteId, std::optional<qint64>(999));
        QCOMPARE(garden[1].subtitle, std::optional<QString>(QStringLiteral("Reply to: garden plan for spring")));
        QCOMPARE(garden[1].parentNoteId, std::optional<qint64>(10));
        QCOMPARE(garden[1].title, QStringLiteral("a reply in the garden"));
        // A note in a stack that is gone has no context; one in a stack names it.
        QCOMPARE(garden[2].subtitle, std::nullopt);
        QCOMPARE(garden[3].subtitle, std::optional<QString>(QStringLiteral("Garden")));
        QCOMPARE(garden[3].parentNoteId, std::nullopt);
        QCOMPARE(garden[3].createdAtMs, 1100 * 1000);
        // A stack's name is shown as stored.
        QCOMPARE(garden[5].title, QStringLiteral(" Kitchen garden "));
        QCOMPARE(garden[5].subtitle, std::nullopt);

        const QList<SearchResult> zebra = await(service.search(QStringLiteral("zebra")));
        QCOMPARE(zebra.size(), 1);
        QCOMPARE(zebra[0].id, reply);
        QCOMPARE(zebra[0].subtitle,
            std::optional<QString>(
                QStringLiteral("Reply to: ") + QString(60, QLatin1Char('p')) + QStringLiteral("...")));
    }

    void aSearchNobodyWaitsForDoesNotRun()
    {
        // Hold the store's worker so the search waits behind it.
        QSemaphore held;
        auto holding = m_db->read<int>([&held](sqlite::Connection &) {
            held.acquire();
            return 0;
        });
        SearchService service(m_db);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        auto stale = service.search(QStringLiteral("garden"), stop);
        auto current = service.search(QStringLiteral("garden"), std::make_shared<std::atomic<bool>>(false));
        stop->store(true);
        held.release();
        QCOMPARE(await(std::move(stale)), std::nullopt);
        QCOMPARE(await(std::move(current))->size(), 6);
        await(std::move(holding));
    }

    void aFailingStoreReachesTheCaller()
    {
        SearchService service(m_db);
        RawDatabase(m_app->storeFile()).exec(QStringLiteral("ALTER TABLE stacks RENAME TO old_stacks;"));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(service.search(QStringLiteral("garden"))));
    }

    // --- the page ---------------------------------------------------------

    void typingListsHitsAndClearingEmptiesThePage()
    {
        QVERIFY(showPage());
        QVERIFY(openSearch());
        QCOMPARE(searchState()->body(), SearchPageState::Body::Empty);
        QVERIFY(showsText(currentPage(), QStringLiteral("Search your notes")));
        QVERIFY(showsText(currentPage(), QStringLiteral("Find stacks, notes, and replies")));
        QCOMPARE(searchField()->property("placeholderText").toString(),
            QStringLiteral("Search stacks, notes, and replies..."));
        QAbstractItemModelTester tester(searchState()->results());

        typeText(window(), QStringLiteral("garden"));
        QVERIFY(waitUntil([&] { return settled(); }));
        QCOMPARE(shownHits(), (QList<Hit>{{R, 13}, {R, 12}, {N, 11}, {N, 10}, {S, 1}, {S, 2}}));
        QCOMPARE(searchState()->selectedIndex(), 0);
        QCOMPARE(searchState()->body(), SearchPageState::Body::Results);
        // Every row is named for a screen reader: title, kind and context.
        QVERIFY(waitUntil([&] {
            return rowNamed(QStringLiteral("a reply in the garden, Reply, Reply to: garden plan for spring"));
        }));
        QVERIFY(rowNamed(QStringLiteral("garden plan for spring, Note, Garden")));
        QVERIFY(rowNamed(QStringLiteral("Garden, Stack")));
        QCOMPARE(accessibleNodes(window(), QAccessible::ListItem, QStringLiteral("Old garden, Note")).size(), 1);
        QVERIFY(showsText(currentPage(), QStringLiteral("Reply to: garden plan for spring")));

        QQuickItem *clear = itemNamed(window(), QStringLiteral("Clear search"));
        QVERIFY(clear);
        clickItem(clear);
        QVERIFY(waitUntil([&] { return searchField()->property("text").toString().isEmpty(); }));
        QCOMPARE(searchState()->body(), SearchPageState::Body::Empty);
        QCOMPARE(searchState()->selectedIndex(), -1);
        QCOMPARE(searchState()->results()->rowCount(), 0);
        QVERIFY(searchField()->hasActiveFocus());
        QVERIFY(!itemNamed(window(), QStringLiteral("Clear search"))); // nothing left to clear

        // Only spaces: the service finds nothing.
        typeText(window(), QStringLiteral("   "));
        QVERIFY(waitUntil([&] { return settled(); }));
        QCOMPARE(searchState()->body(), SearchPageState::Body::NoResults);
        QVERIFY(showsText(currentPage(), QStringLiteral("No results found")));
        QVERIFY(showsText(currentPage(), QStringLiteral("Try a different search term")));
        // Return with no hits does nothing and keeps the page.
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(searchState()->selectedIndex(), -1);
        QVERIFY(searchPageShown());
    }

    void arrowsWrapAndReturnOpensTheThread()
    {
        QVERIFY(showPage());
        QVERIFY(openSearch());
        QVERIFY(search(QStringLiteral("reply")));
        QCOMPARE(shownHits(), (QList<Hit>{{R, 13}, {R, 12}}));
        QVERIFY(search(QStringLiteral("a")));
        const int count = searchState()->results()->rowCount();
        // Three Downs from row 0 must end on row 3 without wrapping, so at least four rows are
        // needed.
        QVERIFY(count > 3);
        // Up from the first row is the last; Down from the last is the first; held keys repeat.
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(searchState()->selectedIndex(), count - 1);
        QTest::keyClick(window(), Qt::Key_Down);
        QCOMPARE(searchState()->selectedIndex(), 0);
        // Presses with no release between them, as a held key sends: the selection goes 0, 1, 2,
        // 3.
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::KeyAction::Press, window(), Qt::Key_Down, QString(), Qt::NoModifier, -1);
        QCOMPARE(searchState()->selectedIndex(), 3);
        // A move of the caret is a change as well: a new search selects the first row again.
        QTest::keyClick(window(), Qt::Key_Left);
        // The selection stood on row 3, so reaching 0 shows that a new list has arrived. settled()
        // alone would not tell it from the old one.
        QVERIFY(waitUntil([&] { return settled() && searchState()->selectedIndex() == 0; }));

        // The last row is scrolled into sight.
        auto *list = currentPage()->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(list);
        QTest::keyClick(window(), Qt::Key_Up);
        // A list short enough to fit its view has nothing to scroll, hence the second condition.
        QTRY_VERIFY(list->property("atYEnd").toBool() || list->property("contentHeight").toReal() <= list->height());

        QVERIFY(search(QStringLiteral("plan for")));
        QCOMPARE(shownHits(), (QList<Hit>{{N, 10}}));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return openThread() != nullptr; }));
        QCOMPARE(openThread()->noteId(), 10);
    }

    void eachKindOfHitOpensItsPlace_data()
    {
        // Zero means "does not apply": a row names either the thread or the stack that should
        // open. Each query is chosen to match a single entry, so there is no doubt which row gets
        // clicked.
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("threadOf");
        QTest::addColumn<qint64>("stack");
        QTest::newRow("a note opens its thread") << "old garden" << qint64(11) << qint64(0);
        // The hit is reply 12, but the thread that opens is that of note 10, its parent.
        QTest::newRow("a reply opens the thread it answers") << "in the garden" << qint64(10) << qint64(0);
        QTest::newRow("a stack is switched to") << "recipes" << qint64(0) << qint64(3);
    }

    void eachKindOfHitOpensItsPlace()
    {
        QFETCH(QString, query);
        QFETCH(qint64, threadOf);
        QFETCH(qint64, stack);
        QVERIFY(showPage());
        QVERIFY(openSearch());
        QVERIFY(search(query));
        QCOMPARE(searchState()->results()->rowCount(), 1);
        // A click picks the row.
        const QString name = searchState()->results()->index(0).data(SearchResultModel::AccessibleNameRole).toString();
        QQuickItem *row = nullptr;
        QVERIFY(waitUntil([&] { return (row = rowNamed(name)) != nullptr; }));
        clickItem(row);
        if (threadOf) {
            QVERIFY(waitUntil([&] { return openThread() != nullptr; }));
            QCOMPARE(openThread()->noteId(), threadOf);
        } else {
            QVERIFY(waitUntil([&] { return currentPage() == gate() && !notesState()->isBusy(); }));
            QCOMPARE(notesState()->feed()->currentStackId(), std::optional<qint64>(stack));
            // Command+K opens search over a stack as well.
            QVERIFY(openSearch());
        }
    }

    void hoverSelectsAndReturnPicksTheHoveredRow()
    {
        QVERIFY(showPage());
        QVERIFY(openSearch());
        QVERIFY(search(QStringLiteral("garden")));
        QQuickItem *row = nullptr;
        QVERIFY(waitUntil([&] { return (row = rowNamed(QStringLiteral("Old garden, Note"))) != nullptr; }));
        // Parks the pointer away from the rows first, so the next move really enters the row.
        QTest::mouseMove(window(), QPoint(5, 5));
        QTest::mouseMove(window(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        // Rows count from 0: replies 13 and 12 come first, so "Old garden" is row 2.
        QVERIFY(waitUntil([&] { return searchState()->selectedIndex() == 2; }));
        // The selected row is drawn highlighted.
        QVERIFY(row->property("color").value<QColor>().alpha() > 0);

        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return openThread() != nullptr; }));
        QCOMPARE(openThread()->noteId(), 11);
    }

    void rowsMovingUnderAPointerAtRestKeepTheKeyboardsChoice()
    {
        // Thirty rows are more than the window can show, so going to the last one has to scroll.
        // Newest first, "lantern 29" is row 0 and "lantern 27" row 2.
        for (int i = 0; i < 30; ++i)
            await(m_db->addNote(QStringLiteral("lantern %1").arg(i)));
        QVERIFY(showPage());
        QVERIFY(openSearch());
        QVERIFY(search(QStringLiteral("lantern")));
        QQuickItem *row = nullptr;
        QVERIFY(waitUntil([&] { return (row = rowNamed(QStringLiteral("lantern 27, Note"))) != nullptr; }));
        // A fixed point in the window, taken before any scrolling. Later it lies over a different
        // row.
        const QPoint resting = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mouseMove(window(), QPoint(5, 5));
        QTest::mouseMove(window(), resting);
        QVERIFY(waitUntil([&] { return searchState()->selectedIndex() == 2; }));
        // Up wraps to the last row, and the list scrolls it into sight: other
        // rows pass under the pointer, which has not moved.
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Up);
        // From row 2 the three Ups go to 1, 0 and then round to 29.
        QCOMPARE(searchState()->selectedIndex(), 29);
        auto *list = currentPage()->findChild<QQuickItem *>(QStringLiteral("searchResults"));
        QVERIFY(waitUntil([&] { return list->property("atYEnd").toBool(); }));
        // Qt Quick may work out hover again when a frame is drawn after items have moved. Three
        // frames give such a late hover the chance to change the selection before it is checked.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        for (int i = 0; i < 3; ++i) {
            window()->contentItem()->update();
            QVERIFY(frames.wait());
        }
        QCOMPARE(searchState()->selectedIndex(), 29);
        // A move of the pointer selects the row now under it.
        QTest::mouseMove(window(), resting + QPoint(4, 0));
        // Which row lies under the pointer depends on how far the list scrolled, so the test asks
        // only that the selection has left row 29.
        QVERIFY(waitUntil([&] { return searchState()->selectedIndex() != 29; }));
    }

    void theListEndsAsTheNewestSearchSays()
    {
        QVERIFY(showPage());
        QVERIFY(openSearch());
        // Hold the store so that every search typed meanwhile waits.
        QSemaphore held;
        auto holding = m_db->read<int>([&held](sqlite::Connection &) {
            held.acquire();
            return 0;
        });
        // A reset marks a new list given to the page, so counting resets tells how many searches
        // got through.
        QSignalSpy resets(searchState()->results(), &QAbstractItemModel::modelReset);
        typeText(window(), QStringLiteral("gar"));
        // The state must count as searching from the moment of typing, while the store is still
        // held. settled() depends on that.
        QVERIFY(searchState()->isSearching());
        typeText(window(), QStringLiteral("den "));
        held.release();
        QVERIFY(waitUntil([&] { return settled(); }));
        // The list for "garden " with its space at the end. A list for "gar" would hold six
        // entries, so an older search that won would show.
        QCOMPARE(shownHits(), (QList<Hit>{{R, 13}, {N, 10}, {S, 2}}));
        // One list reached the page: every older search was dropped.
        QCOMPARE(resets.size(), 1);
        await(std::move(holding));
        // And nothing late arrives: the store answers in order.
        await(m_db->hasAnyNotes());
        QCOMPARE(resets.size(), 1);
    }

    void escapeReturnsToTheNotesPageUnchanged()
    {
        QVERIFY(showPage());
        QSignalSpy asked(notesState(), &NotesPageState::searchRequested);
        clickItem(itemNamed(window(), QStringLiteral("Search (⌘K)")));
        QVERIFY(waitUntil([&] { return searchPageShown() && searchField()->hasActiveFocus(); }));
        QCOMPARE(asked.size(), 1);
        QVERIFY(search(QStringLiteral("garden")));
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(waitUntil([&] { return currentPage() == gate() && !notesState()->isBusy(); }));
        QVERIFY(notesState()->isTimeline());
        QCOMPARE(m_screen.root()->property("depth").toInt(), 1);
        // The cursor is back in the composer, as before.
        QVERIFY(waitUntil([&] {
            return window()->activeFocusItem()
                && window()->activeFocusItem()->objectName() == QStringLiteral("composerField");
        }));

        // The back button closes it too; the next visit starts empty.
        QVERIFY(openSearch());
        QCOMPARE(searchField()->property("text").toString(), QString());
        clickItem(itemNamed(window(), QStringLiteral("Back")));
        QVERIFY(waitUntil([&] { return currentPage() == gate() && !notesState()->isBusy(); }));
    }

private:
    std::unique_ptr<AppFixture> m_app;
    MemoryPreferences *m_preferences = nullptr;
    AppDatabase *m_db = nullptr;
    std::unique_ptr<OnboardingController> m_controller;
    QmlScreen m_screen;
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// below it.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
