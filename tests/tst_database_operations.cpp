// SPDX-License-Identifier: GPL-3.0-or-later
// The note and stack operations, the foreign-key effects and the live queries.
#include "data/local/app_database.h"
#include "data/local/invalid_data_error.h"
#include "data/local/live_query.h"
#include "data/local/note_listing.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Keeps the order of the list, so one comparison checks which notes came back and in what order.
// QString treats null and empty as equal, so this view can't tell a text that was not read from an
// empty one.
QStringList contents(const QList<Note> &notes)
{
    QStringList texts;
    for (const Note &note : notes)
        texts.append(note.content);
    return texts;
}

// Collects what a live query delivers.
template <class T>
struct Deliveries {
    // Grows by one entry per delivery, so its size counts the deliveries and its last entry is the
    // newest list.
    QList<T> lists;
    QStringList errors;

    void attach(LiveQuery<T> &query)
    {
        query.listen(
            [this](const T &list) { lists.append(list); }, [this](const QString &error) { errors.append(error); });
    }
    bool waitForCount(int count)
    {
        return waitUntil([&] { return lists.size() >= count; });
    }
};

} // namespace

class TestDatabaseOperations : public QObject {
    Q_OBJECT

private:
    // A note with a creation time of the test's choosing, so orderings are defined.
    qint64 noteAt(qint64 seconds, const QString &content, std::optional<qint64> stackId = {},
        std::optional<qint64> replyToId = {})
    {
        PartialNote row = PartialNote::insert(content, QDateTime::fromSecsSinceEpoch(seconds));
        row.stackId = stackId;
        row.replyToId = replyToId;
        return await(m_db->insertNote(row));
    }

private:
    // The store answers in order, and a live query's run is sent before the
    // write it follows has reported back: once one more read has come back,
    // every list due so far has been delivered.
    void storeBarrier() { await(m_db->hasAnyNotes()); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what another one wrote.
    void init()
    {
        // Assigning a new folder destroys the previous one along with its files. The store in it
        // has to be closed by then, which cleanup() takes care of.
        m_dir = std::make_unique<QTemporaryDir>();
        const QString file = QDir(m_dir->path()).filePath(QStringLiteral("quillery.sqlite"));
        // The store is given a function that returns the path. The lambda holds its own copy of
        // the string because the local variable is gone once init() returns.
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }

    // Qt Test calls this after a failed test too, so the file is closed before the next init()
    // removes its folder.
    void cleanup() { m_db.reset(); }

    // The note at 300 is written before the one at 200, so write order and time order differ.
    // Sorting by id alone would give d, b, c, a instead of the expected d, c, b, a.
    void readsInTheirOrders()
    {
        const qint64 work = await(m_db->createStack(QStringLiteral("Work")));
        const qint64 a = noteAt(100, QStringLiteral("a"));
        noteAt(300, QStringLiteral("c"), work);
        noteAt(200, QStringLiteral("b"), work, a);
        noteAt(400, QStringLiteral("d"), std::nullopt, a);

        // Replies are part of the timeline and of their stack's list.
        QCOMPARE(contents(await(m_db->getAllNotesDesc())), (QStringList{"d", "c", "b", "a"}));
        QCOMPARE(contents(await(m_db->getNotesByStackDesc(work))), (QStringList{"c", "b"}));
        // Replies run oldest first, the opposite of the timeline: b at 200 comes before d at 400,
        // whether or not the reply sits in a stack.
        QCOMPARE(contents(await(m_db->getReplies(a))), (QStringList{"b", "d"}));
        // A thread begins with the note itself, followed by its replies in the same ascending
        // order.
        QCOMPARE(contents(await(m_db->getThread(a))), (QStringList{"a", "b", "d"}));
        QCOMPARE(await(m_db->getReplyCount(a)), 2);
        // An id that no note has gives a count of zero and no error.
        QCOMPARE(await(m_db->getReplyCount(work + 1000)), 0);
    }

    void listingsCarryEveryNoteButOnlyTheNewestTexts()
    {
        const qint64 work = await(m_db->createStack(QStringLiteral("Work")));
        const qint64 a = noteAt(100, QStringLiteral("a"));
        // Three notes of the same second, in and out of the stack: they keep
        // the order they were written in, newest first.
        noteAt(200, QStringLiteral("b"), work, a);
        noteAt(200, QStringLiteral("c"));
        noteAt(200, QStringLiteral("d"), work);
        const qint64 e = await(
            m_db->addNote(QString(), {QStringLiteral("audio"), QStringLiteral("/tmp/e.m4a"), 1200, std::nullopt, a}));
        const QList<Note> whole = await(m_db->getAllNotesDesc());
        QCOMPARE(contents(whole), (QStringList{"", "d", "c", "b", "a"}));

        const NoteListing listing = await(m_db->getListingDesc(std::nullopt, 2));
        QCOMPARE(listing.withText, 2);
        QCOMPARE(listing.notes.size(), whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i) {
            Note expected = whole.at(i);
            if (i >= listing.withText)
                expected.content = QString();
            QCOMPARE(listing.notes.at(i), expected);
            QCOMPARE(listing.notes.at(i).content.isNull(), i >= listing.withText);
        }
        QCOMPARE(listing.notes.first().id, e);
        QVERIFY(!listing.notes.first().content.isNull()); // an empty text, read

        const NoteListing stack = await(m_db->getListingDesc(work, 10));
        QCOMPARE(stack.withText, 2);
        QCOMPARE(contents(stack.notes), (QStringList{"d", "b"}));

        // The timeline's list is read from its index alone, on a new file as
        // on one made before that index existed (once its opening is
        // finished; before, from the index the file has).
        auto plan = [&] {
            return await(m_db->read<QString>([](sqlite::Connection &db) {
                auto statement = db.prepare(
                    "EXPLAIN QUERY PLAN SELECT \"id\", \"created_at\", \"attachment_type\", \"attachment_path\", "
                    "\"attachment_duration_ms\", \"stack_id\", \"reply_to_id\" FROM \"notes\" "
                    "ORDER BY \"created_at\" DESC;");
                QString detail;
                while (statement.step())
                    detail += statement.text(3);
                return detail;
            }));
        };
        QVERIFY2(plan().contains(QStringLiteral("COVERING INDEX notes_timeline")), qPrintable(plan()));
        const QString file = QDir(m_dir->path()).filePath(QStringLiteral("quillery.sqlite"));
        m_db.reset();
        {
            RawDatabase raw(file);
            raw.exec(QStringLiteral("DROP INDEX \"notes_timeline\";"));
            raw.exec(QStringLiteral("CREATE INDEX \"notes_created_at\" ON \"notes\" (\"created_at\");"));
        }
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        QVERIFY2(plan().contains(QStringLiteral("INDEX notes_created_at")), qPrintable(plan()));
        QCOMPARE(await(m_db->getListingDesc(std::nullopt, 5)).notes, whole);
        m_db->releaseIntegrityCheck();
        QVERIFY2(plan().contains(QStringLiteral("COVERING INDEX notes_timeline")), qPrintable(plan()));
        QCOMPARE(await(m_db->getListingDesc(std::nullopt, 5)).notes, whole);
    }

    void addNoteStoresEveryColumnAndTheDatabaseTime()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const qint64 stack = await(m_db->createStack(QStringLiteral("Photos")));
        const qint64 parent = await(m_db->addNote(QStringLiteral("parent")));
        const qint64 id = await(
            m_db->addNote(QString(), {QStringLiteral("audio"), QStringLiteral("/tmp/a.m4a"), 4200, stack, parent}));
        const Note note = await(m_db->getThread(id)).first();
        QCOMPARE(note.id, id);
        QCOMPARE(note.content, QString(""));
        QVERIFY(!note.content.isNull());
        QCOMPARE(note.attachmentType, std::optional<QString>(QStringLiteral("audio")));
        QCOMPARE(note.attachmentPath, std::optional<QString>(QStringLiteral("/tmp/a.m4a")));
        QCOMPARE(note.attachmentDurationMs, std::optional<qint64>(4200));
        QCOMPARE(note.stackId, std::optional<qint64>(stack));
        QCOMPARE(note.replyToId, std::optional<qint64>(parent));
        QVERIFY(note.createdAt().toSecsSinceEpoch() >= before);
        QVERIFY(note.createdAt().toSecsSinceEpoch() <= QDateTime::currentSecsSinceEpoch());
        // Read back as local wall-clock time.
        QCOMPARE(note.createdAt().timeSpec(), Qt::LocalTime);
    }

