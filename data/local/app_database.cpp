// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/app_database.h"

#include "data/local/database_error.h"
#include "data/local/list_queries.h"
#include "data/local/live_query.h"
#include "data/local/note_listing.h"
#include "data/local/schema.h"
#include "data/local/search_index.h"
#include "data/local/stored_time.h"
#include "platform/directories.h"
#include "platform/platform_services.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace quillery {

namespace {

constexpr const char *kNoteColumns = "\"id\", \"content\", \"created_at\", \"attachment_type\", \"attachment_path\", "
                                     "\"attachment_duration_ms\", \"stack_id\", \"reply_to_id\"";

// A record is filled already in its list, so nothing is moved after it is built.
using list_queries::readNote;

// Expects id, name and created_at in this order, as both allStacks and getStack select them.
NoteStack readStack(const sqlite::Statement &row)
{
    return NoteStack{row.int64(0), row.text(1), row.int64(2) * 1000};
}

QList<Note> selectNotes(
    sqlite::Connection &db, const std::string &where, const char *order, std::optional<qint64> argument)
{
    auto statement
        = db.cached(std::string("SELECT ") + kNoteColumns + " FROM \"notes\"" + where + " ORDER BY " + order + ";");
    if (argument)
        statement.bind(1, *argument);
    QList<Note> notes;
    while (statement.step())
        readNote(statement, notes.emplaceBack());
    return notes;
}

// Fills in the stored texts of the notes in `ids` that still exist.
template <class Each>
void readTexts(sqlite::Connection &db, const QList<qint64> &ids, Each each)
{
    auto statement = db.cached("SELECT \"content\" FROM \"notes\" WHERE \"id\" = ?;");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // The same statement serves every id, and SQLite refuses new bindings on a statement that
        // has been stepped until it is reset.
        statement.reset();
        statement.bind(1, ids.at(i));
        // An id without a note is skipped, so `each` gets the position in `ids` and not a running
        // count: for ids 5, 6 and 7 with 6 gone, it is called with 0 and 2.
        if (statement.step())
            each(i, statement.text(0));
    }
}

NoteListing listingDesc(sqlite::Connection &db, std::optional<qint64> stackId, qsizetype withText)
{
    // Every column but the text (read as NULL), which the timeline's index
    // holds.
    auto statement = db.cached(std::string("SELECT \"id\", NULL, \"created_at\", \"attachment_type\", "
                                           "\"attachment_path\", \"attachment_duration_ms\", \"stack_id\", "
                                           "\"reply_to_id\" FROM \"notes\"")
        + (stackId ? " WHERE \"stack_id\" = ?" : "") + " ORDER BY \"created_at\" DESC;");
    if (stackId)
        statement.bind(1, *stackId);
    NoteListing listing;
    QList<Note> &notes = listing.notes;
    while (statement.step())
        readNote(statement, notes.emplaceBack());
    listing.withText = std::min(withText, notes.size());
    QList<qint64> newest;
    newest.reserve(listing.withText);
    for (qsizetype i = 0; i < listing.withText; ++i)
        newest.append(notes.at(i).id);
    // A note another program deleted meanwhile keeps no text; the next list,
    // after that write, no longer has it.
    readTexts(db, newest, [&](qsizetype i, QString text) { notes[i].content = std::move(text); });
    return listing;
}

// Shared by the fetch, get and watch methods for all notes, so the three return the same columns
// in the same order.
QList<Note> allNotesDesc(sqlite::Connection &db)
{
    return selectNotes(db, "", "\"created_at\" DESC", std::nullopt);
}

QList<Note> notesByStackDesc(sqlite::Connection &db, qint64 stackId)
{
    return selectNotes(db, " WHERE \"stack_id\" = ?", "\"created_at\" DESC", stackId);
}

QList<NoteStack> allStacks(sqlite::Connection &db)
{
    auto statement = db.cached("SELECT \"id\", \"name\", \"created_at\" FROM \"stacks\" ORDER BY \"created_at\" DESC;");
    QList<NoteStack> stacks;
    while (statement.step())
        stacks.append(readStack(statement));
    return stacks;
}

