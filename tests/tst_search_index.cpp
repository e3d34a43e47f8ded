// SPDX-License-Identifier: GPL-3.0-or-later
// The search index beside the notes file: the same hits as a scan of the
// notes, kept right by the file's change log when another program writes,
// built again when it cannot follow the file, and the first hits of a search
// the same as the first of its whole list.
#include "data/local/app_database.h"
#include "data/local/folded_text.h"
#include "data/local/note_search.h"
#include "data/local/search_index.h"
#include "features/notes/search/search_page_state.h"
#include "features/notes/search/search_service.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Texts with every kind of letter the folding has to get right, and the
// characters LIKE gives a meaning.
const QStringList kTexts = {
    QStringLiteral("École d'été à Genève"),
    QStringLiteral("ÄRGER im Büro, ärgerlich"),
    QStringLiteral("ΟΔΟΣ and οδος and Σίσυφος"),
    QStringLiteral("Die Straße, STRASSE, strasse"),
    QStringLiteral("İstanbul and istanbul"),
    QStringLiteral("100% sure_thing, 50%% off"),
    QStringLiteral("emoji \U0001F600 party \U0001F389 time"),
    QStringLiteral("Fußgängerübergänge"),
    QStringLiteral("  leading spaces and trailing  "),
    QStringLiteral("the quick brown fox jumps over the lazy dog"),
    QStringLiteral("THE QUICK BROWN FOX"),
    QStringLiteral("a \"quoted\" phrase AND NOT an operator"),
    QStringLiteral("ǅemal and ǆ and Ǆ"),
};

