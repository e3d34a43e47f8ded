// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery::sqlite {
class Connection;
}

// The notes file's schema, version by version. The file's "user_version"
// says which version it holds; each step below takes a file from the version
// before to its own, and a file is upgraded through every step it lacks in
// one transaction. The "notes" and "stacks" tables are the contract with the
// files older versions and other programs wrote: they are only ever added to.
namespace quillery::schema {

inline constexpr int currentVersion = 4;

// How a file came out of prepare(): checked already (a new file, or one that
// opening wrote to), or to be checked beside the first reads and before the
// first write.
enum class Opened { Checked, CheckInBackground };

// Makes a file of the current version usable, creating or upgrading it
// first: throws DatabaseError (NewerDatabase) for a file of a later version,
// (DatabaseDamaged) for a damaged one, (DatabaseReadOnly) for one that needs
// an upgrade it cannot take. Run once, before the first statement.
APP_EXPORT Opened prepare(sqlite::Connection &db);

// Throws DatabaseError (DatabaseDamaged) when SQLite's quick check finds the file damaged.
APP_EXPORT void checkIntact(sqlite::Connection &db);

// The stored version of the file; 0 for a new one.
APP_EXPORT int storedVersion(sqlite::Connection &db);

// Version 1: notes of text alone. Version 4 creates both tables whole.
void createCurrent(sqlite::Connection &db);
// Version 2: a note carries one photo or voice note.
void migrateTo2(sqlite::Connection &db);
// Version 3: stacks, and a note's stack.
void migrateTo3(sqlite::Connection &db);
// Version 4: replies.
void migrateTo4(sqlite::Connection &db);
// The indexes behind the store's orderings and look-ups.
void createIndexes(sqlite::Connection &db);
// The log of changes to both tables ("quillery_changes") and the triggers
// that keep it, whoever writes.
void createChangeLog(sqlite::Connection &db);

// The creating statements, exactly as the schema keeps them.
APP_EXPORT const char *createStacksTableSql();
APP_EXPORT const char *createNotesTableSql();

} // namespace quillery::schema
