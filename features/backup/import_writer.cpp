// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_writer.h"

#include <QCoreApplication>
#include <QFile>

#include "data/local/app_database.h"
#include "data/local/partial_stack.h"
#include "features/backup/backup_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace quillery {

namespace {

// Undoes the transaction if it is still open; SQLite has already undone it
// after some failures (a full disk), and a second undo would only fail.
void rollBack(sqlite::Connection &db)
{
    // SQLite's autocommit is off exactly while a transaction is open, so a non-zero answer means
    // there is nothing left to undo.
    if (db.handle() && !sqlite3_get_autocommit(db.handle()))
        db.exec("ROLLBACK;");
}

// The notes in the order of their creation times, then the source's order.
std::vector<qint32> byTime(const std::vector<ImportedNote> &notes)
{
    // The sort moves indexes, not notes, since the notes refer to each other by position. Creation
    // times 20, 30, 10 give the order {2, 0, 1}.
    std::vector<qint32> order(notes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
        const ImportedNote &x = notes[size_t(a)];
        const ImportedNote &y = notes[size_t(b)];
        if (x.createdAtSeconds != y.createdAtSeconds)
            return x.createdAtSeconds < y.createdAtSeconds;
        return x.order < y.order;
    });
    return order;
}

qint64 firstFreeNoteId(sqlite::Connection &db)
{
    // Never an id a deleted note had: the table counts its ids in sqlite_sequence.
    auto statement
        = db.prepare("SELECT max(coalesce((SELECT \"seq\" FROM \"sqlite_sequence\" WHERE \"name\" = 'notes'), 0), "
                     "coalesce((SELECT max(\"id\") FROM \"notes\"), 0));");
    statement.step();
    return statement.int64(0) + 1;
}

// Whether two files hold the same bytes.
bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    }
    return true;
}

[[noreturn]] void failChangedWhileRead()
{
    throw BackupError(ErrorKind::BackupInvalid,
        QCoreApplication::translate("Backup", "The backup is damaged: its notes changed while they were read.")
            .toStdString());
}

// What the steps of one import share: its rows, the store's ids of the
// notes it holds already, and the new notes' place in time.
struct ImportPlan {
    const ImportRows &rows;
    size_t count;
    bool merging;
    std::vector<qint32> order;
    std::vector<qint64> rank;
    // The stored note each row equals, or 0.
    std::vector<qint64> held;
    size_t duplicates = 0;
    std::vector<qint64> stackIds;
    size_t stacksMade = 0;
    qint64 base = 0;
    std::function<void()> stopped;
};

// Step 1, when merging: the rows the store holds already (same time, text
// and attachment bytes).
void findHeldNotes(sqlite::Connection &db, ImportPlan &plan)
{
    if (!plan.merging)
        return;
    auto same = db.cached("SELECT \"id\", \"attachment_path\" FROM \"notes\" "
                          "WHERE \"created_at\" = ? AND \"content\" = ?;");
    for (size_t i = 0; i < plan.count; ++i) {
        const ImportedNote &note = plan.rows.notes[i];
        same.reset();
        same.bind(1, note.createdAtSeconds);
        same.bindUtf8(2, plan.rows.texts[i]);
        while (same.step()) {
            const bool storedHasFile = !same.isNull(1);
            const bool equal = note.file < 0
                ? !storedHasFile
                : storedHasFile && sameBytes(plan.rows.files[size_t(note.file)].staged, same.text(1));
            if (equal) {
                plan.held[i] = same.int64(0);
                ++plan.duplicates;
                break;
            }
        }
        if ((i & 1023) == 0)
            plan.stopped();
    }
}