// Binds the present fields of a partial row in column order.
struct ColumnList {
    // The two lists grow together in add(): the binder at position i supplies the value for the
    // name at position i.
    std::vector<std::string> names;
    std::vector<std::function<void(sqlite::Statement &, int)>> binders;

    template <class T, class Convert>
    void add(const char *name, const Value<T> &value, Convert convert)
    {
        // Absent and null are different things here. An absent field is left out of the INSERT, so
        // the column's default applies; a present null is written as NULL and overrides the
        // default.
        if (!value.isPresent())
            return;
        names.emplace_back(name);
        const auto &inner = value.value();
        // The converted value is kept inside the binder, so the binder does not refer back to the
        // row it came from.
        if (!inner)
            binders.emplace_back([](sqlite::Statement &s, int i) { s.bindNull(i); });
        else
            binders.emplace_back([bound = convert(*inner)](sqlite::Statement &s, int i) { s.bind(i, bound); });
    }
    template <class T>
    void add(const char *name, const Value<T> &value)
    {
        add(name, value, [](const T &v) { return v; });
    }

    // Builds the INSERT from the recorded columns alone: with content and stack_id present it
    // names those two columns and has two placeholders. `table` goes into the SQL unchecked, so
    // pass only a fixed name. Returns the id of the new row.
    qint64 insertInto(sqlite::Connection &db, const char *table) const
    {
        std::string sql = std::string("INSERT INTO \"") + table + "\" ";
        // SQL does not allow an empty column list, so a row with no field present needs this other
        // form.
        if (names.empty()) {
            sql += "DEFAULT VALUES;";
        } else {
            std::string columns, marks;
            for (size_t i = 0; i < names.size(); ++i) {
                columns += (i ? ", \"" : "\"") + names[i] + "\"";
                marks += i ? ", ?" : "?";
            }
            sql += "(" + columns + ") VALUES (" + marks + ");";
        }
        auto statement = db.cached(sql);
        // SQLite numbers its parameters from 1, the binders count from 0.
        for (size_t i = 0; i < binders.size(); ++i)
            binders[i](statement, int(i) + 1);
        statement.step();
        return db.lastInsertRowId();
    }
};

// Given to ColumnList::add for created_at, the one column whose record type differs from what is
// stored.
const auto toSeconds = [](const QDateTime &dateTime) { return toStoredSeconds(dateTime); };

// The log is pruned once this many entries have been read by everyone.
constexpr qint64 kPruneEvery = 1000;
// Notes the search index reads in one statement while it is built.
constexpr int kIndexBatch = 2000;

} // namespace

std::unique_ptr<DatabaseConnection> AppDatabase::connectionIn(std::shared_ptr<Directories> directories)
{
    return connectionTo([directories = std::move(directories)] {
        return QDir(required(directories).documentsDirectory()).filePath(QString::fromLatin1(fileName));
    });
}

std::unique_ptr<DatabaseConnection> AppDatabase::connectionTo(std::function<QString()> resolvePath, int busyTimeoutMs)
{
    return std::make_unique<DatabaseConnection>(
        std::move(resolvePath),
        [](sqlite::Connection &db) { return schema::prepare(db) == schema::Opened::CheckInBackground; }, busyTimeoutMs);
}

AppDatabase::AppDatabase(std::unique_ptr<DatabaseConnection> connection, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
    m_connection->setDamageHandler([self = QPointer<AppDatabase>(this)] {
        if (self)
            Q_EMIT self->damageFound();
    });
}

qint64 AppDatabase::lastChangeOf(sqlite::Connection &db) noexcept
{
    try {
        return list_queries::lastChange(db);
    } catch (...) {
        return 0;
    }
}

qint64 AppDatabase::changesOf(sqlite::Connection &db, qint64 after, StoreChanges &changes) noexcept
{
    try {
        return list_queries::readChanges(db, after, changes);
    } catch (...) {
        // The write's own failure (a closed or damaged file) is its caller's news.
        return after;
    }
}

