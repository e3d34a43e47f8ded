// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/schema.h"

#include "data/local/database_error.h"
#include "data/local/sqlite_connection.h"

#include <QString>

#include <string>

namespace quillery::schema {

namespace {

constexpr const char *kCreateStacks
    = "CREATE TABLE IF NOT EXISTS \"stacks\" ("
      "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
      "\"name\" TEXT NOT NULL, "
      "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));";

constexpr const char *kCreateNotes
    = "CREATE TABLE IF NOT EXISTS \"notes\" ("
      "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
      "\"content\" TEXT NOT NULL, "
      "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
      "\"attachment_type\" TEXT NULL, "
      "\"attachment_path\" TEXT NULL, "
      "\"attachment_duration_ms\" INTEGER NULL, "
      "\"stack_id\" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL, "
      "\"reply_to_id\" INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE);";

// Indexes behind the orderings and look-ups of the operations below; they
// leave the two tables' definitions as they are. The timeline's index holds
// every column a list needs but the text, so a list of 100,000 notes reads a
// few megabytes of index instead of every text in the file. It also serves
// the ordering the plain index on "created_at" served before it: notes of the
// same second stay in the order they were written.
constexpr const char *kCreateIndexes
    = "DROP INDEX IF EXISTS \"notes_created_at\";"
      "CREATE INDEX IF NOT EXISTS \"notes_timeline\" ON \"notes\" (\"created_at\", \"id\", \"stack_id\", "
      "\"reply_to_id\", "
      "\"attachment_type\", \"attachment_path\", \"attachment_duration_ms\");"
      "CREATE INDEX IF NOT EXISTS \"notes_stack_created_at\" ON \"notes\" (\"stack_id\", \"created_at\");"
      // A thread's replies in their order; it also finds a note's replies.
      "DROP INDEX IF EXISTS \"notes_reply_to_id\";"
      "CREATE INDEX IF NOT EXISTS \"notes_replies\" ON \"notes\" (\"reply_to_id\", \"created_at\");"
      "CREATE INDEX IF NOT EXISTS \"stacks_created_at\" ON \"stacks\" (\"created_at\");";

// Every write to the two tables, by whichever program makes it, leaves a row
// here: which row, how, and (for notes) its creation time, the old one for a
// deletion. The lists learn from it which rows a write touched, the search
// index which texts to read again. Written by triggers that use nothing but
// SQLite itself, so another program that follows the schema keeps it right
// without knowing it; the two tables themselves stay as they are.
constexpr const char *kCreateChangeLog
    = "CREATE TABLE IF NOT EXISTS \"quillery_changes\" ("
      "\"seq\" INTEGER PRIMARY KEY AUTOINCREMENT, "
      "\"kind\" INTEGER NOT NULL, " // 0 a note, 1 a stack
      "\"row_id\" INTEGER NOT NULL, "
      "\"op\" INTEGER NOT NULL, " // 0 inserted, 1 updated, 2 deleted, 3 moved from
      // A note's creation time, stack and the note it answers: the old ones
      // for a deletion and a move, the new ones otherwise.
      "\"created_at\" INTEGER NULL, "
      "\"stack_id\" INTEGER NULL, "
      "\"reply_to_id\" INTEGER NULL);"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_note_inserted\" AFTER INSERT ON \"notes\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
      "\"reply_to_id\") VALUES (0, new.\"id\", 0, new.\"created_at\", new.\"stack_id\", new.\"reply_to_id\"); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_note_updated\" AFTER UPDATE ON \"notes\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
      "\"reply_to_id\") SELECT 0, old.\"id\", 2, old.\"created_at\", old.\"stack_id\", old.\"reply_to_id\" "
      "WHERE old.\"id\" <> new.\"id\"; "
      // A note that moves (to another stack, thread or time) leaves its old
      // place first, so a list it left can tell without reading again.
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
      "\"reply_to_id\") SELECT 0, old.\"id\", 3, old.\"created_at\", old.\"stack_id\", old.\"reply_to_id\" "
      "WHERE old.\"id\" = new.\"id\" AND (old.\"created_at\" IS NOT new.\"created_at\" "
      "OR old.\"stack_id\" IS NOT new.\"stack_id\" OR old.\"reply_to_id\" IS NOT new.\"reply_to_id\"); "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
      "\"reply_to_id\") VALUES (0, new.\"id\", CASE WHEN old.\"id\" <> new.\"id\" THEN 0 ELSE 1 END, "
      "new.\"created_at\", new.\"stack_id\", new.\"reply_to_id\"); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_note_deleted\" AFTER DELETE ON \"notes\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
      "\"reply_to_id\") VALUES (0, old.\"id\", 2, old.\"created_at\", old.\"stack_id\", old.\"reply_to_id\"); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_stack_inserted\" AFTER INSERT ON \"stacks\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\") VALUES (1, new.\"id\", 0); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_stack_updated\" AFTER UPDATE ON \"stacks\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\") "
      "SELECT 1, old.\"id\", 2 WHERE old.\"id\" <> new.\"id\"; "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\") "
      "VALUES (1, new.\"id\", CASE WHEN old.\"id\" <> new.\"id\" THEN 0 ELSE 1 END); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_stack_deleted\" AFTER DELETE ON \"stacks\" BEGIN "
      "INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\") VALUES (1, old.\"id\", 2); END;";

std::string addColumn(const char *table, const char *definition)
{
    return std::string("ALTER TABLE \"") + table + "\" ADD COLUMN " + definition + ";";
}

} // namespace

const char *createStacksTableSql()
{
    return kCreateStacks;
}

const char *createNotesTableSql()
{
    return kCreateNotes;
}

int storedVersion(sqlite::Connection &db)
{
    auto statement = db.cached("PRAGMA user_version;");
    statement.step();
    return int(statement.int64(0));
}

void createCurrent(sqlite::Connection &db)
{
    db.exec(kCreateStacks);
    db.exec(kCreateNotes);
}

void migrateTo2(sqlite::Connection &db)
{
    db.exec(addColumn("notes", "\"attachment_type\" TEXT NULL").c_str());
    db.exec(addColumn("notes", "\"attachment_path\" TEXT NULL").c_str());
    db.exec(addColumn("notes", "\"attachment_duration_ms\" INTEGER NULL").c_str());
}

void migrateTo3(sqlite::Connection &db)
{
    db.exec(kCreateStacks);
    db.exec(addColumn("notes", "\"stack_id\" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL").c_str());
}

void migrateTo4(sqlite::Connection &db)
{
    db.exec(addColumn("notes", "\"reply_to_id\" INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE").c_str());
}

void createIndexes(sqlite::Connection &db)
{
    db.exec(kCreateIndexes);
}

void createChangeLog(sqlite::Connection &db)
{
    db.exec(kCreateChangeLog);
}

namespace {

// Whether every index and trigger this version keeps is in the file already,
// so that opening it writes nothing.
bool hasEverything(sqlite::Connection &db)
{
    auto statement = db.cached("SELECT count(*) FROM \"sqlite_master\" WHERE \"name\" IN ("
                               "'notes_timeline', 'notes_stack_created_at', 'notes_replies', 'stacks_created_at', "
                               "'quillery_changes', 'quillery_note_inserted', 'quillery_note_updated', "
                               "'quillery_note_deleted', 'quillery_stack_inserted', 'quillery_stack_updated', "
                               "'quillery_stack_deleted');");
    statement.step();
    return statement.int64(0) == 11;
}

// The file brought to this version, with this program's indexes and change
// log, in one transaction: an interrupted upgrade leaves the old version
// intact.
void completeFile(sqlite::Connection &db, int stored)
{
    db.exec("BEGIN IMMEDIATE;");
    try {
        if (stored == 0) {
            createCurrent(db);
        } else {
            if (stored < 2)
                migrateTo2(db);
            if (stored < 3)
                migrateTo3(db);
            if (stored < 4)
                migrateTo4(db);
        }
        if (stored != currentVersion)
            db.exec(("PRAGMA user_version = " + std::to_string(currentVersion) + ";").c_str());
        createIndexes(db);
        createChangeLog(db);
        db.exec("COMMIT;");
    } catch (...) {
        db.exec("ROLLBACK;");
        throw;
    }
}

void setUpConnection(sqlite::Connection &db)
{
    db.exec("PRAGMA foreign_keys = ON;");
    // Lists read a window at a time, so SQLite's default cache (2 MB) holds
    // what they read again; counting a list's rows passes through its index
    // without keeping it.
    db.exec("PRAGMA cache_size = -2048;");
}

} // namespace

Opened prepare(sqlite::Connection &db)
{
    const int stored = storedVersion(db);
    if (stored > currentVersion) {
        // A later Quillery wrote this file; leave it exactly as it is.
        throw DatabaseError(ErrorKind::NewerDatabase, "This notes database was made by a newer version of Quillery.");
    }
    const bool readOnly = db.isReadOnly();
    // A file of this version with all it needs is read at once and checked
    // beside the reads; nothing is written to it before the check is done.
    // Any other file is checked first, since opening it writes.
    const bool ready = stored == currentVersion && (readOnly || hasEverything(db));
    // A file of this version that lacks this program's indexes and log (an
    // older copy, a restored one, another program's) is read at once too,
    // through the indexes it has. The rest is made before the first write,
    // once the check beside the first reads has cleared the file, or when
    // the first screen is up (finishOpening()), and not before the first
    // frame. (A read-only file is ready as it is: its reads work without
    // the indexes, and nothing is written to it that the log would record.)
    if (stored == currentVersion && !ready) {
        db.setPendingUpgrade([stored](sqlite::Connection &connection) { completeFile(connection, stored); });
        setUpConnection(db);
        return Opened::CheckInBackground;
    }
    if (stored > 0 && !ready)
        checkIntact(db);
    if (stored != currentVersion) {
        if (readOnly) {
            throw DatabaseError(
                ErrorKind::DatabaseReadOnly, "The notes database needs an upgrade, but it can only be read.");
        }
        completeFile(db, stored);
    }
    setUpConnection(db);
    return ready ? Opened::CheckInBackground : Opened::Checked;
}

void checkIntact(sqlite::Connection &db)
{
    // A quick structural check before anything is written: a damaged file is
    // left exactly as it is found.
    auto statement = db.prepare("PRAGMA quick_check(1);");
    if (!statement.step())
        return;
    const QString verdict = statement.text(0);
    if (verdict != QLatin1String("ok"))
        throw DatabaseError(ErrorKind::DatabaseDamaged, "The notes database is damaged: " + verdict.toStdString());
}

} // namespace quillery::schema
