// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace quillery::sqlite {
class Connection;
}

// What sync keeps of each stack and note, in two tables of its own in the
// notes file: the record's UUID (its id on every machine), the revision it
// was last sent or received as, and whether it changed here since. Triggers
// that use nothing but SQLite itself keep it in the same transaction as the
// change: a row written here or by another program gets its UUID as it is
// inserted, an edit marks its record, and a deletion leaves the record as a
// tombstone to send. The "notes" and "stacks" tables stay as they are.
// Used on the store's worker thread.
namespace quillery::sync_ledger {

enum class Kind { Note = 0, Stack = 1 };

struct APP_EXPORT Record {
    std::string docId;
    Kind kind = Kind::Note;
    // The row, or nothing once it is gone.
    std::optional<qint64> rowId;
    std::optional<std::string> rev;
    // The hashes of the revisions before `rev`, newest first.
    std::vector<std::string> ancestors;
    bool pending = false;
    // How many changes were made here to the record so far.
    qint64 edits = 0;
    // The attachment `rev` carries: its key in the document, the file here
    // that holds its bytes, and its digest as the server writes it.
    std::optional<std::string> attachmentKey;
    std::optional<std::string> attachmentFile;
    std::optional<std::string> attachmentDigest;
    bool operator==(const Record &) const = default;
};

// Makes the tables and triggers (once; a later call keeps what is there)
// and gives a record to every row that has none yet: the rows written before
// sync was set up, or while another program had the triggers dropped. The
// notes' records come at once, or, without `notesNow`, from backfill().
APP_EXPORT void install(sqlite::Connection &db, bool notesNow = true);
// Gives the next `limit` notes without a record theirs, each call in a
// transaction of its own (a million notes would hold the store for seconds
// in one); how many notes it went over, 0 once every note has its record.
// Goes on where it stopped when it was cut short.
APP_EXPORT int backfill(sqlite::Connection &db, int limit);
// Whether the file has the ledger.
APP_EXPORT bool isInstalled(sqlite::Connection &db);
// Drops the tables and triggers: sync is turned off and forgets the server.
APP_EXPORT void remove(sqlite::Connection &db);

// The record of a row, or of a document.
APP_EXPORT std::optional<Record> recordOf(sqlite::Connection &db, Kind kind, qint64 rowId);
APP_EXPORT std::optional<Record> recordOf(sqlite::Connection &db, const std::string &docId);
// The records changed here since they were last sent, at most `limit`:
// stacks first (notes point at them), then in the order the records were made.
APP_EXPORT std::vector<Record> pending(sqlite::Connection &db, int limit);
APP_EXPORT qint64 pendingCount(sqlite::Connection &db);
// Notes the revision a record, as read by pending(), was sent as. It stays
// pending (and false is returned) when it changed again since it was read:
// that change is sent next time.
APP_EXPORT bool settle(sqlite::Connection &db, const Record &record);
// A record for a document that came from elsewhere, for the row it became.
APP_EXPORT void adopt(sqlite::Connection &db, const Record &record);
// Sets whether the record is to be sent, whatever a trigger made of it.
APP_EXPORT void setPending(sqlite::Connection &db, const std::string &docId, bool pending);
// Gives a record another id (one never sent yet).
APP_EXPORT void rename(sqlite::Connection &db, const std::string &from, const std::string &to);
// Drops a record that has nothing left to tell.
APP_EXPORT void forget(sqlite::Connection &db, const std::string &docId);

// A losing revision of a conflict, to be closed on the server with a
// tombstone once its text is kept (its `_revisions`, as JSON).
struct APP_EXPORT Loser {
    std::string docId;
    std::string rev;
    std::string revisions;
    bool operator==(const Loser &) const = default;
};
APP_EXPORT void addLoser(sqlite::Connection &db, const Loser &loser);
APP_EXPORT std::vector<Loser> losers(sqlite::Connection &db, int limit);
APP_EXPORT void dropLoser(sqlite::Connection &db, const Loser &loser);

// A note whose stack or thread came before the record it points at: the
// link is made once that record arrives.
struct APP_EXPORT Link {
    std::string docId;
    std::optional<std::string> stack;
    std::optional<std::string> replyTo;
};
APP_EXPORT void setLink(sqlite::Connection &db, const Link &link);
APP_EXPORT std::vector<Link> links(sqlite::Connection &db);
APP_EXPORT void dropLink(sqlite::Connection &db, const std::string &docId);

// A value sync keeps beside the records (checkpoints, the replication id).
APP_EXPORT std::optional<std::string> state(sqlite::Connection &db, const std::string &key);
APP_EXPORT void setState(sqlite::Connection &db, const std::string &key, const std::string &value);

} // namespace quillery::sync_ledger
