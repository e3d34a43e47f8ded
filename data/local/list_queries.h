// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/listed_note.h"
#include "data/local/note_scope.h"
#include "data/local/store_changes.h"
#include "platform/app_export.h"

#include <QList>

namespace quillery::sqlite {
class Connection;
class Statement;
} // namespace quillery::sqlite

// The statements behind the lists: a window of a list, its length, rows by
// id and a row's place, each reading only what a window shows (the orders
// run on the indexes, so a list of a million notes costs what a list of a
// hundred does), and the change log that tells the lists what a write did.
namespace quillery::list_queries {

// Fills a note from a row whose first columns are, in this order, id,
// content, created_at, attachment_type, attachment_path,
// attachment_duration_ms, stack_id and reply_to_id.
APP_EXPORT void readNote(const sqlite::Statement &row, Note &note);

// The window's rows, in the list's order.
APP_EXPORT QList<ListedNote> window(sqlite::Connection &db, const NoteScope &scope, const ListWindow &window);
APP_EXPORT qint64 count(sqlite::Connection &db, const NoteScope &scope);
// Those of the notes that exist, in no particular order.
APP_EXPORT QList<ListedNote> byIds(sqlite::Connection &db, const QList<qint64> &ids);
// How many of the scope's notes come before `key` in its order.
APP_EXPORT qint64 rowOf(sqlite::Connection &db, const NoteScope &scope, NoteKey key);

// The change log's newest entry; 0 when it is empty.
APP_EXPORT qint64 lastChange(sqlite::Connection &db);
// What the log holds after `after`, one entry per row (a note inserted and
// deleted again is left out), with the rows of the changed notes while they
// are few. Returns the last entry read.
APP_EXPORT qint64 readChanges(sqlite::Connection &db, qint64 after, StoreChanges &changes);
// Forgets the log's entries up to `upTo`, once every reader has read them
// (the log's instance stays).
APP_EXPORT void pruneChanges(sqlite::Connection &db, qint64 upTo);

} // namespace quillery::list_queries
