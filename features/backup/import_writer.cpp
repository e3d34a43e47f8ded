// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backup/import_writer.h"

#include "data/local/app_database.h"
#include "data/local/stacks_companion.h"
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

// Each note's place among all of them: by creation time, then the source's order.
std::vector<qint64> ranksOf(const std::vector<ImportedNote> &notes)
{
    std::vector<qint32> byTime(notes.size());
    std::iota(byTime.begin(), byTime.end(), 0);
    std::stable_sort(byTime.begin(), byTime.end(), [&](qint32 a, qint32 b) {
        const ImportedNote &x = notes[size_t(a)];
        const ImportedNote &y = notes[size_t(b)];
        if (x.createdAtSeconds != y.createdAtSeconds)
            return x.createdAtSeconds < y.createdAtSeconds;
        return x.order < y.order;
    });
    std::vector<qint64> rank(notes.size());
    for (size_t place = 0; place < byTime.size(); ++place)
        rank[size_t(byTime[place])] = qint64(place);
    return rank;
}

qint64 firstFreeNoteId(sqlite::Connection &db)
{
    // Never an id a deleted note had: the table counts its ids in sqlite_sequence.
    auto statement = db.prepare("SELECT max(coalesce((SELECT \"seq\" FROM \"sqlite_sequence\" WHERE \"name\" = 'notes'), 0), "
                                "coalesce((SELECT max(\"id\") FROM \"notes\"), 0));");
    statement.step();
    return statement.int64(0) + 1;
}

} // namespace

QCoro::Task<ImportWritten> writeImport(AppDatabase &database, std::shared_ptr<const ImportRows> rows, ImportTexts texts,
                                       std::shared_ptr<std::atomic<bool>> stop, std::function<void(size_t written)> progress)
{
    auto job = [rows, texts = std::move(texts), stop, progress = std::move(progress)](sqlite::Connection &db) {
        const std::vector<qint64> rank = ranksOf(rows->notes);
        const size_t count = rows->notes.size();
        auto stopped = [&] {
            if (stop && stop->load())
                throw BackupError(ErrorKind::BackupInvalid, "Import cancelled.");
        };
        stopped();
        db.exec("BEGIN IMMEDIATE;");
        try {
            // A reply may come before the note it answers; the links are checked at the commit.
            db.exec("PRAGMA defer_foreign_keys = ON;");
            const qint64 base = firstFreeNoteId(db);

            std::vector<qint64> stackIds;
            stackIds.reserve(rows->stacks.size());
            for (const QString &name : rows->stacks) {
                StacksCompanion::insert(name).validate(true);
                auto statement = db.cached("INSERT INTO \"stacks\" (\"name\") VALUES (?);");
                statement.bind(1, name);
                statement.step();
                stackIds.push_back(db.lastInsertRowId());
            }

            size_t written = 0;
            std::vector<bool> seen(count, false);
            texts([&](size_t index, QString text) {
                if (index >= count || seen[index])
                    throw BackupError(ErrorKind::BackupInvalid, "The backup is damaged: its notes changed while they were read.");
                seen[index] = true;
                const ImportedNote &note = rows->notes[index];
                auto statement = db.cached(
                    "INSERT INTO \"notes\" (\"id\", \"content\", \"created_at\", \"attachment_type\", \"attachment_path\", "
                    "\"attachment_duration_ms\", \"stack_id\", \"reply_to_id\") VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
                statement.bind(1, base + rank[index]);
                statement.bind(2, text);
                statement.bind(3, note.createdAtSeconds);
                if (note.file >= 0) {
                    statement.bind(4, note.image ? QStringLiteral("image") : QStringLiteral("audio"));
                    statement.bind(5, rows->files[size_t(note.file)].final);
                } else {
                    statement.bindNull(4);
                    statement.bindNull(5);
                }
                statement.bind(6, note.durationMs);
                if (note.stack >= 0)
                    statement.bind(7, stackIds[size_t(note.stack)]);
                else
                    statement.bindNull(7);
                if (note.replyTo >= 0 && size_t(note.replyTo) < count && size_t(note.replyTo) != index)
                    statement.bind(8, base + rank[size_t(note.replyTo)]);
                else
                    statement.bindNull(8);
                statement.step();
                ++written;
                if (written % 1024 == 0) {
                    stopped();
                    if (progress)
                        progress(written);
                }
            });
            if (written != count)
                throw BackupError(ErrorKind::BackupInvalid, "The backup is damaged: its notes changed while they were read.");
            stopped();
            db.exec("COMMIT;");
        } catch (...) {
            rollBack(db);
            throw;
        }
        if (progress)
            progress(count);
        return ImportWritten{ImportStaging::place(rows->files)};
    };
    // Every table the import touches is read again once, after the commit.
    auto writing = database.write<ImportWritten>(NotesTable | StacksTable, std::move(job));
    co_return co_await writing;
}

} // namespace quillery
