// SPDX-License-Identifier: GPL-3.0-or-later
// What sync keeps of each record, in the notes file beside the two tables:
// a UUID for every stack and note (also those written before sync was set
// up, and those another program writes), edits marked to send, deletions
// left as tombstones, all in the transaction of the change; and the two
// tables exactly as they were.
#include "data/local/app_database.h"
#include "features/sync/sync_documents.h"
#include "features/sync/sync_ledger.h"
#include "features/sync/sync_rows.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace quillery;
using namespace quillery::test;
namespace ledger = quillery::sync_ledger;
using ledger::Kind;
using ledger::Record;

class TestSyncLedger : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<AppDatabase> m_db;
    int m_round = 0;

    template <class T>
    T onWorker(std::function<T(sqlite::Connection &)> job)
    {
        return await(m_db->write<T>(NotesTable | StacksTable, std::move(job)));
    }
    std::optional<Record> recordOf(Kind kind, qint64 row)
    {
        return onWorker<std::optional<Record>>(
            [kind, row](sqlite::Connection &db) { return ledger::recordOf(db, kind, row); });
    }
    std::vector<Record> pending()
    {
        return onWorker<std::vector<Record>>([](sqlite::Connection &db) { return ledger::pending(db, 1000); });
    }
    void install()
    {
        onWorker<bool>([](sqlite::Connection &db) {
            ledger::install(db);
            return true;
        });
    }
    // A record, as read before, sent as revision `rev`.
    bool settle(Record record, const std::string &rev)
    {
        record.rev = rev;
        return onWorker<bool>([record](sqlite::Connection &db) { return ledger::settle(db, record); });
    }
    QString tablesSql()
    {
        return RawDatabase(m_file)
            .scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE name IN "
                                   "('notes', 'stacks') ORDER BY name)"))
            .toString();
    }