// Step 2: the stacks. Merging, a stack of a name the store has is that
// stack, and only stacks that get notes are made.
void makeStacks(sqlite::Connection &db, ImportPlan &plan)
{
    const ImportRows &rows = plan.rows;
    plan.stackIds.assign(rows.stacks.size(), 0);
    std::vector<bool> used(rows.stacks.size(), !plan.merging);
    for (size_t i = 0; i < plan.count; ++i)
        if (!plan.held[i] && rows.notes[i].stack >= 0)
            used[size_t(rows.notes[i].stack)] = true;
    for (size_t s = 0; s < rows.stacks.size(); ++s) {
        if (!used[s])
            continue;
        const QString &name = rows.stacks[s];
        PartialStack::insert(name).validate(true);
        if (plan.merging) {
            auto existing = db.cached("SELECT \"id\" FROM \"stacks\" WHERE \"name\" = ? ORDER BY \"id\" LIMIT 1;");
            existing.reset();
            existing.bind(1, name);
            if (existing.step()) {
                plan.stackIds[s] = existing.int64(0);
                continue;
            }
        }
        auto statement = db.cached("INSERT INTO \"stacks\" (\"name\") VALUES (?);");
        statement.reset();
        statement.bind(1, name);
        statement.step();
        plan.stackIds[s] = db.lastInsertRowId();
        ++plan.stacksMade;
    }
}

// Step 3: the notes, many rows to a statement (the table's id counter is
// read and written once per statement, not per row), oldest first so that
// they go to the end of the table one after another.
class NoteInserter {
public:
    NoteInserter(sqlite::Connection &db, const ImportPlan &plan, std::function<void(size_t)> progress)
        : m_plan(plan)
        , m_many(db.prepare(insertSql(kRowsPerStatement)))
        , m_one(db.prepare(insertSql(1)))
        , m_seen(plan.count, false)
        , m_progress(std::move(progress))
    {
        m_pending.reserve(kRowsPerStatement);
        m_kept.reserve(kRowsPerStatement);
    }

    // A row's text, kept until written unless it outlives the call (`lasting`).
    void take(size_t index, std::string_view text, bool lasting)
    {
        if (index >= m_plan.count || m_seen[index])
            failChangedWhileRead();
        m_seen[index] = true;
        if (!lasting) {
            m_kept.emplace_back(text);
            text = m_kept.back();
        }
        m_pending.push_back(Pending{index, text});
        if (m_pending.size() == size_t(kRowsPerStatement))
            flush();
    }

    void flush()
    {
        if (m_pending.size() == size_t(kRowsPerStatement)) {
            m_many.reset();
            for (int row = 0; row < kRowsPerStatement; ++row)
                bindRow(m_many, row * 8 + 1, m_pending[size_t(row)]);
            m_many.step();
        } else {
            for (const Pending &row : m_pending) {
                m_one.reset();
                bindRow(m_one, 1, row);
                m_one.step();
            }
        }
        m_written += m_pending.size();
        m_pending.clear();
        m_kept.clear();
        m_plan.stopped();
        if (m_progress)
            m_progress(m_written);
    }

    size_t written() const { return m_written; }

private:
    static constexpr int kRowsPerStatement = 64;
    struct Pending {
        size_t index;
        std::string_view text;
    };
    static std::string insertSql(int rowCount)
    {
        std::string sql = "INSERT INTO \"notes\" (\"id\", \"content\", \"created_at\", \"attachment_type\", "
                          "\"attachment_path\", \"attachment_duration_ms\", \"stack_id\", \"reply_to_id\") VALUES ";
        for (int row = 0; row < rowCount; ++row)
            sql += row ? ", (?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?)";
        return sql + ";";
    }
    void bindRow(sqlite::Statement &statement, int first, const Pending &row)
    {
        const ImportedNote &note = m_plan.rows.notes[row.index];
        statement.bind(first, m_plan.base + m_plan.rank[row.index]);
        statement.bindUtf8(first + 1, row.text);
        statement.bind(first + 2, note.createdAtSeconds);
        if (note.file >= 0) {
            statement.bind(first + 3, note.image ? m_image : m_audio);
            statement.bind(first + 4, m_plan.rows.files[size_t(note.file)].final);
        } else {
            statement.bindNull(first + 3);
            statement.bindNull(first + 4);
        }
        statement.bind(first + 5, note.durationMs);
        if (note.stack >= 0)
            statement.bind(first + 6, m_plan.stackIds[size_t(note.stack)]);
        else
            statement.bindNull(first + 6);
        // A reply to a note the store holds answers the stored note.
        const qint32 answered = note.replyTo;
        if (answered >= 0 && size_t(answered) < m_plan.count && size_t(answered) != row.index)
            statement.bind(first + 7,
                m_plan.held[size_t(answered)] ? m_plan.held[size_t(answered)]
                                              : m_plan.base + m_plan.rank[size_t(answered)]);
        else
            statement.bindNull(first + 7);
    }

