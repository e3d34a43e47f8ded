// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/list_queries.h"

#include "data/local/sqlite_connection.h"

#include <QHash>

#include <algorithm>
#include <string>

namespace quillery::list_queries {

void readNote(const sqlite::Statement &row, Note &note)
{
    note.id = row.int64(0);
    note.content = row.text(1);
    note.createdAtMs = row.int64(2) * 1000;
    note.attachmentType = row.optionalText(3);
    note.attachmentPath = row.optionalText(4);
    note.attachmentDurationMs = row.optionalInt64(5);
    note.stackId = row.optionalInt64(6);
    note.replyToId = row.optionalInt64(7);
}

namespace {

// A note as a list shows it; the replies are counted on their own index.
std::string listedColumns(const std::string &replies)
{
    return "n.\"id\", CASE WHEN length(n.\"content\") > " + std::to_string(ListedNote::textLimit)
        + " THEN substr(n.\"content\", 1, " + std::to_string(ListedNote::textLimit)
        + ") ELSE n.\"content\" END, n.\"created_at\", n.\"attachment_type\", n.\"attachment_path\", "
          "n.\"attachment_duration_ms\", n.\"stack_id\", n.\"reply_to_id\", "
        + replies + ", length(n.\"content\") <= " + std::to_string(ListedNote::textLimit);
}
const std::string kListedColumns
    = listedColumns("(SELECT count(*) FROM \"notes\" AS r WHERE r.\"reply_to_id\" = n.\"id\")");
// The same before a file has its index of replies (its opening is not
// finished): counted per row, each count would read the whole table. They
// are counted afterwards instead, all in one pass (countReplies).
const std::string kListedColumnsUncounted = listedColumns("0");

std::string columnsFor(const sqlite::Connection &db)
{
    return db.hasPendingUpgrade() ? kListedColumnsUncounted : kListedColumns;
}

void countReplies(sqlite::Connection &db, QList<ListedNote> &rows)
{
    if (!db.hasPendingUpgrade() || rows.isEmpty())
        return;
    QHash<qint64, qsizetype> at;
    std::string ids = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        at.insert(rows.at(i).note.id, i);
        if (i > 0)
            ids += ',';
        ids += std::to_string(rows.at(i).note.id);
    }
    ids += ']';
    auto statement = db.cached("SELECT \"reply_to_id\", count(*) FROM \"notes\" WHERE \"reply_to_id\" IN "
                               "(SELECT \"value\" FROM json_each(?1)) GROUP BY \"reply_to_id\";");
    statement.bindUtf8(1, ids);
    while (statement.step()) {
        const auto found = at.constFind(statement.int64(0));
        if (found != at.constEnd())
            rows[*found].replyCount = int(statement.int64(1));
    }
}

ListedNote readListed(const sqlite::Statement &row)
{
    ListedNote listed;
    readNote(row, listed.note);
    listed.replyCount = int(row.int64(8));
    listed.textComplete = row.int64(9) != 0;
    return listed;
}

// The scope's condition on n, its parameter bound as ?9.
const char *filterOf(const NoteScope &scope)
{
    switch (scope.kind) {
    case NoteScope::Kind::Timeline:
        return "1";
    case NoteScope::Kind::Stack:
        return "n.\"stack_id\" = ?9";
    case NoteScope::Kind::Replies:
        return "n.\"reply_to_id\" = ?9";
    }
    return "1";
}

void bindScope(sqlite::Statement &statement, const NoteScope &scope)
{
    if (scope.kind != NoteScope::Kind::Timeline)
        statement.bind(9, scope.id);
}

// The list's order, or its reverse.
std::string orderOf(bool descending)
{
    return descending ? " ORDER BY n.\"created_at\" DESC, n.\"id\" DESC" : " ORDER BY n.\"created_at\", n.\"id\"";
}

// Rows strictly after the key (?1 seconds, ?2 id) in an order of that direction.
std::string beyond(bool descending)
{
    return descending ? " AND (n.\"created_at\", n.\"id\") < (?1, ?2)" : " AND (n.\"created_at\", n.\"id\") > (?1, ?2)";
}

} // namespace

QList<ListedNote> window(sqlite::Connection &db, const NoteScope &scope, const ListWindow &window)
{
    const bool descending = scope.newestFirst();
    // Windows before a row, and at the list's end, are read from the other
    // side and turned around.
    const bool reversed = window.from == ListWindow::From::End || window.from == ListWindow::From::Before
        || window.from == ListWindow::From::OffsetFromEnd;
    std::string sql = "SELECT " + columnsFor(db) + " FROM \"notes\" AS n WHERE " + filterOf(scope);
    if (window.from == ListWindow::From::After)
        sql += beyond(descending);
    else if (window.from == ListWindow::From::Before)
        sql += beyond(!descending);
    sql += orderOf(reversed ? !descending : descending) + " LIMIT ?3 OFFSET ?4;";
    auto statement = db.cached(sql);
    if (window.from == ListWindow::From::After || window.from == ListWindow::From::Before) {
        statement.bind(1, window.key.createdAtMs / 1000);
        statement.bind(2, window.key.id);
    }
    statement.bind(3, qint64(std::max(0, window.count)));
    const bool counted = window.from == ListWindow::From::Offset || window.from == ListWindow::From::OffsetFromEnd;
    statement.bind(4, counted ? std::max<qint64>(0, window.offset) : qint64(0));
    bindScope(statement, scope);
    QList<ListedNote> rows;
    rows.reserve(window.count);
    while (statement.step())
        rows.append(readListed(statement));
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    countReplies(db, rows);
    return rows;
}

