// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/sync_ledger.h"

#include "data/local/sqlite_connection.h"

#include <nlohmann/json.hpp>

namespace quillery::sync_ledger {

namespace {

// A version 4 UUID from SQLite's own functions, so another program's
// inserts get theirs from the triggers like ours.
constexpr const char *kUuid
    = "(lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-4' || substr(lower(hex(randomblob(2))), 2) "
      "|| '-' || substr('89ab', 1 + (abs(random()) % 4), 1) || substr(lower(hex(randomblob(2))), 2) || '-' || "
      "lower(hex(randomblob(6))))";

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The triggers of one table (KIND 0 for notes, 1 for stacks). A row given
// another id is the old row gone and a new one; a row deleted before it was
// ever sent leaves nothing to send. A record is added only where there is
// none, never by "OR IGNORE": a trigger fired by a foreign key's action (a
// stack's deletion clearing its notes' stack) runs under that action's
// conflict rule, which aborts, so an ignored conflict would fail the deletion.
constexpr const char *kTriggers
    = "CREATE TRIGGER IF NOT EXISTS \"quillery_sync_TABLE_inserted\" AFTER INSERT ON \"TABLEs\" BEGIN "
      "INSERT INTO \"quillery_sync_records\" (\"doc_id\", \"kind\", \"row_id\", \"pending\") "
      "SELECT UUID, KIND, new.\"id\", 1 WHERE NOT EXISTS (SELECT 1 FROM \"quillery_sync_records\" "
      "WHERE \"kind\" = KIND AND \"row_id\" = new.\"id\"); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_sync_TABLE_updated\" AFTER UPDATE ON \"TABLEs\" BEGIN "
      "DELETE FROM \"quillery_sync_records\" WHERE \"kind\" = KIND AND \"row_id\" = old.\"id\" "
      "AND old.\"id\" <> new.\"id\" AND \"rev\" IS NULL; "
      "UPDATE \"quillery_sync_records\" SET \"row_id\" = NULL, \"pending\" = 1, \"edits\" = \"edits\" + 1 "
      "WHERE \"kind\" = KIND AND \"row_id\" = old.\"id\" AND old.\"id\" <> new.\"id\"; "
      "UPDATE \"quillery_sync_records\" SET \"pending\" = 1, \"edits\" = \"edits\" + 1 "
      "WHERE \"kind\" = KIND AND \"row_id\" = new.\"id\"; "
      "INSERT INTO \"quillery_sync_records\" (\"doc_id\", \"kind\", \"row_id\", \"pending\") "
      "SELECT UUID, KIND, new.\"id\", 1 WHERE NOT EXISTS (SELECT 1 FROM \"quillery_sync_records\" "
      "WHERE \"kind\" = KIND AND \"row_id\" = new.\"id\"); END;"
      "CREATE TRIGGER IF NOT EXISTS \"quillery_sync_TABLE_deleted\" AFTER DELETE ON \"TABLEs\" BEGIN "
      "DELETE FROM \"quillery_sync_records\" WHERE \"kind\" = KIND AND \"row_id\" = old.\"id\" AND \"rev\" IS NULL; "
      "UPDATE \"quillery_sync_records\" SET \"row_id\" = NULL, \"pending\" = 1, \"edits\" = \"edits\" + 1 "
      "WHERE \"kind\" = KIND AND \"row_id\" = old.\"id\"; END;";

std::string triggersFor(const char *table, const char *kind)
{
    return replaceAll(replaceAll(replaceAll(kTriggers, "TABLE", table), "KIND", kind), "UUID", kUuid);
}

constexpr const char *kCreate
    = "CREATE TABLE IF NOT EXISTS \"quillery_sync_records\" ("
      "\"doc_id\" TEXT NOT NULL PRIMARY KEY, "
      "\"kind\" INTEGER NOT NULL, "
      "\"row_id\" INTEGER NULL, "
      "\"rev\" TEXT NULL, "
      "\"ancestors\" TEXT NULL, "
      "\"pending\" INTEGER NOT NULL DEFAULT 1, "
      // Counts the changes made here: a revision read for sending settles
      // its record only if no change came after it was read.
      "\"edits\" INTEGER NOT NULL DEFAULT 0, "
      "\"attachment_key\" TEXT NULL, \"attachment_file\" TEXT NULL, \"attachment_digest\" TEXT NULL);"
      "CREATE TABLE IF NOT EXISTS \"quillery_sync_losers\" (\"doc_id\" TEXT NOT NULL, \"rev\" TEXT NOT NULL, "
      "\"revisions\" TEXT NOT NULL, PRIMARY KEY (\"doc_id\", \"rev\")) WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS \"quillery_sync_links\" (\"doc_id\" TEXT NOT NULL PRIMARY KEY, "
      "\"stack\" TEXT NULL, \"reply_to\" TEXT NULL) WITHOUT ROWID;"
      "CREATE UNIQUE INDEX IF NOT EXISTS \"quillery_sync_rows\" ON \"quillery_sync_records\" (\"kind\", \"row_id\") "
      "WHERE \"row_id\" IS NOT NULL;"
      "CREATE INDEX IF NOT EXISTS \"quillery_sync_pending\" ON \"quillery_sync_records\" (\"pending\", \"kind\") "
      "WHERE \"pending\" = 1;"
      "CREATE TABLE IF NOT EXISTS \"quillery_sync_state\" (\"key\" TEXT NOT NULL PRIMARY KEY, \"value\" TEXT) "
      "WITHOUT ROWID;";

constexpr const char *kRecordColumns = "\"doc_id\", \"kind\", \"row_id\", \"rev\", \"ancestors\", \"pending\", "
                                       "\"edits\", \"attachment_key\", \"attachment_file\", \"attachment_digest\"";

std::optional<std::string> optionalUtf8(const sqlite::Statement &row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return std::string(row.utf8(column));
}

void bindOptional(sqlite::Statement &statement, int index, const std::optional<std::string> &value)
{
    if (value)
        statement.bindUtf8(index, *value);
    else
        statement.bindNull(index);
}

Record recordFrom(const sqlite::Statement &row)
{
    Record record;
    record.docId = std::string(row.utf8(0));
    record.kind = row.int64(1) == 1 ? Kind::Stack : Kind::Note;
    record.rowId = row.optionalInt64(2);
    if (!row.isNull(3))
        record.rev = std::string(row.utf8(3));
    if (!row.isNull(4)) {
        const auto ancestors = nlohmann::json::parse(row.utf8(4), nullptr, false);
        if (ancestors.is_array()) {
            for (const auto &hash : ancestors) {
                if (hash.is_string())
                    record.ancestors.push_back(hash.get<std::string>());
            }
        }
    }
    record.pending = row.int64(5) != 0;
    record.edits = row.int64(6);
    record.attachmentKey = optionalUtf8(row, 7);
    record.attachmentFile = optionalUtf8(row, 8);
    record.attachmentDigest = optionalUtf8(row, 9);
    return record;
}

std::string ancestorsText(const Record &record)
{
    return nlohmann::json(record.ancestors).dump();
}

} // namespace

bool isInstalled(sqlite::Connection &db)
{
    auto found = db.cached("SELECT count(*) FROM \"sqlite_master\" WHERE \"name\" IN ('quillery_sync_records', "
                           "'quillery_sync_state', 'quillery_sync_losers', 'quillery_sync_links', "
                           "'quillery_sync_note_inserted', 'quillery_sync_note_updated', "
                           "'quillery_sync_note_deleted', 'quillery_sync_stack_inserted', "
                           "'quillery_sync_stack_updated', 'quillery_sync_stack_deleted');");
    found.step();
    const bool all = found.int64(0) == 10;
    found.reset();
    return all;
}

namespace {

constexpr const char *kBackfillKey = "backfill_after";

} // namespace

void install(sqlite::Connection &db, bool notesNow)
{
    db.beforeWrite();
    db.exec("BEGIN IMMEDIATE;");
    try {
        db.exec(kCreate);
        db.exec((triggersFor("stack", "1") + triggersFor("note", "0")).c_str());
        // Stacks that have no record, first, so a batch sends them before
        // the notes in them.
        db.exec(replaceAll("INSERT INTO \"quillery_sync_records\" (\"doc_id\", \"kind\", \"row_id\", "
                           "\"pending\") SELECT UUID, 1, s.\"id\", 1 FROM \"stacks\" AS s WHERE NOT EXISTS (SELECT 1 "
                           "FROM \"quillery_sync_records\" AS r WHERE r.\"kind\" = 1 AND r.\"row_id\" = s.\"id\") "
                           "ORDER BY s.\"id\";",
            "UUID", kUuid)
                    .c_str());
        // The notes follow, a slice at a time (backfill), or all at once.
        setState(db, kBackfillKey, "0");
        db.exec("COMMIT;");
    } catch (...) {
        db.exec("ROLLBACK;");
        throw;
    }
    if (notesNow) {
        while (backfill(db, 1 << 30) > 0) {
        }
    }
}

int backfill(sqlite::Connection &db, int limit)
{
    const std::optional<std::string> after = state(db, kBackfillKey);
    if (!after)
        return 0;
    db.beforeWrite();
    db.exec("BEGIN IMMEDIATE;");
    try {
        const qint64 from = std::stoll(*after);
        auto last = db.cached("SELECT max(\"id\"), count(*) FROM (SELECT \"id\" FROM \"notes\" WHERE \"id\" > ?1 "
                              "ORDER BY \"id\" LIMIT ?2);");
        last.bind(1, from);
        last.bind(2, qint64(limit));
        last.step();
        const std::optional<qint64> until = last.optionalInt64(0);
        const int count = int(last.int64(1));
        last.reset();
        if (!until) {
            auto done = db.cached("DELETE FROM \"quillery_sync_state\" WHERE \"key\" = ?1;");
            done.bindUtf8(1, kBackfillKey);
            done.step();
        } else {
            auto fill = db.cached(replaceAll(
                "INSERT INTO \"quillery_sync_records\" (\"doc_id\", \"kind\", \"row_id\", \"pending\") SELECT UUID, "
                "0, n.\"id\", 1 FROM \"notes\" AS n WHERE n.\"id\" > ?1 AND n.\"id\" <= ?2 AND NOT EXISTS (SELECT 1 "
                "FROM \"quillery_sync_records\" AS r WHERE r.\"kind\" = 0 AND r.\"row_id\" = n.\"id\") ORDER BY "
                "n.\"id\";",
                "UUID", kUuid));
            fill.bind(1, from);
            fill.bind(2, *until);
            fill.step();
            setState(db, kBackfillKey, std::to_string(*until));
        }
        db.exec("COMMIT;");
        return until ? count : 0;
    } catch (...) {
        db.exec("ROLLBACK;");
        throw;
    }
}

void remove(sqlite::Connection &db)
{
    db.beforeWrite();
    db.exec(
        "BEGIN IMMEDIATE;"
        "DROP TRIGGER IF EXISTS \"quillery_sync_note_inserted\"; DROP TRIGGER IF EXISTS \"quillery_sync_note_updated\";"
        "DROP TRIGGER IF EXISTS \"quillery_sync_note_deleted\"; DROP TRIGGER IF EXISTS "
        "\"quillery_sync_stack_inserted\";"
        "DROP TRIGGER IF EXISTS \"quillery_sync_stack_updated\"; DROP TRIGGER IF EXISTS "
        "\"quillery_sync_stack_deleted\";"
        "DROP TABLE IF EXISTS \"quillery_sync_records\"; DROP TABLE IF EXISTS \"quillery_sync_state\";"
        "DROP TABLE IF EXISTS \"quillery_sync_losers\"; DROP TABLE IF EXISTS \"quillery_sync_links\";"
        "COMMIT;");
}

namespace {

std::optional<Record> firstRecord(sqlite::Statement &find)
{
    if (!find.step())
        return std::nullopt;
    Record record = recordFrom(find);
    find.reset();
    return record;
}

} // namespace

std::optional<Record> recordOf(sqlite::Connection &db, Kind kind, qint64 rowId)
{
    auto find = db.cached(std::string("SELECT ") + kRecordColumns
        + " FROM \"quillery_sync_records\" WHERE \"kind\" = ?1 AND \"row_id\" = ?2;");
    find.bind(1, qint64(kind));
    find.bind(2, rowId);
    return firstRecord(find);
}

std::optional<Record> recordOf(sqlite::Connection &db, const std::string &docId)
{
    auto find
        = db.cached(std::string("SELECT ") + kRecordColumns + " FROM \"quillery_sync_records\" WHERE \"doc_id\" = ?1;");
    find.bindUtf8(1, docId);
    return firstRecord(find);
}

std::vector<Record> pending(sqlite::Connection &db, int limit)
{
    auto rows = db.cached(std::string("SELECT ") + kRecordColumns
        + " FROM \"quillery_sync_records\" WHERE \"pending\" = 1 ORDER BY \"kind\" DESC, \"rowid\" LIMIT ?1;");
    rows.bind(1, qint64(limit));
    std::vector<Record> records;
    while (rows.step())
        records.push_back(recordFrom(rows));
    return records;
}

qint64 pendingCount(sqlite::Connection &db)
{
    auto counted = db.cached("SELECT count(*) FROM \"quillery_sync_records\" WHERE \"pending\" = 1;");
    counted.step();
    const qint64 count = counted.int64(0);
    counted.reset();
    return count;
}

bool settle(sqlite::Connection &db, const Record &record)
{
    db.beforeWrite();
    auto update = db.cached("UPDATE \"quillery_sync_records\" SET \"rev\" = ?2, \"ancestors\" = ?3, "
                            "\"pending\" = (\"edits\" <> ?4), \"attachment_key\" = ?5, \"attachment_file\" = ?6, "
                            "\"attachment_digest\" = ?7 WHERE \"doc_id\" = ?1;");
    update.bindUtf8(1, record.docId);
    if (record.rev)
        update.bindUtf8(2, *record.rev);
    else
        update.bindNull(2);
    update.bindUtf8(3, ancestorsText(record));
    update.bind(4, record.edits);
    bindOptional(update, 5, record.attachmentKey);
    bindOptional(update, 6, record.attachmentFile);
    bindOptional(update, 7, record.attachmentDigest);
    update.step();
    auto still = db.cached("SELECT \"pending\" FROM \"quillery_sync_records\" WHERE \"doc_id\" = ?1;");
    still.bindUtf8(1, record.docId);
    const bool settled = still.step() && still.int64(0) == 0;
    still.reset();
    return settled;
}

void adopt(sqlite::Connection &db, const Record &record)
{
    db.beforeWrite();
    // The row's own trigger gave it a record of its own as it was inserted;
    // the document's id takes its place.
    if (record.rowId) {
        auto drop = db.cached(
            "DELETE FROM \"quillery_sync_records\" WHERE \"kind\" = ?1 AND \"row_id\" = ?2 AND \"doc_id\" <> ?3;");
        drop.bind(1, qint64(record.kind));
        drop.bind(2, *record.rowId);
        drop.bindUtf8(3, record.docId);
        drop.step();
    }
    auto put = db.cached("INSERT OR REPLACE INTO \"quillery_sync_records\" (\"doc_id\", \"kind\", \"row_id\", \"rev\", "
                         "\"ancestors\", \"pending\", \"edits\", \"attachment_key\", \"attachment_file\", "
                         "\"attachment_digest\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9);");
    put.bindUtf8(1, record.docId);
    put.bind(2, qint64(record.kind));
    put.bind(3, record.rowId);
    if (record.rev)
        put.bindUtf8(4, *record.rev);
    else
        put.bindNull(4);
    put.bindUtf8(5, ancestorsText(record));
    put.bind(6, qint64(record.pending ? 1 : 0));
    bindOptional(put, 7, record.attachmentKey);
    bindOptional(put, 8, record.attachmentFile);
    bindOptional(put, 9, record.attachmentDigest);
    put.step();
}

void setPending(sqlite::Connection &db, const std::string &docId, bool pending)
{
    db.beforeWrite();
    auto update = db.cached("UPDATE \"quillery_sync_records\" SET \"pending\" = ?2 WHERE \"doc_id\" = ?1;");
    update.bindUtf8(1, docId);
    update.bind(2, qint64(pending ? 1 : 0));
    update.step();
}

void rename(sqlite::Connection &db, const std::string &from, const std::string &to)
{
    db.beforeWrite();
    auto update = db.cached("UPDATE \"quillery_sync_records\" SET \"doc_id\" = ?2 WHERE \"doc_id\" = ?1;");
    update.bindUtf8(1, from);
    update.bindUtf8(2, to);
    update.step();
}

void forget(sqlite::Connection &db, const std::string &docId)
{
    db.beforeWrite();
    auto drop = db.cached("DELETE FROM \"quillery_sync_records\" WHERE \"doc_id\" = ?1;");
    drop.bindUtf8(1, docId);
    drop.step();
}

void addLoser(sqlite::Connection &db, const Loser &loser)
{
    db.beforeWrite();
    auto put = db.cached("INSERT OR REPLACE INTO \"quillery_sync_losers\" (\"doc_id\", \"rev\", \"revisions\") "
                         "VALUES (?1, ?2, ?3);");
    put.bindUtf8(1, loser.docId);
    put.bindUtf8(2, loser.rev);
    put.bindUtf8(3, loser.revisions);
    put.step();
}

std::vector<Loser> losers(sqlite::Connection &db, int limit)
{
    auto rows = db.cached("SELECT \"doc_id\", \"rev\", \"revisions\" FROM \"quillery_sync_losers\" LIMIT ?1;");
    rows.bind(1, qint64(limit));
    std::vector<Loser> found;
    while (rows.step())
        found.push_back(Loser{std::string(rows.utf8(0)), std::string(rows.utf8(1)), std::string(rows.utf8(2))});
    return found;
}

void dropLoser(sqlite::Connection &db, const Loser &loser)
{
    db.beforeWrite();
    auto drop = db.cached("DELETE FROM \"quillery_sync_losers\" WHERE \"doc_id\" = ?1 AND \"rev\" = ?2;");
    drop.bindUtf8(1, loser.docId);
    drop.bindUtf8(2, loser.rev);
    drop.step();
}

void setLink(sqlite::Connection &db, const Link &link)
{
    db.beforeWrite();
    if (!link.stack && !link.replyTo) {
        dropLink(db, link.docId);
        return;
    }
    auto put = db.cached("INSERT OR REPLACE INTO \"quillery_sync_links\" (\"doc_id\", \"stack\", \"reply_to\") "
                         "VALUES (?1, ?2, ?3);");
    put.bindUtf8(1, link.docId);
    bindOptional(put, 2, link.stack);
    bindOptional(put, 3, link.replyTo);
    put.step();
}

std::vector<Link> links(sqlite::Connection &db)
{
    auto rows = db.cached("SELECT \"doc_id\", \"stack\", \"reply_to\" FROM \"quillery_sync_links\";");
    std::vector<Link> found;
    while (rows.step())
        found.push_back(Link{std::string(rows.utf8(0)), optionalUtf8(rows, 1), optionalUtf8(rows, 2)});
    return found;
}

void dropLink(sqlite::Connection &db, const std::string &docId)
{
    db.beforeWrite();
    auto drop = db.cached("DELETE FROM \"quillery_sync_links\" WHERE \"doc_id\" = ?1;");
    drop.bindUtf8(1, docId);
    drop.step();
}

std::optional<std::string> state(sqlite::Connection &db, const std::string &key)
{
    auto read = db.cached("SELECT \"value\" FROM \"quillery_sync_state\" WHERE \"key\" = ?1;");
    read.bindUtf8(1, key);
    if (!read.step() || read.isNull(0))
        return std::nullopt;
    std::string value(read.utf8(0));
    read.reset();
    return value;
}

void setState(sqlite::Connection &db, const std::string &key, const std::string &value)
{
    db.beforeWrite();
    auto write = db.cached("INSERT OR REPLACE INTO \"quillery_sync_state\" (\"key\", \"value\") VALUES (?1, ?2);");
    write.bindUtf8(1, key);
    write.bindUtf8(2, value);
    write.step();
}

} // namespace quillery::sync_ledger