void AppDatabase::afterWrite(sqlite::Connection &db) noexcept
{
    try {
        SearchIndex *index = db.searchIndex();
        if (index)
            index->advance(db, 1000, false);
        // Entries the index has not read stay, and without an index all
        // do: one may be opened on this file later and need them.
        const std::optional<qint64> indexed = index ? index->readUpTo() : std::nullopt;
        if (!indexed)
            return;
        const qint64 keep = std::min(db.changesReported, *indexed);
        if (keep - db.changesPrunedTo >= kPruneEvery) {
            list_queries::pruneChanges(db, keep);
            db.changesPrunedTo = keep;
        }
    } catch (...) {
        // The log is pruned with a later write.
    }
}

void AppDatabase::releaseIntegrityCheck()
{
    m_connection->releaseIntegrityCheck();
    // A store not used yet stays untouched (the tour shows): its opening
    // is finished by its first write, or by the search index's build.
    if (!m_connection->isStarted())
        return;
    m_connection->run<bool>(
        [](sqlite::Connection &db) {
            db.finishOpening();
            return true;
        },
        [](StoreReply<bool>) {
            // A failure here is the next write's too, which tells its caller.
        });
}

void AppDatabase::setSearchIndexPath(QString path)
{
    m_connection->setSearchIndexPath(std::move(path));
}

void AppDatabase::buildSearchIndex()
{
    if (m_connection->isStarted()) {
        keepSearchIndex();
        return;
    }
    m_connection->setStartHandler([self = QPointer<AppDatabase>(this)] {
        QMetaObject::invokeMethod(
            self, [self] { self->keepSearchIndex(); }, Qt::QueuedConnection);
    });
}

void AppDatabase::useSearchIndex(QString path)
{
    setSearchIndexPath(std::move(path));
    keepSearchIndex();
}

QCoro::Task<> AppDatabase::keepSearchIndex()
{
    QPointer<AppDatabase> self(this);
    if (m_indexing)
        co_return;
    m_indexing = true;
    Q_EMIT searchIndexBuildingChanged();
    // One batch per statement, so the user's reads and writes come between.
    for (bool more = true; more;) {
        auto step = read<bool>([](sqlite::Connection &db) {
            // The index follows the change log, which a file may still lack.
            db.finishOpening();
            SearchIndex *index = db.searchIndex();
            return index && index->advance(db, kIndexBatch);
        });
        try {
            more = co_await step;
        } catch (const std::exception &) {
            more = false;
        }
        if (!self)
            co_return;
    }
    m_indexing = false;
    Q_EMIT searchIndexBuildingChanged();
    for (PendingAnswer &answer : std::exchange(m_indexWaits, {}))
        answer.give(true);
}

QCoro::Task<> AppDatabase::awaitSearchIndex()
{
    QPointer<AppDatabase> self(this);
    while (self && m_indexing) {
        PendingAnswer answer;
        m_indexWaits.append(answer);
        auto indexing = answer.wait();
        co_await indexing;
    }
}

QCoro::Task<QList<ListedNote>> AppDatabase::readWindow(NoteScope scope, ListWindow window)
{
    return read<QList<ListedNote>>(
        [scope, window](sqlite::Connection &db) { return list_queries::window(db, scope, window); });
}

QCoro::Task<qint64> AppDatabase::countNotes(NoteScope scope)
{
    return read<qint64>([scope](sqlite::Connection &db) { return list_queries::count(db, scope); });
}

QCoro::Task<QList<ListedNote>> AppDatabase::readListed(QList<qint64> ids)
{
    return read<QList<ListedNote>>(
        [ids = std::move(ids)](sqlite::Connection &db) { return list_queries::byIds(db, ids); });
}

QCoro::Task<qint64> AppDatabase::rowOf(NoteScope scope, NoteKey key)
{
    return read<qint64>([scope, key](sqlite::Connection &db) { return list_queries::rowOf(db, scope, key); });
}