qint64 count(sqlite::Connection &db, const NoteScope &scope)
{
    auto statement = db.cached(std::string("SELECT count(*) FROM \"notes\" AS n WHERE ") + filterOf(scope) + ";");
    bindScope(statement, scope);
    statement.step();
    return statement.int64(0);
}

QList<ListedNote> byIds(sqlite::Connection &db, const QList<qint64> &ids)
{
    QList<ListedNote> rows;
    rows.reserve(ids.size());
    auto statement = db.cached("SELECT " + columnsFor(db) + " FROM \"notes\" AS n WHERE n.\"id\" = ?1;");
    for (qint64 id : ids) {
        statement.bind(1, id);
        if (statement.step())
            rows.append(readListed(statement));
        statement.reset();
    }
    countReplies(db, rows);
    return rows;
}

qint64 rowOf(sqlite::Connection &db, const NoteScope &scope, NoteKey key)
{
    auto statement = db.cached(std::string("SELECT count(*) FROM \"notes\" AS n WHERE ") + filterOf(scope)
        + beyond(!scope.newestFirst()) + ";");
    statement.bind(1, key.createdAtMs / 1000);
    statement.bind(2, key.id);
    bindScope(statement, scope);
    statement.step();
    return statement.int64(0);
}

qint64 lastChange(sqlite::Connection &db)
{
    auto statement = db.cached("SELECT coalesce(max(\"seq\"), 0) FROM \"quillery_changes\";");
    statement.step();
    return statement.int64(0);
}

qint64 readChanges(sqlite::Connection &db, qint64 after, StoreChanges &changes)
{
    auto statement = db.cached("SELECT \"seq\", \"kind\", \"row_id\", \"op\", \"created_at\", \"stack_id\", "
                               "\"reply_to_id\" FROM \"quillery_changes\" WHERE \"seq\" > ?1 ORDER BY \"seq\";");
    statement.bind(1, after);
    qint64 last = after;
    // One entry per note, in the order first seen; what it comes to in the end.
    QHash<qint64, qsizetype> seen;
    QList<StoreChanges::NoteChange> notes;
    QList<bool> gone;
    while (statement.step()) {
        last = statement.int64(0);
        const qint64 kind = statement.int64(1);
        if (kind == 1)
            changes.stacksChanged = true;
        if (kind != 0)
            continue;
        const qint64 id = statement.int64(2);
        const qint64 op = statement.int64(3);
        const StoreChanges::Place place{
            statement.int64(4) * 1000, statement.optionalInt64(5), statement.optionalInt64(6)};
        const auto it = seen.constFind(id);
        if (it == seen.constEnd()) {
            StoreChanges::NoteChange change;
            change.id = id;
            // A move is an update whose place before is the one logged.
            change.op = op == 3 ? StoreChanges::Op::Updated : StoreChanges::Op(op);
            change.place = place;
            if (change.op != StoreChanges::Op::Inserted)
                change.before = place;
            seen.insert(id, notes.size());
            notes.append(change);
            gone.append(false);
            continue;
        }
        StoreChanges::NoteChange &earlier = notes[*it];
        if (op == 3)
            continue; // the place it left is the one it was seen at last
        if (op == qint64(StoreChanges::Op::Deleted)) {
            // Made and unmade within the same write: no one ever saw it.
            gone[*it] = earlier.op == StoreChanges::Op::Inserted;
            earlier.op = StoreChanges::Op::Deleted;
        } else if (earlier.op == StoreChanges::Op::Deleted) {
            earlier.op = StoreChanges::Op::Updated;
        }
        // Where the note is now (or was, last, before it went).
        earlier.place = place;
    }
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (!gone.at(i))
            changes.notes.append(notes.at(i));
    }
    QList<qint64> current;
    for (const StoreChanges::NoteChange &change : std::as_const(changes.notes)) {
        if (change.op != StoreChanges::Op::Deleted)
            current.append(change.id);
    }
    changes.rowsComplete = changes.notes.size() <= StoreChanges::rowLimit;
    if (changes.rowsComplete) {
        for (ListedNote &row : byIds(db, current))
            changes.rows.insert(row.note.id, std::move(row));
    }
    return last;
}

void pruneChanges(sqlite::Connection &db, qint64 upTo)
{
    auto statement = db.cached("DELETE FROM \"quillery_changes\" WHERE \"seq\" <= ?1 AND \"kind\" <> 2;");
    statement.bind(1, upTo);
    statement.step();
}

} // namespace quillery::list_queries