private Q_SLOTS:
    void init()
    {
        m_file = m_dir.filePath(QStringLiteral("notes-%1.sqlite").arg(++m_round));
        const QString file = m_file;
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        await(m_db->hasAnyNotes());
    }
    void cleanup() { m_db.reset(); }

    void everyRecordGetsItsOwnId()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Ideas")));
        AppDatabase::NoteFields inStack;
        inStack.stackId = stack;
        const qint64 first = await(m_db->addNote(QStringLiteral("written before sync"), inStack));
        const QString before = tablesSql();
        QVERIFY(!onWorker<bool>([](sqlite::Connection &db) { return ledger::isInstalled(db); }));

        install();
        QVERIFY(onWorker<bool>([](sqlite::Connection &db) { return ledger::isInstalled(db); }));
        // Installing again keeps the ids already given.
        const std::string firstId = recordOf(Kind::Note, first)->docId;
        install();
        QCOMPARE(recordOf(Kind::Note, first)->docId, firstId);

        const qint64 second = await(m_db->addNote(QStringLiteral("written here")));
        RawDatabase(m_file).exec(
            QStringLiteral("INSERT INTO notes (content, created_at) VALUES ('by another program', 5);"
                           "INSERT INTO stacks (name) VALUES ('theirs');"));
        const qint64 third = RawDatabase(m_file).scalar(QStringLiteral("SELECT max(id) FROM notes")).toLongLong();

        std::set<std::string> ids;
        for (qint64 note : {first, second, third}) {
            const std::optional<Record> record = recordOf(Kind::Note, note);
            QVERIFY(record);
            QVERIFY2(sync_documents::isRecordId(record->docId), record->docId.c_str());
            QVERIFY(record->pending);
            QCOMPARE(record->rev, std::nullopt);
            ids.insert(record->docId);
        }
        QVERIFY(recordOf(Kind::Stack, stack));
        ids.insert(recordOf(Kind::Stack, stack)->docId);
        QCOMPARE(ids.size(), size_t(4));
        // Stacks are sent before the notes in them.
        const std::vector<Record> waiting = pending();
        QCOMPARE(waiting.size(), size_t(5));
        QCOMPARE(waiting.front().kind, Kind::Stack);
        QCOMPARE(waiting.back().kind, Kind::Note);

        // The two tables are as they were, and the file is still of version 4.
        QCOMPARE(tablesSql(), before);
        QCOMPARE(RawDatabase(m_file).scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
    }

    void editsAndDeletionsAreKeptToSend()
    {
        install();
        const qint64 kept = await(m_db->addNote(QStringLiteral("kept")));
        const qint64 sent = await(m_db->addNote(QStringLiteral("sent, then deleted")));
        const qint64 unsent = await(m_db->addNote(QStringLiteral("deleted before it was sent")));
        QVERIFY(settle(*recordOf(Kind::Note, kept), "1-aaaa"));
        QVERIFY(settle(*recordOf(Kind::Note, sent), "1-bbbb"));
        QCOMPARE(pending().size(), size_t(1));
        const std::string sentId = recordOf(Kind::Note, sent)->docId;

        // Edited here and by another program: both mark the record.
        await(m_db->updateNote(kept, QStringLiteral("kept, edited"), {}));
        QVERIFY(recordOf(Kind::Note, kept)->pending);
        QVERIFY(settle(*recordOf(Kind::Note, kept), "2-cccc"));
        QVERIFY(!recordOf(Kind::Note, kept)->pending);
        RawDatabase(m_file).exec(
            QStringLiteral("UPDATE notes SET content = 'edited elsewhere' WHERE id = %1").arg(kept));
        QVERIFY(recordOf(Kind::Note, kept)->pending);
        QCOMPARE(recordOf(Kind::Note, kept)->rev, std::optional<std::string>("2-cccc"));

        await(m_db->deleteNote(sent));
        RawDatabase(m_file).exec(QStringLiteral("DELETE FROM notes WHERE id = %1").arg(unsent));
        QCOMPARE(recordOf(Kind::Note, sent), std::nullopt);
        const auto tombstone = onWorker<std::optional<Record>>(
            [sentId](sqlite::Connection &db) { return ledger::recordOf(db, sentId); });
        QVERIFY(tombstone);
        QCOMPARE(tombstone->rowId, std::nullopt);
        QVERIFY(tombstone->pending);
        QCOMPARE(tombstone->rev, std::optional<std::string>("1-bbbb"));
        // The one never sent leaves nothing behind.
        for (const Record &record : pending())
            QVERIFY(record.rowId || record.docId == sentId);
        QCOMPARE(pending().size(), size_t(2));

        // A row given another id is the old one gone and a new one.
        RawDatabase(m_file).exec(QStringLiteral("UPDATE notes SET id = 9999 WHERE id = %1").arg(kept));
        QCOMPARE(recordOf(Kind::Note, kept), std::nullopt);
        QVERIFY(recordOf(Kind::Note, 9999));
        QVERIFY(recordOf(Kind::Note, 9999)->pending);
    }

    // A large file gets its notes' records a slice at a time, going on after
    // a new start from where it stopped; notes written meanwhile get theirs
    // by trigger.
    void theRecordsOfALargeFileComeInSlices()
    {
        for (int i = 0; i < 7; ++i)
            await(m_db->addNote(QStringLiteral("before sync %1").arg(i)));
        onWorker<bool>([](sqlite::Connection &db) {
            ledger::install(db, false);
            return true;
        });
        QCOMPARE(pending().size(), size_t(0));
        QCOMPARE(onWorker<int>([](sqlite::Connection &db) { return ledger::backfill(db, 3); }), 3);
        const qint64 meanwhile = await(m_db->addNote(QStringLiteral("written meanwhile")));
        QVERIFY(recordOf(Kind::Note, meanwhile));
        // The next start goes on from the last slice.
        m_db.reset();
        const QString file = m_file;
        m_db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
        int slices = 0;
        while (onWorker<int>([](sqlite::Connection &db) { return ledger::backfill(db, 3); }) > 0)
            ++slices;
        QCOMPARE(slices, 2);
        QCOMPARE(pending().size(), size_t(8));
        std::set<std::string> ids;
        for (const Record &record : pending())
            ids.insert(record.docId);
        QCOMPARE(ids.size(), size_t(8));
    }

    // A stack's deletion clears its notes' stack through the foreign key:
    // their records are marked, and the deletion goes through, here and
    // from another program.
    void deletingAStackMarksItsNotes()
    {
        install();
        for (const bool elsewhere : {false, true}) {
            const qint64 stack = await(m_db->createStack(QStringLiteral("Errands")));
            AppDatabase::NoteFields inStack;
            inStack.stackId = stack;
            const qint64 note = await(m_db->addNote(QStringLiteral("in the stack"), inStack));
            QVERIFY(settle(*recordOf(Kind::Note, note), "1-aaaa"));
            QVERIFY(settle(*recordOf(Kind::Stack, stack), "1-bbbb"));
            if (elsewhere)
                RawDatabase(m_file).exec(
                    QStringLiteral("PRAGMA foreign_keys = ON; DELETE FROM stacks WHERE id = %1").arg(stack));
            else
                QCOMPARE(await(m_db->deleteStack(stack)), 1);
            QCOMPARE(await(m_db->getNote(note))->stackId, std::nullopt);
            QVERIFY(recordOf(Kind::Note, note)->pending);
            QCOMPARE(recordOf(Kind::Stack, stack), std::nullopt);
        }
    }

    void aDocumentFromElsewhereTakesItsRow()
    {
        install();
        const qint64 row = await(m_db->addNote(QStringLiteral("came from the server")));
        Record received{
            "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", Kind::Note, row, "3-dddd", {"cccc", "bbbb"}, false, 0, {}, {}, {}};
        onWorker<bool>([received](sqlite::Connection &db) {
            ledger::adopt(db, received);
            return true;
        });
        QCOMPARE(recordOf(Kind::Note, row), std::optional<Record>(received));
        QVERIFY(pending().empty());

        onWorker<bool>([](sqlite::Connection &db) {
            ledger::setState(db, "checkpoint", "{\"seq\":12}");
            return true;
        });
        QCOMPARE(onWorker<std::optional<std::string>>(
                     [](sqlite::Connection &db) { return ledger::state(db, "checkpoint"); }),
            std::optional<std::string>("{\"seq\":12}"));
    }

    void rowsBecomeDocuments()
    {
        const qint64 stack = await(m_db->createStack(QStringLiteral("Garden")));
        AppDatabase::NoteFields photo;
        photo.stackId = stack;
        photo.attachmentType = QStringLiteral("image");
        photo.attachmentPath = QStringLiteral("/home/someone/.local/share/Quillery/attachments/images/img_1.JPG");
        const qint64 note = await(m_db->addNote(QStringLiteral("Tomatoes 🍅"), photo));
        AppDatabase::NoteFields voice;
        voice.replyToId = note;
        voice.attachmentType = QStringLiteral("audio");
        voice.attachmentPath = QStringLiteral("/home/someone/.local/share/Quillery/attachments/audio/rec_2.m4a");
        voice.attachmentDurationMs = 4200;
        const qint64 reply = await(m_db->addNote(QString(), voice));
        install();
        const std::string stackId = recordOf(Kind::Stack, stack)->docId;
        const std::string noteId = recordOf(Kind::Note, note)->docId;

        const auto documentOf = [this](Kind kind, qint64 row) {
            return onWorker<std::optional<sync_rows::RowDocument>>(
                [kind, row](sqlite::Connection &db) { return sync_rows::read(db, *ledger::recordOf(db, kind, row)); });
        };
        const auto stackDocument = documentOf(Kind::Stack, stack);
        QVERIFY(stackDocument);
        QCOMPARE(std::get<sync_documents::StackBody>(stackDocument->body).name, QStringLiteral("Garden"));

        const auto noteDocument = documentOf(Kind::Note, note);
        const auto &body = std::get<sync_documents::NoteBody>(noteDocument->body);
        QCOMPARE(body.content, QStringLiteral("Tomatoes 🍅"));
        QCOMPARE(body.stack, std::optional<std::string>(stackId));
        QCOMPARE(body.replyTo, std::nullopt);
        QVERIFY(body.attachment);
        QCOMPARE(body.attachment->name, std::string("img_1.JPG"));
        QCOMPARE(noteDocument->contentType, std::string("image/jpeg"));
        QCOMPARE(noteDocument->attachmentFile, photo.attachmentPath);

        const auto replyDocument = documentOf(Kind::Note, reply);
        const auto &answer = std::get<sync_documents::NoteBody>(replyDocument->body);
        QCOMPARE(answer.replyTo, std::optional<std::string>(noteId));
        QCOMPARE(answer.attachment->durationMs, std::optional<qint64>(4200));
        QCOMPARE(replyDocument->contentType, std::string("audio/mp4"));
        // What is sent reads back the same on the other side.
        nlohmann::ordered_json sent = sync_documents::bodyOf(replyDocument->body);
        sent["_attachments"][answer.attachment->name] = {{"content_type", replyDocument->contentType}};
        QVERIFY(sync_documents::parse(sent) == replyDocument->body);

        // A stack written while the triggers were missing gets its record
        // when a note points at it.
        RawDatabase(m_file).exec(
            QStringLiteral("DROP TRIGGER quillery_sync_stack_inserted;"
                           "INSERT INTO stacks (name) VALUES ('unseen');"
                           "UPDATE notes SET stack_id = (SELECT max(id) FROM stacks) WHERE id = %1;")
                .arg(note));
        const qint64 unseen = RawDatabase(m_file).scalar(QStringLiteral("SELECT max(id) FROM stacks")).toLongLong();
        QCOMPARE(recordOf(Kind::Stack, unseen), std::nullopt);
        const auto moved = documentOf(Kind::Note, note);
        QVERIFY(recordOf(Kind::Stack, unseen));
        QCOMPARE(std::get<sync_documents::NoteBody>(moved->body).stack,
            std::optional<std::string>(recordOf(Kind::Stack, unseen)->docId));

        // A tombstone has no row to send.
        await(m_db->deleteNote(reply));
        const Record gone{"", Kind::Note, std::nullopt, std::nullopt, {}, true, 1, {}, {}, {}};
        QVERIFY(!onWorker<bool>([gone](sqlite::Connection &db) { return sync_rows::read(db, gone).has_value(); }));
    }

    void turningSyncOffLeavesTheTablesAlone()
    {
        await(m_db->addNote(QStringLiteral("a note")));
        const QString before = tablesSql();
        install();
        onWorker<bool>([](sqlite::Connection &db) {
            ledger::remove(db);
            return true;
        });
        QVERIFY(!onWorker<bool>([](sqlite::Connection &db) { return ledger::isInstalled(db); }));
        QCOMPARE(RawDatabase(m_file)
                     .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'quillery_sync%'"))
                     .toInt(),
            0);
        // Writes go on without it.
        await(m_db->addNote(QStringLiteral("after")));
        QCOMPARE(tablesSql(), before);
    }
};

QTEST_GUILESS_MAIN(TestSyncLedger)
#include "tst_sync_ledger.moc"