AppDatabase::~AppDatabase()
{
    for (LiveQueryBase *query : std::vector<LiveQueryBase *>(m_liveQueries))
        query->cancel();
    for (PendingAnswer &answer : std::exchange(m_indexWaits, {}))
        answer.give(false);
}

// `changed` is a set of table flags, and a query is told when it reads at least one of them. A
// write to StacksTable alone passes by the notes lists, while deleteStack names both tables and
// reaches both kinds of query. The loop runs over m_liveQueries itself, so writeIssued() must not
// add or remove queries.
void AppDatabase::notifyWriteIssued(Tables changed)
{
    ++m_writesIssued;
    for (LiveQueryBase *query : m_liveQueries)
        if (query->readTables() & changed)
            query->writeIssued();
}

void AppDatabase::notifyWriteSettled(Tables changed)
{
    // Unlike the loop in notifyWriteIssued, this one runs over a copy, so m_liveQueries may change
    // while the queries react.
    for (LiveQueryBase *query : std::vector<LiveQueryBase *>(m_liveQueries))
        if (query->readTables() & changed)
            query->writeSettled();
}

// Runs the query directly on the connection it is given and returns the list at once, without
// going through read(). It suits code that already holds a connection.
QList<Note> AppDatabase::fetchAllNotesDesc(sqlite::Connection &connection)
{
    return allNotesDesc(connection);
}

QCoro::Task<QList<Note>> AppDatabase::readEveryNote(std::optional<QPair<qint64, qint64>> after, int limit)
{
    return read<QList<Note>>([after, limit](sqlite::Connection &db) {
        auto statement = db.cached(std::string("SELECT ") + kNoteColumns + " FROM \"notes\""
            + (after ? " WHERE \"created_at\" < ?1 OR (\"created_at\" = ?1 AND \"id\" < ?2)" : "")
            + " ORDER BY \"created_at\" DESC, \"id\" DESC LIMIT ?3;");
        if (after) {
            statement.bind(1, after->first);
            statement.bind(2, after->second);
        }
        statement.bind(3, qint64(limit));
        QList<Note> notes;
        notes.reserve(limit);
        while (statement.step())
            list_queries::readNote(statement, notes.emplaceBack());
        return notes;
    });
}

QCoro::Task<QList<Note>> AppDatabase::getAllNotesDesc()
{
    return read<QList<Note>>(allNotesDesc);
}

// The flag must cover each table the job reads. If the job came to read the stacks too,
// StacksTable would have to be added, or writes there would not reach this query.
std::unique_ptr<LiveQuery<QList<Note>>> AppDatabase::watchAllNotesDesc()
{
    return std::make_unique<LiveQuery<QList<Note>>>(this, NotesTable, allNotesDesc);
}

QCoro::Task<NoteListing> AppDatabase::getListingDesc(std::optional<qint64> stackId, qsizetype withText)
{
    // Both values are captured by copy, since the job may run after this call has returned.
    return read<NoteListing>(
        [stackId, withText](sqlite::Connection &db) { return listingDesc(db, stackId, withText); });
}

std::unique_ptr<LiveQuery<NoteListing>> AppDatabase::watchListingDesc(std::optional<qint64> stackId, qsizetype withText)
{
    return std::make_unique<LiveQuery<NoteListing>>(
        this, NotesTable, [stackId, withText](sqlite::Connection &db) { return listingDesc(db, stackId, withText); });
}

// Hands `done` a map from id to text. Ids without a note are simply not in the map, and a reply
// without a value becomes an empty map, so `done` must cope with missing entries.
void AppDatabase::readNoteTexts(QList<qint64> ids, std::function<void(QHash<qint64, QString>)> done)
{
    m_connection->run<QHash<qint64, QString>>(
        [ids = std::move(ids)](sqlite::Connection &db) {
            QHash<qint64, QString> texts;
            texts.reserve(ids.size());
            readTexts(db, ids, [&](qsizetype i, QString text) { texts.insert(ids.at(i), std::move(text)); });
            return texts;
        },
        [done = std::move(done)](StoreReply<QHash<qint64, QString>> reply) {
            done(reply.value ? std::move(*reply.value) : QHash<qint64, QString>());
        });
}