    void updateWritesAllColumnsAndKeepsTheTime()
    {
        const qint64 id = noteAt(500, QStringLiteral("old"));
        QCOMPARE(await(m_db->updateNote(id, QStringLiteral("new"),
                     {QStringLiteral("image"), QStringLiteral("/p.png"), std::nullopt, std::nullopt, std::nullopt})),
            1);
        Note note = await(m_db->getThread(id)).first();
        QCOMPARE(note.content, QStringLiteral("new"));
        QCOMPARE(note.attachmentType, std::optional<QString>(QStringLiteral("image")));
        QCOMPARE(note.createdAt().toSecsSinceEpoch(), 500);

        // Clearing the attachment columns.
        QCOMPARE(await(m_db->updateNote(id, QStringLiteral("new"), {})), 1);
        note = await(m_db->getThread(id)).first();
        QVERIFY(!note.attachmentType && !note.attachmentPath);
    }

    // The file is new and holds no rows, so 42 matches nothing. The writes report zero changed
    // rows instead of throwing, and callers that care have to look at the count.
    void missingIdsChangeNothing()
    {
        QCOMPARE(await(m_db->updateNote(42, QStringLiteral("x"), {})), 0);
        QCOMPARE(await(m_db->moveNoteToStack(42, std::nullopt)), 0);
        QCOMPARE(await(m_db->deleteNote(42)), 0);
        QCOMPARE(await(m_db->renameStack(42, QStringLiteral("x"))), 0);
        QCOMPARE(await(m_db->deleteStack(42)), 0);
        QVERIFY(await(m_db->getThread(42)).isEmpty());
    }

