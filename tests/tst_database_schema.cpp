// SPDX-License-Identifier: GPL-3.0-or-later
// The database file: what a first start writes, how older files are upgraded,
// and what happens to a file that a later version wrote.
#include "data/local/app_database.h"
#include "data/local/schema.h"
#include "data/local/database_error.h"
#include "tests/support/fake_directories.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;

namespace {

// Has to be defined before the schemas below, which insert it while they are being initialised in
// order of definition. The %s in it is no place marker for arg(), which replaces only numbered
// ones.
const QString kCreatedAt = QStringLiteral("DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))");

// The schemas that earlier versions wrote, in the same statement form.
const QString kVersion1Notes
    = QStringLiteral("CREATE TABLE IF NOT EXISTS \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                     "\"content\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL %1);")
          .arg(kCreatedAt);
const QString kVersion2Notes
    = QStringLiteral("CREATE TABLE IF NOT EXISTS \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                     "\"content\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL %1, \"attachment_type\" TEXT NULL, "
                     "\"attachment_path\" TEXT NULL, \"attachment_duration_ms\" INTEGER NULL);")
          .arg(kCreatedAt);
const QString kVersion3Notes
    = QStringLiteral("CREATE TABLE IF NOT EXISTS \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                     "\"content\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL %1, \"attachment_type\" TEXT NULL, "
                     "\"attachment_path\" TEXT NULL, \"attachment_duration_ms\" INTEGER NULL, "
                     "\"stack_id\" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL);")
          .arg(kCreatedAt);

// What SQLite keeps of a CREATE TABLE IF NOT EXISTS statement.
QString stored(const char *createStatement)
{
    // SQLite keeps the statement's text as it was written, spacing and quotes included, but
    // without IF NOT EXISTS and the closing semicolon. Removing the same parts here allows an
    // exact comparison.
    QString sql = QString::fromUtf8(createStatement);
    sql.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
    // Takes off one character, so the statement must end in its semicolon with nothing after it.
    sql.chop(1);
    return sql;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives an empty array instead of a hash.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestDatabaseSchema : public QObject {
    Q_OBJECT

private:
    QString path() const { return QDir(m_dir->path()).filePath(QStringLiteral("quillery.sqlite")); }
    // Gives a store on path() without touching the disk yet. Callers reset it before they inspect
    // the file with a raw connection.
    std::unique_ptr<AppDatabase> open() const
    {
        const QString file = path();
        return std::make_unique<AppDatabase>(AppDatabase::connectionTo([file] { return file; }));
    }

private Q_SLOTS:
    // Runs before each data row as well, so every version is upgraded in an empty folder. The
    // stores are locals of the tests and are gone before the old folder is replaced here.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void firstStartWritesTheSchema()
    {
        auto db = open();
        QVERIFY(!QFile::exists(path()));
        QVERIFY(!await(db->hasAnyNotes()));
        await(db->addNote(QStringLiteral("first")));
        db.reset();

        RawDatabase raw(path());
        QCOMPARE(raw.scalar(QStringLiteral("PRAGMA user_version;")).toInt(), 4);
        QCOMPARE(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'stacks';")).toString(),
            stored(schema::createStacksTableSql()));
        QCOMPARE(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'notes';")).toString(),
            stored(schema::createNotesTableSql()));
        QCOMPARE(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")),
            (QVariantList{QStringLiteral("notes"), QStringLiteral("quillery_changes"),
                QStringLiteral("sqlite_sequence"), QStringLiteral("stacks")}));
        QCOMPARE(raw.column(QStringLiteral("SELECT name FROM pragma_table_info('notes');")),
            (QVariantList{QStringLiteral("id"), QStringLiteral("content"), QStringLiteral("created_at"),
                QStringLiteral("attachment_type"), QStringLiteral("attachment_path"),
                QStringLiteral("attachment_duration_ms"), QStringLiteral("stack_id"), QStringLiteral("reply_to_id")}));
    }

    void theCreatingStatementsReadAsFixed()
    {
        QCOMPARE(QString::fromUtf8(schema::createStacksTableSql()),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"stacks\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                           "\"name\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL DEFAULT "
                           "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));"));
        QCOMPARE(QString::fromUtf8(schema::createNotesTableSql()),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                           "\"content\" TEXT NOT NULL, \"created_at\" INTEGER NOT NULL DEFAULT "
                           "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), \"attachment_type\" TEXT NULL, "
                           "\"attachment_path\" TEXT NULL, \"attachment_duration_ms\" INTEGER NULL, "
                           "\"stack_id\" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL, "
                           "\"reply_to_id\" INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE);"));
    }

