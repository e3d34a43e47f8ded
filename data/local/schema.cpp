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
      "CREATE INDEX IF NOT EXISTS \"notes_reply_to_id\" ON \"notes\" (\"reply_to_id\");"
      "CREATE INDEX IF NOT EXISTS \"stacks_created_at\" ON \"stacks\" (\"created_at\");";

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

void prepare(sqlite::Connection &db)
{
    const int stored = storedVersion(db);
    if (stored > currentVersion) {
        // A later Quillery wrote this file; leave it exactly as it is.
        throw DatabaseError(ErrorKind::NewerDatabase, "This notes database was made by a newer version of Quillery.");
    }
    if (stored > 0)
        checkIntact(db);
    const bool readOnly = db.isReadOnly();
    if (stored != currentVersion) {
        if (readOnly) {
            throw DatabaseError(
                ErrorKind::DatabaseReadOnly, "The notes database needs an upgrade, but it can only be read.");
        }
        // One transaction, so an interrupted upgrade leaves the old version intact.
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
            db.exec(("PRAGMA user_version = " + std::to_string(currentVersion) + ";").c_str());
            createIndexes(db);
            db.exec("COMMIT;");
        } catch (...) {
            db.exec("ROLLBACK;");
            throw;
        }
    } else if (!readOnly) {
        // A read-only file is read as it is: its reads work without the indexes.
        createIndexes(db);
    }
    db.exec("PRAGMA foreign_keys = ON;");
    // Lists are read again after every write and whole tables are read by
    // the record reads: keep them in memory. (A list alone fills only a few
    // megabytes of this: it reads the timeline's index.)
    db.exec("PRAGMA cache_size = -32768;");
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