    void emptinessTests()
    {
        QVERIFY(!await(m_db->hasAnyNotes()));
        QVERIFY(!await(m_db->hasAnyStacks()));
        await(m_db->addNote(QStringLiteral("x")));
        QVERIFY(await(m_db->hasAnyNotes()));
        QVERIFY(!await(m_db->hasAnyStacks()));
        await(m_db->createStack(QStringLiteral("s")));
        QVERIFY(await(m_db->hasAnyStacks()));
    }

    // Deletes the highest id on purpose. A plain SQLite row id would hand that number out again,
    // while AUTOINCREMENT remembers it: after 1 and 2, with 2 deleted, the next note gets 3. An id
    // kept elsewhere thus never comes to mean a different row.
    void idsAreNeverReused()
    {
        await(m_db->addNote(QStringLiteral("1")));
        const qint64 second = await(m_db->addNote(QStringLiteral("2")));
        await(m_db->deleteNote(second));
        QCOMPARE(await(m_db->addNote(QStringLiteral("3"))), second + 1);

        const qint64 stack = await(m_db->createStack(QStringLiteral("s")));
        await(m_db->deleteStack(stack));
        QCOMPARE(await(m_db->createStack(QStringLiteral("t"))), stack + 1);
    }

    void deletingAStackSendsItsNotesToTheTimeline()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Trip")));
        const qint64 a = noteAt(1, QStringLiteral("a"), stack);
        noteAt(2, QStringLiteral("b"), stack, a);
        // The count covers the stack row alone. The two notes that the foreign key changes are not
        // part of it.
        QCOMPARE(await(m_db->deleteStack(stack)), 1);