    void upgradesOlderFilesKeepingEveryNote_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("notesTable");
        QTest::addColumn<bool>("hadStacks");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("version 1") << 1 << kVersion1Notes << false
                                   << QStringList{QStringLiteral("attachment_type"), QStringLiteral("attachment_path"),
                                          QStringLiteral("attachment_duration_ms"), QStringLiteral("stack_id"),
                                          QStringLiteral("reply_to_id")};
        QTest::newRow("version 2") << 2 << kVersion2Notes << false
                                   << QStringList{QStringLiteral("stack_id"), QStringLiteral("reply_to_id")};
        QTest::newRow("version 3") << 3 << kVersion3Notes << true << QStringList{QStringLiteral("reply_to_id")};
    }

    void upgradesOlderFilesKeepingEveryNote()
    {
        QFETCH(int, version);
        QFETCH(QString, notesTable);
        QFETCH(bool, hadStacks);
        QFETCH(QStringList, added);
        {
            RawDatabase raw(path());
            if (hadStacks)
                raw.exec(QString::fromUtf8(schema::createStacksTableSql()));
            raw.exec(notesTable);
            raw.exec(QStringLiteral("INSERT INTO notes (content, created_at) VALUES ('one', 1700000000), "
                                    "('two', 1700000100), ('three', 1700000200);"));
            raw.exec(QStringLiteral("PRAGMA user_version = %1;").arg(version));
        }
        const QVariantList columnsBefore
            = RawDatabase(path()).column(QStringLiteral("SELECT name FROM pragma_table_info('notes');"));

        auto db = open();
        const QList<Note> notes = await(db->getAllNotesDesc());
        QCOMPARE(notes.size(), 3);
        QCOMPARE(notes[0].content, QStringLiteral("three"));
        QCOMPARE(notes[2].createdAt(), QDateTime::fromSecsSinceEpoch(1700000000));
        for (const Note &note : notes) {
            QVERIFY(!note.attachmentType && !note.attachmentPath && !note.attachmentDurationMs);
            QVERIFY(!note.stackId && !note.replyToId);
        }
        QVERIFY(await(db->getAllStacks()).isEmpty());
        // The upgraded store works like a new one, foreign keys included.
        const qint64 stack = await(db->createStack(QStringLiteral("Work")));
        await(db->moveNoteToStack(notes[0].id, stack));
        await(db->deleteStack(stack));
        QVERIFY(!await(db->getAllNotesDesc())[0].stackId);
        db.reset();

        RawDatabase raw(path());
        QCOMPARE(raw.scalar(QStringLiteral("PRAGMA user_version;")).toInt(), 4);
        const QVariantList columnsAfter = raw.column(QStringLiteral("SELECT name FROM pragma_table_info('notes');"));
        QCOMPARE(columnsAfter.mid(0, columnsBefore.size()), columnsBefore);
        QStringList newColumns;
        for (const QVariant &name : columnsAfter.mid(columnsBefore.size()))
            newColumns.append(name.toString());
        QCOMPARE(newColumns, added);
    }

    // A file of this version holding the two tables and nothing else (as
    // another program, or sqlite3 with the schema's statements, writes it):
    // its notes are read before anything is written to it, and this
    // program's indexes and change log are made before the first write, or
    // once the first screen is up.
    void aBareFileIsReadFirstAndCompletedAfter_data()
    {
        QTest::addColumn<bool>("byWrite");
        QTest::newRow("completed by the first write") << true;
        QTest::newRow("completed once the first screen is up") << false;
    }

    void aBareFileIsReadFirstAndCompletedAfter()
    {
        QFETCH(bool, byWrite);
        {
            RawDatabase raw(path());
            raw.exec(QString::fromUtf8(schema::createStacksTableSql()));
            raw.exec(QString::fromUtf8(schema::createNotesTableSql()));
            raw.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO notes (content, created_at) SELECT 'note ' || i, 1700000000 + i FROM n;"
                "INSERT INTO notes (content, created_at, reply_to_id) VALUES ('a reply', 1600000000, 300),"
                " ('another', 1600000001, 300), ('one more', 1600000002, 299);"
                "PRAGMA user_version = 4;"));
        }
        const QString kept = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('notes_timeline', "
                                            "'notes_replies', 'quillery_changes', 'quillery_note_inserted');");
        auto db = open();
        db->holdIntegrityCheck();
        const QList<ListedNote> first = await(db->readWindow(NoteScope::timeline(), ListWindow::start(20)));
        QCOMPARE(first.size(), 20);
        QCOMPARE(first.front().note.content, QStringLiteral("note 300"));
        // Replies counted without the index that counts them later.
        QCOMPARE(first.at(0).replyCount, 2);
        QCOMPARE(first.at(1).replyCount, 1);
        QCOMPARE(first.at(2).replyCount, 0);
        // Read, and nothing written yet.
        QCOMPARE(RawDatabase(path()).scalar(kept).toInt(), 0);

        if (byWrite) {
            await(db->addNote(QStringLiteral("the first write")));
        } else {
            db->releaseIntegrityCheck();
            QVERIFY(await(db->hasAnyNotes())); // read after the release's work
        }
        QCOMPARE(RawDatabase(path()).scalar(kept).toInt(), 4);
        // Lists learn of writes from then on, by the log.
        QList<StoreChanges> told;
        connect(db.get(), &AppDatabase::changed, this, [&told](const StoreChanges &changes) { told.append(changes); });
        const qint64 newest = await(db->addNote(QStringLiteral("newest")));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.front().notes.size(), 1);
        QCOMPARE(told.front().notes.front().id, newest);
        QCOMPARE(await(db->countNotes(NoteScope::timeline())), byWrite ? 305 : 304);
    }

    void leavesAFileOfALaterVersionUntouched()
    {
        {
            RawDatabase raw(path());
            raw.exec(QString::fromUtf8(schema::createStacksTableSql()));
            raw.exec(QString::fromUtf8(schema::createNotesTableSql()));
            raw.exec(QStringLiteral("ALTER TABLE notes ADD COLUMN \"color\" TEXT NULL;"));
            raw.exec(QStringLiteral("INSERT INTO notes (content) VALUES ('from the future');"));
            raw.exec(QStringLiteral("PRAGMA user_version = 5;"));
        }
        const QByteArray before = fileHash(path());

        auto db = open();
        const QString message = QStringLiteral("This notes database was made by a newer version of Quillery.");
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                await(db->getAllNotesDesc());
                QFAIL("reading a newer store must fail");
            } catch (const DatabaseError &error) {
                QCOMPARE(QString::fromUtf8(error.what()), message);
            }
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db->addNote(QStringLiteral("now"))));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db->createStack(QStringLiteral("Stack"))));
        db.reset();

        QCOMPARE(fileHash(path()), before);
        QVERIFY(!QFile::exists(path() + QStringLiteral("-journal")));
    }

    void failsEveryStatementWhenTheFolderIsMissing()
    {
        auto directories = std::make_shared<FakeDirectories>(m_dir->path());
        directories->failing = true;

        AppDatabase db(AppDatabase::connectionIn(directories));
        QVERIFY_THROWS_EXCEPTION(DirectoryError, await(db.hasAnyNotes()));
        QVERIFY_THROWS_EXCEPTION(DirectoryError, await(db.addNote(QStringLiteral("lost"))));
    }

    void opensInTheDocumentsFolder()
    {
        AppDatabase db(AppDatabase::connectionIn(std::make_shared<FakeDirectories>(m_dir->path())));
        await(db.addNote(QStringLiteral("here")));
        QVERIFY(QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("documents/quillery.sqlite"))));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The tests wait for asynchronous answers, so they need an application object, though not a
// graphical one.
QTEST_GUILESS_MAIN(TestDatabaseSchema)
#include "tst_database_schema.moc"