// An unknown id is not an error: it gives an empty optional.
QCoro::Task<std::optional<Note>> AppDatabase::getNote(qint64 id)
{
    return read<std::optional<Note>>([id](sqlite::Connection &db) -> std::optional<Note> {
        auto statement = db.cached(std::string("SELECT ") + kNoteColumns + " FROM \"notes\" WHERE \"id\" = ?;");
        statement.bind(1, id);
        if (!statement.step())
            return std::nullopt;
        Note note;
        readNote(statement, note);
        return note;
    });
}

QCoro::Task<std::optional<NoteStack>> AppDatabase::getStack(qint64 id)
{
    return read<std::optional<NoteStack>>([id](sqlite::Connection &db) -> std::optional<NoteStack> {
        auto statement = db.cached("SELECT \"id\", \"name\", \"created_at\" FROM \"stacks\" WHERE \"id\" = ?;");
        statement.bind(1, id);
        if (!statement.step())
            return std::nullopt;
        return readStack(statement);
    });
}

QCoro::Task<QList<Note>> AppDatabase::getNotesByStackDesc(qint64 stackId)
{
    return read<QList<Note>>([stackId](sqlite::Connection &db) { return notesByStackDesc(db, stackId); });
}

std::unique_ptr<LiveQuery<QList<Note>>> AppDatabase::watchNotesByStackDesc(qint64 stackId)
{
    return std::make_unique<LiveQuery<QList<Note>>>(
        this, NotesTable, [stackId](sqlite::Connection &db) { return notesByStackDesc(db, stackId); });
}

QCoro::Task<qint64> AppDatabase::addNote(QString content, NoteFields fields)
{
    PartialNote row = PartialNote::insert(std::move(content), {}, fields.attachmentType, fields.attachmentPath,
        fields.attachmentDurationMs, fields.stackId, fields.replyToId);
    return insertNote(std::move(row));
}

namespace {

// One row's present fields; the row has been checked.
qint64 insertNoteRow(sqlite::Connection &db, const PartialNote &row)
{
    ColumnList columns;
    columns.add("id", row.id);
    columns.add("content", row.content);
    columns.add("created_at", row.createdAt, toSeconds);
    columns.add("attachment_type", row.attachmentType);
    columns.add("attachment_path", row.attachmentPath);
    columns.add("attachment_duration_ms", row.attachmentDurationMs);
    columns.add("stack_id", row.stackId);
    columns.add("reply_to_id", row.replyToId);
    return columns.insertInto(db, "notes");
}

qint64 insertStackRow(sqlite::Connection &db, const PartialStack &row)
{
    ColumnList columns;
    columns.add("id", row.id);
    columns.add("name", row.name);
    columns.add("created_at", row.createdAt, toSeconds);
    return columns.insertInto(db, "stacks");
}

// Runs `job` inside one transaction: all of it is written, or none.
template <class T>
T inTransaction(sqlite::Connection &db, const std::function<T()> &job)
{
    // IMMEDIATE takes the write lock at the start, so a database that is locked by another writer
    // fails here, before `job` has done any work.
    db.exec("BEGIN IMMEDIATE;");
    try {
        T result = job();
        // Committed before the result is returned, so a caller does not get ids or counts for rows
        // that were not kept.
        db.exec("COMMIT;");
        return result;
    } catch (...) {
        db.exec("ROLLBACK;");
        throw;
    }
}

} // namespace

QCoro::Task<qint64> AppDatabase::insertNote(PartialNote row)
{
    return write<qint64>(NotesTable, [row = std::move(row)](sqlite::Connection &db) {
        row.validate(true);
        return insertNoteRow(db, row);
    });
}

QCoro::Task<QList<qint64>> AppDatabase::insertNotes(QList<PartialNote> rows)
{
    return write<QList<qint64>>(NotesTable, [rows = std::move(rows)](sqlite::Connection &db) {
        for (const PartialNote &row : rows)
            row.validate(true);
        return inTransaction<QList<qint64>>(db, [&] {
            QList<qint64> ids;
            ids.reserve(rows.size());
            for (const PartialNote &row : rows)
                ids.append(insertNoteRow(db, row));
            return ids;
        });
    });
}