        const QList<Note> notes = await(m_db->getAllNotesDesc());
        QCOMPARE(contents(notes), (QStringList{"b", "a"}));
        for (const Note &note : notes)
            QVERIFY(!note.stackId);
        QVERIFY(await(m_db->getNotesByStackDesc(stack)).isEmpty());
    }

    void deletingANoteTakesItsWholeReplyTree()
    {
        const qint64 root = noteAt(1, QStringLiteral("root"));
        const qint64 reply = noteAt(2, QStringLiteral("reply"), std::nullopt, root);
        noteAt(3, QStringLiteral("reply to reply"), std::nullopt, reply);
        noteAt(4, QStringLiteral("other"));

        // Three notes disappear but the result is 1, since rows removed by the cascade are not
        // counted. The cascade goes down two levels here: root, its reply, and the reply to that
        // reply.
        QCOMPARE(await(m_db->deleteNote(root)), 1);
        QCOMPARE(contents(await(m_db->getAllNotesDesc())), (QStringList{"other"}));
        QCOMPARE(await(m_db->getReplyCount(root)), 0);
        QCOMPARE(await(m_db->getReplyCount(reply)), 0);
    }

    void movingToTheTimeline()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        const qint64 id = noteAt(1, QStringLiteral("n"), stack);
        auto stackQuery = m_db->watchNotesByStackDesc(stack);
        auto timelineQuery = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> inStack, timeline;
        inStack.attach(*stackQuery);
        timeline.attach(*timelineQuery);
        // Both first lists must have arrived before the note is moved. Otherwise the write could
        // replace a first run that is still queued, and the second list awaited below would never
        // come.
        QVERIFY(inStack.waitForCount(1) && timeline.waitForCount(1));

        QCOMPARE(await(m_db->moveNoteToStack(id, std::nullopt)), 1);
        QVERIFY(inStack.waitForCount(2) && timeline.waitForCount(2));
        QVERIFY(inStack.lists.last().isEmpty());
        // The note was in the timeline before the move as well. What changes in this list is the
        // cleared stack id, not the text.
        QCOMPARE(contents(timeline.lists.last()), QStringList{"n"});
        QVERIFY(!timeline.lists.last().first().stackId);
    }

    // An empty failure column means that the name is accepted. The rows sit on both sides of each
    // limit: 0 and 1 at the lower end, 80 and 81 at the upper.
    void stackNameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        const QString tooShort = QStringLiteral("Must at least be 1 characters long.");
        const QString tooLong = QStringLiteral("Must at most be 80 characters long.");
        QTest::newRow("empty") << QString("") << tooShort;
        QTest::newRow("1") << QStringLiteral("x") << QString();
        QTest::newRow("80") << QString(80, QLatin1Char('a')) << QString();
        QTest::newRow("81") << QString(81, QLatin1Char('a')) << tooLong;
        // The emoji is two UTF-16 code units: 78 + 2 = 80 and 79 + 2 = 81.
        QTest::newRow("emoji at 80") << QString(78, QLatin1Char('a')) + QStringLiteral("\U0001F4DA") << QString();
        QTest::newRow("emoji at 81") << QString(79, QLatin1Char('a')) + QStringLiteral("\U0001F4DA") << tooLong;
    }

    void stackNameChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);

        const qint64 existing = await(m_db->createStack(QStringLiteral("existing")));
        for (const bool rename : {false, true}) {
            try {
                if (rename)
                    QCOMPARE(await(m_db->renameStack(existing, name)), 1);
                else
                    await(m_db->createStack(name));
                QVERIFY2(failure.isEmpty(), "the name should have been refused");
            } catch (const InvalidDataError &error) {
                const QString text = QString::fromUtf8(error.what());
                QVERIFY2(text.startsWith(QStringLiteral("Sorry, PartialStack(")), qPrintable(text));
                QVERIFY2(text.contains(QStringLiteral(" cannot be used for that because: \n• name: ") + failure
                             + QStringLiteral("\n")),
                    qPrintable(text));
                QVERIFY(text.endsWith(QStringLiteral("\n")));
            }
        }
        // A refused name writes nothing.
        const QList<NoteStack> stacks = await(m_db->getAllStacks());
        if (failure.isEmpty()) {
            QCOMPARE(stacks.size(), 2);
        } else {
            QCOMPARE(stacks.size(), 1);
            QCOMPARE(stacks.first().name, QStringLiteral("existing"));
        }
    }

    void liveQueriesFollowWritesAndCascades()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("S")));
        noteAt(1, QStringLiteral("in stack"), stack);
        auto timelineQuery = m_db->watchAllNotesDesc();
        auto stackQuery = m_db->watchNotesByStackDesc(stack);
        auto stacksQuery = m_db->watchAllStacks();
        Deliveries<QList<Note>> timeline, inStack;
        Deliveries<QList<NoteStack>> stacks;
        timeline.attach(*timelineQuery);
        inStack.attach(*stackQuery);
        stacks.attach(*stacksQuery);
        QVERIFY(timeline.waitForCount(1) && inStack.waitForCount(1) && stacks.waitForCount(1));
        QCOMPARE(stacks.lists.first().size(), 1);

        // A note write leaves the stack list alone.
        await(m_db->addNote(QStringLiteral("loose")));
        QVERIFY(timeline.waitForCount(2) && inStack.waitForCount(2));
        QCOMPARE(timeline.lists.last().size(), 2);
        storeBarrier();
        QCOMPARE(stacks.lists.size(), 1);

        // Deleting the stack counts as a write to the notes as well.
        await(m_db->deleteStack(stack));
        QVERIFY(timeline.waitForCount(3) && inStack.waitForCount(3) && stacks.waitForCount(2));
        QVERIFY(stacks.lists.last().isEmpty());
        QVERIFY(inStack.lists.last().isEmpty());
        for (const Note &note : timeline.lists.last())
            QVERIFY(!note.stackId);

        // The list delivered after a write reflects that write.
        const qint64 id = await(m_db->addNote(QStringLiteral("newest")));
        QVERIFY(timeline.waitForCount(4));
        QVERIFY(std::any_of(
            timeline.lists.last().begin(), timeline.lists.last().end(), [id](const Note &n) { return n.id == id; }));
        QVERIFY(timeline.errors.isEmpty());
    }

    void aBurstOfWritesDeliversOnlyTheNewestList()
    {
        auto query = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> timeline;
        timeline.attach(*query);
        QVERIFY(timeline.waitForCount(1));

        // Issued together: each one abandons the run the one before it started.
        std::vector<QCoro::Task<qint64>> writes;
        for (int i = 0; i < 20; ++i)
            writes.push_back(m_db->addNote(QStringLiteral("note %1").arg(i)));
        for (auto &write : writes)
            await(std::move(write));
        // Waits for the content instead of a count, since the number of lists is what the test
        // goes on to check.
        QVERIFY(waitUntil([&] { return !timeline.lists.isEmpty() && timeline.lists.last().size() == 20; }));
        storeBarrier();
        // One empty list from before the burst and one with all 20 notes. A list for each write
        // would have made 21.
        QCOMPARE(timeline.lists.size(), 2);
    }

    void aWriteAbandonsTheRunAlreadyQueued()
    {
        auto query = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> timeline;
        timeline.attach(*query); // its first run is queued now
        await(m_db->addNote(QStringLiteral("written meanwhile")));
        QVERIFY(timeline.waitForCount(1));
        storeBarrier();
        // The stale empty list never arrives.
        QCOMPARE(timeline.lists.size(), 1);
        QCOMPARE(contents(timeline.lists.first()), QStringList{"written meanwhile"});
    }

    void aFailedRunIsReportedAndTheQueryGoesOn()
    {
        await(m_db->addNote(QStringLiteral("kept")));
        auto query = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> timeline;
        timeline.attach(*query);
        QVERIFY(timeline.waitForCount(1));

        await(m_db->write<int>(NotesTable, [](sqlite::Connection &db) {
            db.exec("ALTER TABLE \"notes\" RENAME TO \"notes_away\";");
            return 0;
        }));
        QVERIFY(waitUntil([&] { return !timeline.errors.isEmpty(); }));
        QVERIFY2(
            timeline.errors.first().contains(QStringLiteral("no such table")), qPrintable(timeline.errors.first()));

        await(m_db->write<int>(NotesTable, [](sqlite::Connection &db) {
            db.exec("ALTER TABLE \"notes_away\" RENAME TO \"notes\";");
            return 0;
        }));
        QVERIFY(timeline.waitForCount(2));
        QCOMPARE(contents(timeline.lists.last()), QStringList{"kept"});
    }

    void cancellingStopsDeliveries()
    {
        auto query = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> timeline;
        timeline.attach(*query);
        QVERIFY(timeline.waitForCount(1));
        query->cancel();
        await(m_db->addNote(QStringLiteral("unseen")));
        storeBarrier();
        QCOMPARE(timeline.lists.size(), 1);

        // Destroying a query while its run is in flight is safe too.
        auto shortLived = m_db->watchAllNotesDesc();
        Deliveries<QList<Note>> dropped;
        dropped.attach(*shortLived);
        // Destroyed right after attaching, while the first run is still unanswered. The barrier
        // that follows lets that answer come back, and it must not reach the callbacks.
        shortLived.reset();
        storeBarrier();
        QVERIFY(dropped.lists.isEmpty());
    }

    // Statements still unanswered when the store goes: each awaiting caller is
    // resumed with an error once the store is gone, never from inside its
    // destructor and never left waiting (its coroutine would leak).
    void answersOutstandingWhenTheStoreGoesComeBackAsErrors()
    {
        QStringList failures;
        int finished = 0;
        // The references captured by a coroutine lambda live in the lambda object, so it has to
        // outlast both calls. The text is taken by value because parameters are copied into the
        // coroutine itself and survive its suspension.
        auto adding = [&](QString text) -> QCoro::Task<> {
            try {
                co_await m_db->addNote(std::move(text));
            } catch (const std::exception &error) {
                failures.append(QString::fromUtf8(error.what()));
            }
            ++finished;
        };
        auto first = adding(QStringLiteral("one"));
        auto second = adding(QStringLiteral("two"));
        m_db.reset();
        // Still zero right after the destructor: the callers have not been resumed from inside it.
        // They finish only once the wait below lets events run.
        QCOMPARE(finished, 0);
        QVERIFY(waitUntil([&] { return finished == 2; }));
        QCOMPARE(failures, QStringList(2, QStringLiteral("The notes store was closed before it answered.")));

        // The statements themselves ran before the store closed.
        const QString file = QDir(m_dir->path()).filePath(QStringLiteral("quillery.sqlite"));
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        // Both notes are there although both callers got an error. The error says that the answer
        // was lost, not the write, so adding the note again after it would store it twice.
        QCOMPARE(contents(await(m_db->getAllNotesDesc())), (QStringList{"two", "one"}));
    }

private:
    // Declared before the store because members are destroyed in reverse order: the store closes
    // its file before the folder is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
};

// Provides an application object without a graphical interface, which is enough for the event
// processing that the awaited answers need. The generated moc file is included below because the
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestDatabaseOperations)
#include "tst_database_operations.moc"