    const ImportPlan &m_plan;
    sqlite::Statement m_many;
    sqlite::Statement m_one;
    std::vector<bool> m_seen;
    std::vector<Pending> m_pending;
    // Texts that do not outlive the call that hands them over.
    std::vector<std::string> m_kept;
    std::function<void(size_t)> m_progress;
    size_t m_written = 0;
    const QString m_image = QStringLiteral("image");
    const QString m_audio = QStringLiteral("audio");
};

// Step 4, after the commit: the staged files of the notes written move to
// their places; those of notes not written stay in the staging folder,
// which goes with the import.
ImportWritten placeFiles(const ImportPlan &plan)
{
    const ImportRows &rows = plan.rows;
    std::vector<StagedFile> placed;
    placed.reserve(rows.files.size());
    std::vector<bool> wanted(rows.files.size(), false);
    for (size_t i = 0; i < plan.count; ++i)
        if (!plan.held[i] && rows.notes[i].file >= 0)
            wanted[size_t(rows.notes[i].file)] = true;
    for (size_t f = 0; f < rows.files.size(); ++f)
        if (wanted[f] || !plan.merging)
            placed.push_back(rows.files[f]);
    ImportWritten result{ImportStaging::place(placed)};
    size_t carriersWritten = 0;
    size_t carriersHeld = 0;
    for (size_t i = 0; i < plan.count; ++i)
        if (rows.notes[i].carriesFile)
            ++(plan.held[i] ? carriersHeld : carriersWritten);
    result.notes = qsizetype(plan.count - plan.duplicates - carriersWritten);
    result.stacks = qsizetype(plan.merging ? plan.stacksMade : rows.stacks.size());
    result.duplicates = qsizetype(plan.duplicates - carriersHeld);
    return result;
}

} // namespace

QCoro::Task<ImportWritten> writeImport(AppDatabase &database, std::shared_ptr<const ImportRows> rows, ImportTexts texts,
    std::shared_ptr<std::atomic<bool>> stop, std::function<void(size_t written)> progress)
{
    auto job = [rows, texts = std::move(texts), stop, progress = std::move(progress)](sqlite::Connection &db) {
        const size_t count = rows->notes.size();
        ImportPlan plan{*rows, count, rows->mergeWithStore && rows->texts.size() == count, byTime(rows->notes),
            std::vector<qint64>(count), std::vector<qint64>(count, 0), 0, {}, 0, 0, {}};
        for (size_t place = 0; place < count; ++place)
            plan.rank[size_t(plan.order[place])] = qint64(place);
        plan.stopped = [&stop] {
            if (stop && stop->load())
                throw BackupError(
                    ErrorKind::BackupInvalid, QCoreApplication::translate("Backup", "Import cancelled.").toStdString());
        };
        plan.stopped();
        db.exec("BEGIN IMMEDIATE;");
        try {
            // A reply may come before the note it answers; the links are checked at the commit.
            db.exec("PRAGMA defer_foreign_keys = ON;");
            plan.base = firstFreeNoteId(db);
            findHeldNotes(db, plan);
            makeStacks(db, plan);
            NoteInserter notes(db, plan, progress);
            if (rows->texts.size() == count) {
                for (const qint32 index : plan.order)
                    if (!plan.held[size_t(index)])
                        notes.take(size_t(index), rows->texts[size_t(index)], true);
            } else {
                texts([&](size_t index, std::string_view text) { notes.take(index, text, false); });
            }
            notes.flush();
            if (notes.written() + plan.duplicates != count)
                failChangedWhileRead();
            plan.stopped();
            db.exec("COMMIT;");
        } catch (...) {
            rollBack(db);
            throw;
        }
        if (progress)
            progress(count);
        return placeFiles(plan);
    };
    // Every table the import touches is read again once, after the commit.
    auto writing = database.write<ImportWritten>(NotesTable | StacksTable, std::move(job));
    co_return co_await writing;
}

} // namespace quillery