QCoro::Task<QList<qint64>> AppDatabase::insertStacks(QList<PartialStack> rows)
{
    return write<QList<qint64>>(StacksTable, [rows = std::move(rows)](sqlite::Connection &db) {
        for (const PartialStack &row : rows)
            row.validate(true);
        return inTransaction<QList<qint64>>(db, [&] {
            QList<qint64> ids;
            ids.reserve(rows.size());
            for (const PartialStack &row : rows)
                ids.append(insertStackRow(db, row));
            return ids;
        });
    });
}

// Each pair is the note to change, then the note it replies to. Both should exist by now: with
// foreign keys on, SQLite rejects an unknown target, and the links are written together or not at
// all.
QCoro::Task<int> AppDatabase::setReplyTargets(QList<QPair<qint64, qint64>> links)
{
    return write<int>(NotesTable, [links = std::move(links)](sqlite::Connection &db) {
        return inTransaction<int>(db, [&] {
            int changed = 0;
            for (const auto &[noteId, targetId] : links) {
                auto statement = db.cached("UPDATE \"notes\" SET \"reply_to_id\" = ? WHERE \"id\" = ?;");
                statement.bind(1, targetId);
                statement.bind(2, noteId);
                statement.step();
                // Counts the rows matched by this one UPDATE, which is 0 for an unknown note:
                // three pairs with one note missing give 2.
                changed += db.changes();
            }
            return changed;
        });
    });
}

QCoro::Task<int> AppDatabase::updateNote(qint64 id, QString content, NoteFields fields)
{
    return write<int>(NotesTable, [id, content = std::move(content), fields](sqlite::Connection &db) {
        PartialNote row;
        row.content = content;
        row.validate(false);
        auto statement
            = db.cached("UPDATE \"notes\" SET \"content\" = ?, \"attachment_type\" = ?, \"attachment_path\" = ?, "
                        "\"attachment_duration_ms\" = ?, \"stack_id\" = ?, \"reply_to_id\" = ? WHERE \"id\" = ?;");
        statement.bind(1, content);
        statement.bind(2, fields.attachmentType);
        statement.bind(3, fields.attachmentPath);
        statement.bind(4, fields.attachmentDurationMs);
        statement.bind(5, fields.stackId);
        statement.bind(6, fields.replyToId);
        statement.bind(7, id);
        statement.step();
        return db.changes();
    });
}

// An empty `stackId` is stored as NULL, which takes the note out of its stack. Only this note
// moves: its replies keep the stack they have.
QCoro::Task<int> AppDatabase::moveNoteToStack(qint64 noteId, std::optional<qint64> stackId)
{
    return write<int>(NotesTable, [noteId, stackId](sqlite::Connection &db) {
        auto statement = db.cached("UPDATE \"notes\" SET \"stack_id\" = ? WHERE \"id\" = ?;");
        statement.bind(1, stackId);
        statement.bind(2, noteId);
        statement.step();
        return db.changes();
    });
}

// The replies go too, through the cascade on reply_to_id, but SQLite does not include rows removed
// that way in its count: deleting a note with three replies returns 1.
QCoro::Task<int> AppDatabase::deleteNote(qint64 id)
{
    return write<int>(NotesTable, [id](sqlite::Connection &db) {
        auto statement = db.cached("DELETE FROM \"notes\" WHERE \"id\" = ?;");
        statement.bind(1, id);
        statement.step();
        return db.changes();
    });
}

QCoro::Task<qint64> AppDatabase::createStack(QString name)
{
    return insertStack(PartialStack::insert(std::move(name)));
}

QCoro::Task<qint64> AppDatabase::insertStack(PartialStack row)
{
    return write<qint64>(StacksTable, [row = std::move(row)](sqlite::Connection &db) {
        row.validate(true);
        return insertStackRow(db, row);
    });
}