const QStringList kQueries = {
    QStringLiteral("école"),
    QStringLiteral("ÉCOLE"),
    QStringLiteral("ärger"),
    QStringLiteral("büro"),
    QStringLiteral("οδος"),
    QStringLiteral("ΣΊΣΥΦΟΣ"),
    QStringLiteral("straße"),
    QStringLiteral("STRASSE"),
    QStringLiteral("ss"),
    QStringLiteral("İstanbul"),
    QStringLiteral("ISTANBUL"),
    QStringLiteral("100%"),
    QStringLiteral("sure_thing"),
    QStringLiteral("%%"),
    QStringLiteral("_"),
    QStringLiteral("\U0001F600"),
    QStringLiteral("\U0001F600 party"),
    QStringLiteral("50%"),
    QStringLiteral("é"),
    QStringLiteral("ß"),
    QStringLiteral("x_"),
    QStringLiteral("fussgänger"),
    QStringLiteral("  leading"),
    QStringLiteral("trailing  "),
    QStringLiteral("quick%fox"),
    QStringLiteral("the"),
    QStringLiteral("q_ick"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("AND NOT"),
    QStringLiteral("dže"),
    QStringLiteral("nothing at all"),
    QStringLiteral("e"),
    QStringLiteral("fox jumps over the lazy dog and more"),
    QStringLiteral("the quick brown fox"),
    QStringLiteral("QUICK BROWN FOX JUMPS OVER THE LAZY"),
    QStringLiteral("the%quick%brown%fox%jumps%lazy"),
    QStringLiteral("same second"),
    QStringLiteral("the fox"),
    QStringLiteral("fox_"),
};

qint64 count(const QString &file, const QString &sql)
{
    return RawDatabase(file).scalar(sql).toLongLong();
}

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    QString m_index;
    int m_round = 0;

    std::unique_ptr<AppDatabase> open(bool withIndex)
    {
        const QString file = m_file;
        auto db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        await(db->hasAnyNotes());
        if (withIndex) {
            db->useSearchIndex(m_index);
            await(db->awaitSearchIndex());
        }
        return db;
    }
    // How the store found the notes for a query: through the index or by a scan.
    note_search::Way wayOf(AppDatabase &db, const QString &query)
    {
        return await(db.read<note_search::Way>([query](sqlite::Connection &connection) {
            return note_search::find(connection, QLatin1Char('%') + query + QLatin1Char('%'), nullptr,
                [](const note_search::Hit &) { return true; });
        }));
    }
    QList<SearchResult> search(AppDatabase &db, const QString &query)
    {
        SearchService service(&db);
        return await(service.search(query));
    }
    QStringList titles(AppDatabase &db, const QString &query)
    {
        QStringList shown;
        for (const SearchResult &result : search(db, query))
            shown.append(result.title);
        return shown;
    }
    void fill(AppDatabase &db)
    {
        const qint64 stack = await(db.createStack(QStringLiteral("Straße der Ärger")));
        for (int round = 0; round < 3; ++round) {
            for (const QString &text : kTexts) {
                AppDatabase::NoteFields fields;
                if (round == 1)
                    fields.stackId = stack;
                await(db.addNote(text, fields));
            }
        }
        // Replies, and notes of one second (a written order to keep).
        const qint64 root = await(db.addNote(QStringLiteral("root of a thread about the fox")));
        AppDatabase::NoteFields reply;
        reply.replyToId = root;
        await(db.addNote(QStringLiteral("a reply: the Fox said ÉCOLE"), reply));
        RawDatabase(db.filePath())
            .exec(QStringLiteral("INSERT INTO notes (content, created_at) SELECT 'same second ' || value || ' the', "
                                 "1700000000 FROM json_each('[1,2,3,4,5,6,7,8]');"
                                 // A reply of that second, listed after its notes.
                                 "INSERT INTO notes (content, created_at, reply_to_id) VALUES ('same second reply the',"
                                 " 1700000000, (SELECT min(id) FROM notes WHERE created_at = 1700000000));"
                                 // Notes the index cannot key by their id and second alone: an id
                                 // past 2^24 whose low bits are another note's of the same second,
                                 // the ids after it, and seconds thousands of years away.
                                 "INSERT INTO notes (id, content, created_at) VALUES ((SELECT max(id) FROM notes"
                                 " WHERE reply_to_id IS NULL) + 16777216, 'same second, far id, the fox', 1700000000);"
                                 "INSERT INTO notes (content, created_at) VALUES ('far future: the fox', 300000000000),"
                                 " ('far past: the fox', -300000000000), ('after the far id: the quick brown fox',"
                                 " 1700000000);"));
    }

private Q_SLOTS:
    void init()
    {
        ++m_round;
        m_file = m_dir.filePath(QStringLiteral("notes-%1.sqlite").arg(m_round));
        m_index = m_dir.filePath(QStringLiteral("index-%1.sqlite").arg(m_round));
    }

    void theIndexFindsWhatAScanFinds()
    {
        {
            auto writer = open(false);
            fill(*writer);
        }
        auto scanned = open(false);
        auto indexed = open(true);
        QVERIFY(QFile::exists(m_index));
        for (const QString &query : kQueries) {
            const QList<SearchResult> expected = search(*scanned, query);
            QCOMPARE(wayOf(*scanned, query), note_search::Way::Scan);
            // Every query goes through the index: one with three characters
            // in a row by its trigrams, any other by its folded texts.
            QCOMPARE(wayOf(*indexed, query), note_search::Way::Index);
            const QList<SearchResult> found = search(*indexed, query);
            if (found != expected) {
                qWarning() << "query" << query << "index" << found.size() << "scan" << expected.size();
                QFAIL("The index and the scan disagree");
            }
        }
        QVERIFY(search(*indexed, QStringLiteral("école")).size() >= 3);
    }

    // While the index is first built, the search page says so, and what a
    // search finds meanwhile is complete.
    void thePageSaysWhileTheIndexIsBuilt()
    {
        {
            auto writer = open(false);
            fill(*writer);
            RawDatabase(m_file).exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                "INSERT INTO notes (content, created_at) SELECT 'filler ' || i, 1600000000 + i FROM n;"));
        }
        auto scanned = open(false);
        const QList<SearchResult> expected = search(*scanned, QStringLiteral("fox"));
        auto db = open(false);
        SearchPageState page;
        page.setDatabase(db.get());
        QVERIFY(!page.indexBuilding());
        QSignalSpy told(&page, &SearchPageState::indexBuildingChanged);
        db->useSearchIndex(m_index);
        QVERIFY(page.indexBuilding());
        QCOMPARE(search(*db, QStringLiteral("fox")), expected);
        await(db->awaitSearchIndex());
        QVERIFY(!page.indexBuilding());
        QVERIFY(told.size() >= 2);
        QCOMPARE(wayOf(*db, QStringLiteral("fox")), note_search::Way::Index);
    }

    // A build of many notes keeps one transaction over many slices: writes
    // made meanwhile, and a quit part way (which loses what was not
    // committed), still leave an index that finds what a scan finds.
    void aLongBuildTakesWritesAndAQuitPartWay()
    {
        {
            auto writer = open(false);
            fill(*writer);
            RawDatabase(m_file).exec(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
                               "INSERT INTO notes (content, created_at) SELECT 'filler ' || i || ' of the pile', "
                               "1600000000 + i FROM n;"));
        }
        {
            auto db = open(false);
            db->useSearchIndex(m_index);
            // Writes while it builds: an edit of a note it has passed, and new ones.
            await(db->updateNote(1, QStringLiteral("an edited okapi"), {}));
            await(db->addNote(QStringLiteral("a new okapi")));
            QVERIFY(db->isBuildingSearchIndex());
        } // quit part way
        auto db = open(true);
        auto scanned = open(false);
        for (const QString &query : {QStringLiteral("okapi"), QStringLiteral("filler 119999 "), QStringLiteral("fox"),
                 QStringLiteral("pile")}) {
            QCOMPARE(wayOf(*db, query), note_search::Way::Index);
            QCOMPARE(search(*db, query), search(*scanned, query));
        }
    }

    // Written by another program while the app runs, or between two runs:
    // the log that the triggers keep tells the index what to read again.
    void theIndexKeepsUpWithAnotherProgram()
    {
        auto db = open(true);
        fill(*db);
        await(db->addNote(QStringLiteral("giraffe at the zoo")));
        QCOMPARE(titles(*db, QStringLiteral("giraffe")), QStringList{"giraffe at the zoo"});

        RawDatabase(m_file).exec(
            QStringLiteral("INSERT INTO notes (content, created_at) VALUES ('Zebra crossing', 1800000000);"
                           "UPDATE notes SET content = 'a quokka smiles' WHERE content LIKE 'root of a thread%';"
                           "DELETE FROM notes WHERE content = 'giraffe at the zoo';"));
        QCOMPARE(titles(*db, QStringLiteral("zebra")), QStringList{"Zebra crossing"});
        QCOMPARE(titles(*db, QStringLiteral("QUOKKA")), QStringList{"a quokka smiles"});
        QCOMPARE(titles(*db, QStringLiteral("giraffe")), QStringList());
        QCOMPARE(wayOf(*db, QStringLiteral("zebra")), note_search::Way::Index);
        db.reset();

        // Between two runs, as the sqlite3 tool would.
        RawDatabase(m_file).exec(QStringLiteral("UPDATE notes SET content = 'Okapi' WHERE content = 'Zebra crossing';"
                                                "INSERT INTO notes (content, created_at) VALUES ('okapi two', 5);"));
        db = open(true);
        QCOMPARE(titles(*db, QStringLiteral("OKAPI")), (QStringList{"Okapi", "okapi two"}));
        QCOMPARE(titles(*db, QStringLiteral("zebra")), QStringList());
        QCOMPARE(wayOf(*db, QStringLiteral("okapi")), note_search::Way::Index);
        const QString index = m_index;
        QCOMPARE(count(index, QStringLiteral("SELECT count(*) FROM docs")),
            count(m_file, QStringLiteral("SELECT count(*) FROM notes")));
    }

    void anIndexThatCannotFollowIsBuiltAgain_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("writes made without the triggers") << "no triggers";
        QTest::newRow("the index of another notes file") << "other file";
        QTest::newRow("an index file that is no database") << "garbage";
        QTest::newRow("an index ahead of its file") << "ahead";
    }

    void anIndexThatCannotFollowIsBuiltAgain()
    {
        QFETCH(QString, what);
        {
            auto db = open(true);
            fill(*db);
        }
        if (what == QLatin1String("no triggers")) {
            RawDatabase(m_file).exec(QStringLiteral(
                "DROP TRIGGER quillery_note_inserted; INSERT INTO notes (content) VALUES ('unlogged wombat');"));
        } else if (what == QLatin1String("other file")) {
            const QString other = m_dir.filePath(QStringLiteral("other-%1.sqlite").arg(m_round));
            {
                const QString file = other;
                AppDatabase elsewhere(AppDatabase::connectionTo([file] { return file; }));
                await(elsewhere.addNote(QStringLiteral("something else")));
                elsewhere.useSearchIndex(m_index);
                await(elsewhere.awaitSearchIndex());
            }
            RawDatabase(m_file).exec(QStringLiteral("INSERT INTO notes (content) VALUES ('wombat in a file');"));
        } else if (what == QLatin1String("garbage")) {
            SearchIndex::removeFiles(m_index);
            QFile garbage(m_index);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(8192, 'x'));
            garbage.close();
            RawDatabase(m_file).exec(QStringLiteral("INSERT INTO notes (content) VALUES ('wombat');"));
        } else {
            // The log went back (the file copied back from before): the
            // index has read entries the file never had.
            RawDatabase(m_index).exec(QStringLiteral("UPDATE meta SET value = value + 100 WHERE key = 'watermark';"));
            RawDatabase(m_file).exec(QStringLiteral("INSERT INTO notes (content) VALUES ('wombat');"));
        }
        auto db = open(true);
        QCOMPARE(search(*db, QStringLiteral("wombat")).size(), 1);
        if (what == QLatin1String("garbage")) {
            // Set aside for this run, built again on the next.
            db.reset();
            db = open(true);
        }
        QCOMPARE(search(*db, QStringLiteral("wombat")).size(), 1);
        QCOMPARE(wayOf(*db, QStringLiteral("wombat")), note_search::Way::Index);
        QCOMPARE(count(m_index, QStringLiteral("SELECT count(*) FROM docs")),
            count(m_file, QStringLiteral("SELECT count(*) FROM notes")));
    }

    // The log forgets what the lists and the index have read, not before.
    void theLogIsPrunedOnceEveryoneHasReadIt()
    {
        auto db = open(true);
        QList<PartialNote> rows;
        for (int i = 0; i < 1500; ++i) {
            PartialNote row;
            row.content = QStringLiteral("bulk note %1 about a marmot").arg(i);
            rows.append(row);
        }
        await(db->insertNotes(rows));
        await(db->addNote(QStringLiteral("one more")));
        QVERIFY(count(m_file, QStringLiteral("SELECT count(*) FROM quillery_changes")) < 600);
        QCOMPARE(search(*db, QStringLiteral("marmot")).size(), 1500);
        QCOMPARE(wayOf(*db, QStringLiteral("marmot")), note_search::Way::Index);
        // The log's instance stays.
        QCOMPARE(count(m_file, QStringLiteral("SELECT count(*) FROM quillery_changes WHERE kind = 2")), 1);

        // Without an index, nothing is forgotten: one may be opened later.
        db.reset();
        {
            const QString file = m_file;
            AppDatabase plain(AppDatabase::connectionTo([file] { return file; }));
            const qint64 before = count(m_file, QStringLiteral("SELECT count(*) FROM quillery_changes"));
            await(plain.insertNotes(rows.mid(0, 1200)));
            await(plain.addNote(QStringLiteral("and one more")));
            QCOMPARE(count(m_file, QStringLiteral("SELECT count(*) FROM quillery_changes")), before + 1201);
        }
        db = open(true);
        QCOMPARE(search(*db, QStringLiteral("marmot")).size(), 2700);
        QCOMPARE(wayOf(*db, QStringLiteral("marmot")), note_search::Way::Index);
    }

    // The first hits are the first rows of the whole list, also when the
    // list's order is decided among notes of one second.
    void theFirstHitsAreTheListsFirst()
    {
        auto db = open(true);
        RawDatabase(m_file).exec(QStringLiteral(
            "INSERT INTO stacks (name, created_at) VALUES ('lantern stack', 1700000050);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
            "INSERT INTO notes (content, created_at, reply_to_id) SELECT 'lantern ' || i, 1700000000 + i / 3, "
            "CASE WHEN i % 5 = 0 THEN 1 END FROM n;"));
        await(db->addNote(QStringLiteral("new lantern"))); // the next write tells of them
        await(db->awaitSearchIndex());
        SearchService service(db.get());
        const QList<SearchResult> all = await(service.search(QStringLiteral("lantern")));
        QCOMPARE(all.size(), 122);
        for (int count : {1, 10, 40, 121}) {
            auto first = await(service.searchFirst(QStringLiteral("lantern"), count, nullptr));
            QVERIFY(first);
            QCOMPARE(first->complete, false);
            QCOMPARE(first->results, all.mid(0, count));
        }
        auto whole = await(service.searchFirst(QStringLiteral("lantern"), 500, nullptr));
        QVERIFY(whole->complete);
        QCOMPARE(whole->results, all);
        auto hits = await(service.searchAll(QStringLiteral("lantern"), nullptr));
        QCOMPARE(hits->size(), all.size());
        QCOMPARE(await(service.readResults(hits->mid(50, 5))), all.mid(50, 5));
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
