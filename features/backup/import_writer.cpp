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
    if (db.handle() && !sqlite3_get_autocommit(db.handle()))
        db.exec("ROLLBACK;");
}

// The notes in the order of their creation times, then the source's order.
std::vector<qint32> byTime(const std::vector<ImportedNote> &notes)
{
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

} // namespace

QCoro::Task<ImportWritten> writeImport(AppDatabase &database, std::shared_ptr<const ImportRows> rows, ImportTexts texts,
    std::shared_ptr<std::atomic<bool>> stop, std::function<void(size_t written)> progress)
{
    auto job = [rows, texts = std::move(texts), stop, progress = std::move(progress)](sqlite::Connection &db) {
        const size_t count = rows->notes.size();
        const std::vector<qint32> order = byTime(rows->notes);
        std::vector<qint64> rank(count);
        for (size_t place = 0; place < count; ++place)
            rank[size_t(order[place])] = qint64(place);
        auto stopped = [&] {
            if (stop && stop->load())
                throw BackupError(
                    ErrorKind::BackupInvalid, QCoreApplication::translate("Backup", "Import cancelled.").toStdString());
        };
        stopped();
        // Notes the store holds already, by the stored note's id.
        std::vector<qint64> stored(count, 0);
        size_t duplicates = 0;
        size_t stacksMade = 0;
        const bool merging = rows->mergeWithStore && rows->texts.size() == count;
        db.exec("BEGIN IMMEDIATE;");
        try {
            // A reply may come before the note it answers; the links are checked at the commit.
            db.exec("PRAGMA defer_foreign_keys = ON;");
            const qint64 base = firstFreeNoteId(db);

            if (merging) {
                auto same = db.cached("SELECT \"id\", \"attachment_path\" FROM \"notes\" "
                                      "WHERE \"created_at\" = ? AND \"content\" = ?;");
                for (size_t i = 0; i < count; ++i) {
                    const ImportedNote &note = rows->notes[i];
                    same.reset();
                    same.bind(1, note.createdAtSeconds);
                    same.bindUtf8(2, rows->texts[i]);
                    while (same.step()) {
                        const bool storedHasFile = !same.isNull(1);
                        const bool equal = note.file < 0
                            ? !storedHasFile
                            : storedHasFile && sameBytes(rows->files[size_t(note.file)].staged, same.text(1));
                        if (equal) {
                            stored[i] = same.int64(0);
                            ++duplicates;
                            break;
                        }
                    }
                    if ((i & 1023) == 0)
                        stopped();
                }
            }

            std::vector<qint64> stackIds(rows->stacks.size(), 0);
            std::vector<bool> used(rows->stacks.size(), !merging);
            for (size_t i = 0; i < count; ++i)
                if (!stored[i] && rows->notes[i].stack >= 0)
                    used[size_t(rows->notes[i].stack)] = true;
            for (size_t s = 0; s < rows->stacks.size(); ++s) {
                if (!used[s])
                    continue;
                const QString &name = rows->stacks[s];
                PartialStack::insert(name).validate(true);
                if (merging) {
                    auto existing
                        = db.cached("SELECT \"id\" FROM \"stacks\" WHERE \"name\" = ? ORDER BY \"id\" LIMIT 1;");
                    existing.reset();
                    existing.bind(1, name);
                    if (existing.step()) {
                        stackIds[s] = existing.int64(0);
                        continue;
                    }
                }
                auto statement = db.cached("INSERT INTO \"stacks\" (\"name\") VALUES (?);");
                statement.reset();
                statement.bind(1, name);
                statement.step();
                stackIds[s] = db.lastInsertRowId();
                ++stacksMade;
            }

            size_t written = 0;
            std::vector<bool> seen(count, false);
            // Many rows to a statement: the table's id counter is read and
            // written once per statement, not per row. Compiled once.
            auto insertSql = [](int rowCount) {
                std::string sql
                    = "INSERT INTO \"notes\" (\"id\", \"content\", \"created_at\", \"attachment_type\", "
                      "\"attachment_path\", \"attachment_duration_ms\", \"stack_id\", \"reply_to_id\") VALUES ";
                for (int row = 0; row < rowCount; ++row)
                    sql += row ? ", (?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?)";
                return sql + ";";
            };
            constexpr int kRowsPerStatement = 64;
            auto many = db.prepare(insertSql(kRowsPerStatement));
            auto one = db.prepare(insertSql(1));
            const QString image = QStringLiteral("image");
            const QString audio = QStringLiteral("audio");
            struct Pending {
                size_t index;
                std::string_view text;
            };
            std::vector<Pending> pending;
            pending.reserve(kRowsPerStatement);
            // Texts that do not outlive the call that hands them over are kept here until written.
            std::vector<std::string> kept;
            kept.reserve(kRowsPerStatement);
            auto bindRow = [&](sqlite::Statement &statement, int first, const Pending &row) {
                const ImportedNote &note = rows->notes[row.index];
                statement.bind(first, base + rank[row.index]);
                statement.bindUtf8(first + 1, row.text);
                statement.bind(first + 2, note.createdAtSeconds);
                if (note.file >= 0) {
                    statement.bind(first + 3, note.image ? image : audio);
                    statement.bind(first + 4, rows->files[size_t(note.file)].final);
                } else {
                    statement.bindNull(first + 3);
                    statement.bindNull(first + 4);
                }
                statement.bind(first + 5, note.durationMs);
                if (note.stack >= 0)
                    statement.bind(first + 6, stackIds[size_t(note.stack)]);
                else
                    statement.bindNull(first + 6);
                if (note.replyTo >= 0 && size_t(note.replyTo) < count && size_t(note.replyTo) != row.index)
                    statement.bind(first + 7,
                        stored[size_t(note.replyTo)] ? stored[size_t(note.replyTo)]
                                                     : base + rank[size_t(note.replyTo)]);
                else
                    statement.bindNull(first + 7);
            };
            auto flush = [&] {
                if (pending.size() == size_t(kRowsPerStatement)) {
                    many.reset();
                    for (int row = 0; row < kRowsPerStatement; ++row)
                        bindRow(many, row * 8 + 1, pending[size_t(row)]);
                    many.step();
                } else {
                    for (const Pending &row : pending) {
                        one.reset();
                        bindRow(one, 1, row);
                        one.step();
                    }
                }
                written += pending.size();
                pending.clear();
                kept.clear();
                stopped();
                if (progress)
                    progress(written);
            };
            auto take = [&](size_t index, std::string_view text, bool lasting) {
                if (index >= count || seen[index])
                    throw BackupError(ErrorKind::BackupInvalid,
                        QCoreApplication::translate(
                            "Backup", "The backup is damaged: its notes changed while they were read.")
                            .toStdString());
                seen[index] = true;
                if (!lasting) {
                    kept.emplace_back(text);
                    text = kept.back();
                }
                pending.push_back(Pending{index, text});
                if (pending.size() == size_t(kRowsPerStatement))
                    flush();
            };
            if (rows->texts.size() == count) {
                // Oldest first: the rows go to the end of the table one after another.
                for (const qint32 index : order)
                    if (!stored[size_t(index)])
                        take(size_t(index), rows->texts[size_t(index)], true);
            } else {
                texts([&](size_t index, std::string_view text) { take(index, text, false); });
            }
            flush();
            if (written + duplicates != count)
                throw BackupError(ErrorKind::BackupInvalid,
                    QCoreApplication::translate(
                        "Backup", "The backup is damaged: its notes changed while they were read.")
                        .toStdString());
            stopped();
            db.exec("COMMIT;");
        } catch (...) {
            rollBack(db);
            throw;
        }
        if (progress)
            progress(count);
        // The files of notes not written stay in the staging folder, which goes with the import.
        std::vector<StagedFile> placed;
        placed.reserve(rows->files.size());
        std::vector<bool> wanted(rows->files.size(), false);
        for (size_t i = 0; i < count; ++i)
            if (!stored[i] && rows->notes[i].file >= 0)
                wanted[size_t(rows->notes[i].file)] = true;
        for (size_t f = 0; f < rows->files.size(); ++f)
            if (wanted[f] || !merging)
                placed.push_back(rows->files[f]);
        ImportWritten result{ImportStaging::place(placed)};
        size_t carriersWritten = 0;
        size_t carriersHeld = 0;
        for (size_t i = 0; i < count; ++i)
            if (rows->notes[i].carriesFile)
                ++(stored[i] ? carriersHeld : carriersWritten);
        result.notes = qsizetype(count - duplicates - carriersWritten);
        result.stacks = qsizetype(merging ? stacksMade : rows->stacks.size());
        result.duplicates = qsizetype(duplicates - carriersHeld);
        return result;
    };
    // Every table the import touches is read again once, after the commit.
    auto writing = database.write<ImportWritten>(NotesTable | StacksTable, std::move(job));
    co_return co_await writing;
}

} // namespace quillery