QCoro::Task<int> AppDatabase::renameStack(qint64 id, QString name)
{
    return write<int>(StacksTable, [id, name = std::move(name)](sqlite::Connection &db) {
        PartialStack row;
        row.name = name;
        row.validate(false);
        auto statement = db.cached("UPDATE \"stacks\" SET \"name\" = ? WHERE \"id\" = ?;");
        statement.bind(1, name);
        statement.bind(2, id);
        statement.step();
        return db.changes();
    });
}

// The notes themselves survive with stack_id cleared. The result counts stacks, so it is 1 or 0
// however many notes were moved.
QCoro::Task<int> AppDatabase::deleteStack(qint64 id)
{
    // The foreign key moves the stack's notes to the timeline: "notes" changes too.
    return write<int>(StacksTable | NotesTable, [id](sqlite::Connection &db) {
        auto statement = db.cached("DELETE FROM \"stacks\" WHERE \"id\" = ?;");
        statement.bind(1, id);
        statement.step();
        return db.changes();
    });
}

QCoro::Task<QList<NoteStack>> AppDatabase::getAllStacks()
{
    return read<QList<NoteStack>>(allStacks);
}

std::unique_ptr<LiveQuery<QList<NoteStack>>> AppDatabase::watchAllStacks()
{
    return std::make_unique<LiveQuery<QList<NoteStack>>>(this, StacksTable, allStacks);
}

// Gives direct replies only, so a reply to a reply is not included. They come oldest first, the
// reverse of the other note lists.
QCoro::Task<QList<Note>> AppDatabase::getReplies(qint64 noteId)
{
    return read<QList<Note>>([noteId](sqlite::Connection &db) {
        return selectNotes(db, " WHERE \"reply_to_id\" = ?", "\"created_at\" ASC", noteId);
    });
}

namespace {

// The note and its replies oldest first, read together; only the replies
// when the note itself is gone.
QList<Note> threadOf(sqlite::Connection &db, qint64 noteId)
{
    auto statement = db.cached(std::string("SELECT ") + kNoteColumns + " FROM \"notes\" WHERE \"id\" = ?;");
    statement.bind(1, noteId);
    QList<Note> thread;
    if (statement.step())
        readNote(statement, thread.emplaceBack());
    statement.reset();
    thread += selectNotes(db, " WHERE \"reply_to_id\" = ?", "\"created_at\" ASC", noteId);
    return thread;
}

} // namespace

QCoro::Task<QList<Note>> AppDatabase::getThread(qint64 noteId)
{
    return read<QList<Note>>([noteId](sqlite::Connection &db) { return threadOf(db, noteId); });
}

std::unique_ptr<LiveQuery<QList<Note>>> AppDatabase::watchThread(qint64 noteId)
{
    return std::make_unique<LiveQuery<QList<Note>>>(
        this, NotesTable, [noteId](sqlite::Connection &db) { return threadOf(db, noteId); });
}

QCoro::Task<int> AppDatabase::getReplyCount(qint64 noteId)
{
    return read<int>([noteId](sqlite::Connection &db) {
        auto statement = db.cached("SELECT COUNT(\"id\") FROM \"notes\" WHERE \"reply_to_id\" = ?;");
        statement.bind(1, noteId);
        // COUNT returns a row even when nothing matches, so the usual 0 comes from that row.
        return statement.step() ? int(statement.int64(0)) : 0;
    });
}

// Whether a row comes back is the whole answer, and LIMIT 1 ends the search at the first one, so
// the cost does not grow with the table.
QCoro::Task<bool> AppDatabase::hasAnyNotes()
{
    return read<bool>([](sqlite::Connection &db) {
        auto statement = db.cached("SELECT \"id\" FROM \"notes\" LIMIT 1;");
        return statement.step();
    });
}

QCoro::Task<bool> AppDatabase::hasAnyStacks()
{
    return read<bool>([](sqlite::Connection &db) {
        auto statement = db.cached("SELECT \"id\" FROM \"stacks\" LIMIT 1;");
        return statement.step();
    });
}

} // namespace quillery
