// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/database_connection.h"
#include "data/local/listed_note.h"
#include "data/local/note_scope.h"
#include "data/local/store_changes.h"
#include "data/local/schema.h"
#include "data/local/note.h"
#include "data/local/note_listing.h"
#include "data/local/note_stack.h"
#include "data/local/partial_note.h"
#include "data/local/partial_stack.h"
#include "data/local/store_call.h"
#include "platform/app_export.h"
#include "platform/pending_answer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillery {

class Directories;

// Tables a statement reads or writes, as bits.
enum Table : unsigned { NotesTable = 1u, StacksTable = 2u };
using Tables = unsigned;

template <class T>
class LiveQuery;
class LiveQueryBase;

// The note store: every operation on the "notes" and "stacks" tables. Each
// operation runs one statement (unless it says otherwise) on the store's worker
// thread, in the order called, and resumes the caller on the UI thread.
class APP_EXPORT AppDatabase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The note store is created at start-up.")

public:
    static constexpr int schemaVersion = schema::currentVersion;
    static constexpr const char *fileName = "quillery.sqlite";

    // The connection to the file that `resolvePath` names (the running
    // application's is "quillery.sqlite" in its documents directory), resolved
    // with the first statement.
    static std::unique_ptr<DatabaseConnection> connectionTo(
        std::function<QString()> resolvePath, int busyTimeoutMs = DatabaseConnection::defaultBusyTimeoutMs);
    // The application's: "quillery.sqlite" in the documents folder that
    // `directories` names, asked for with the first statement (whose failure
    // is then every statement's).
    static std::unique_ptr<DatabaseConnection> connectionIn(std::shared_ptr<Directories> directories);

    explicit AppDatabase(std::unique_ptr<DatabaseConnection> connection, QObject *parent = nullptr);
    ~AppDatabase() override;

    QCoro::Task<QList<Note>> getAllNotesDesc();
    std::unique_ptr<LiveQuery<QList<Note>>> watchAllNotesDesc();
    QCoro::Task<QList<Note>> getNotesByStackDesc(qint64 stackId);
    std::unique_ptr<LiveQuery<QList<Note>>> watchNotesByStackDesc(qint64 stackId);
    // The timeline (no stack) or one stack as a list shows it, with the texts
    // of the newest `withText` notes.
    QCoro::Task<NoteListing> getListingDesc(std::optional<qint64> stackId, qsizetype withText);
    std::unique_ptr<LiveQuery<NoteListing>> watchListingDesc(std::optional<qint64> stackId, qsizetype withText);
    // The texts of those of the notes that still exist, by id, handed to
    // `done` on the UI thread; none when the store fails. A list asks this
    // for every screenful scrolled, so it is not a task to await.
    void readNoteTexts(QList<qint64> ids, std::function<void(QHash<qint64, QString>)> done);
    QCoro::Task<std::optional<Note>> getNote(qint64 id);
    // Every note, replies included, newest first (the same second by id,
    // highest first), `limit` at a time: those after the note `after` names
    // as (created_at in seconds, id), or from the newest. For a reader of
    // the whole store (the backup) whose memory must not grow with it.
    QCoro::Task<QList<Note>> readEveryNote(std::optional<QPair<qint64, qint64>> after, int limit);
    QCoro::Task<std::optional<NoteStack>> getStack(qint64 id);

    // A window of a list, in the list's order; the list's length; rows by
    // id; and how many rows come before a key. Each reads what a window
    // shows, whatever the list's length.
    QCoro::Task<QList<ListedNote>> readWindow(NoteScope scope, ListWindow window);
    QCoro::Task<qint64> countNotes(NoteScope scope);
    QCoro::Task<QList<ListedNote>> readListed(QList<qint64> ids);
    QCoro::Task<qint64> rowOf(NoteScope scope, NoteKey key);

    struct NoteFields {
        std::optional<QString> attachmentType;
        std::optional<QString> attachmentPath;
        std::optional<qint64> attachmentDurationMs;
        std::optional<qint64> stackId;
        std::optional<qint64> replyToId;
    };
    QCoro::Task<qint64> addNote(QString content, NoteFields fields = {});
    QCoro::Task<int> updateNote(qint64 id, QString content, NoteFields fields);
    QCoro::Task<int> moveNoteToStack(qint64 noteId, std::optional<qint64> stackId);
    QCoro::Task<int> deleteNote(qint64 id);

    QCoro::Task<qint64> createStack(QString name);
    QCoro::Task<int> renameStack(qint64 id, QString name);
    QCoro::Task<int> deleteStack(qint64 id);
    QCoro::Task<QList<NoteStack>> getAllStacks();
    std::unique_ptr<LiveQuery<QList<NoteStack>>> watchAllStacks();

    QCoro::Task<QList<Note>> getReplies(qint64 noteId);
    // The note first, then its replies oldest first.
    QCoro::Task<QList<Note>> getThread(qint64 noteId);
    std::unique_ptr<LiveQuery<QList<Note>>> watchThread(qint64 noteId);
    QCoro::Task<int> getReplyCount(qint64 noteId);
    QCoro::Task<bool> hasAnyNotes();
    QCoro::Task<bool> hasAnyStacks();

    // Partial-row writes for the backup import; checked before anything is written.
    QCoro::Task<qint64> insertNote(PartialNote row);
    QCoro::Task<qint64> insertStack(PartialStack row);
    // The same for many rows in one transaction, so watchers read the tables
    // again once per batch. Yields the new ids in row order; a row that fails
    // its checks writes none of the batch.
    QCoro::Task<QList<qint64>> insertNotes(QList<PartialNote> rows);
    QCoro::Task<QList<qint64>> insertStacks(QList<PartialStack> rows);
    // Sets each (note id, reply target id) pair's reply reference, in one transaction.
    QCoro::Task<int> setReplyTargets(QList<QPair<qint64, qint64>> links);

    // Statements of the search service, the backup import and look-ups by id go
    // through the same worker. A write names the tables it changes, foreign-key
    // effects included, so the live queries that read them run again.
    template <class T>
    QCoro::Task<T> read(std::function<T(sqlite::Connection &)> job)
    {
        // Awaitables are named before co_await throughout: GCC 12 can destroy
        // temporaries built inside a co_await expression twice.
        StoreCall<T> call(*m_connection, std::move(job));
        co_return co_await call;
    }
    template <class T>
    QCoro::Task<T> write(Tables changed, std::function<T(sqlite::Connection &)> job);

    DatabaseConnection &connection() { return *m_connection; }

    // The timeline's statement as the worker runs it (also for benchmarks).
    static QList<Note> fetchAllNotesDesc(sqlite::Connection &connection);

    // How many writes have been issued so far: a list read when this was N
    // is still current while it is N.
    quint64 writesIssued() const { return m_writesIssued; }

    // The database file, once the first statement has named it; empty before.
    QString filePath() const { return m_connection->path(); }

    // The check of the whole file, which every start runs in the background,
    // waits for releaseIntegrityCheck() (or for the first write, which needs
    // its verdict). Called before the store is first used.
    void holdIntegrityCheck() { m_connection->holdIntegrityCheck(); }
    // Also finishes opening a file that was read before it had all this
    // program keeps in it (its indexes and change log), after the reads
    // already asked for.
    void releaseIntegrityCheck();

    // Where the search index is kept (beside the notes file, or in the
    // cache folder). From then on every write brings it up to date, once it
    // is open, and the change log is pruned as far as it has read.
    void setSearchIndexPath(QString path);
    // Builds the index in the background, a batch of notes at a time between
    // other statements, or brings it up to date. Searches scan the notes
    // until it is built. Returns at once.
    // Not before the store is first used (it is left untouched while the
    // tour shows), and then after the statements that came first.
    void buildSearchIndex();
    // Both.
    void useSearchIndex(QString path);
    // Returns once the index has nothing left to do for now (built and
    // current, or set aside).
    QCoro::Task<> awaitSearchIndex();
    // While the index is built or brought up to date in the background.
    // Searches meanwhile are complete, only slower.
    bool isBuildingSearchIndex() const { return m_indexing; }

Q_SIGNALS:
    void searchIndexBuildingChanged();
    // What a write changed, told before the writer resumes: lists that
    // follow it already show the write when the writer goes on. Changes that
    // other programs made meanwhile come with it.
    void changed(const quillery::StoreChanges &changes);
    // The file is damaged; it was found so after it was opened (by the check
    // that runs beside the first reads). Every statement fails from now on.
    void damageFound();

private:
    friend class LiveQueryBase;
    template <class T>
    friend class LiveQuery;

    void notifyWriteIssued(Tables changed);
    void notifyWriteSettled(Tables changed);
    // The change log's newest entry, and what it holds after `after` (its
    // last entry read is returned; nothing, and `after`, when it cannot be read).
    static qint64 lastChangeOf(sqlite::Connection &db) noexcept;
    static qint64 changesOf(sqlite::Connection &db, qint64 after, StoreChanges &changes) noexcept;
    // The search index follows the write, and the log forgets what every
    // reader has read.
    static void afterWrite(sqlite::Connection &db) noexcept;
    QCoro::Task<> keepSearchIndex();

    std::unique_ptr<DatabaseConnection> m_connection;
    std::vector<LiveQueryBase *> m_liveQueries;
    quint64 m_writesIssued = 0;
    bool m_indexing = false;
    QList<PendingAnswer> m_indexWaits;
};

template <class T>
QCoro::Task<T> AppDatabase::write(Tables changed, std::function<T(sqlite::Connection &)> job)
{
    QPointer<AppDatabase> self(this);
    notifyWriteIssued(changed);
    // Filled on the worker with the write, read here once it has answered.
    auto changes = std::make_shared<StoreChanges>();
    StoreCall<T> call(*m_connection, [job = std::move(job), changes](sqlite::Connection &db) -> T {
        db.beforeWrite();
        if (db.changesReported < 0)
            db.changesReported = lastChangeOf(db);
        // Read once the job is over, also when it failed part way: it may
        // have changed rows before it failed.
        struct Report {
            sqlite::Connection &db;
            StoreChanges &changes;
            ~Report()
            {
                db.changesReported = changesOf(db, db.changesReported, changes);
                afterWrite(db);
            }
        } report{db, *changes};
        // Another program's lock is waited out, for longer than one
        // statement's busy wait: what the user wrote is kept back, not refused.
        std::optional<T> result;
        db.retryWhileLocked([&] { result.emplace(job(db)); });
        return std::move(*result);
    });
    // Settle the live queries whatever the write's outcome: an abandoned run must be replaced.
    struct Settle {
        QPointer<AppDatabase> database;
        Tables changed;
        ~Settle()
        {
            if (database)
                database->notifyWriteSettled(changed);
        }
    };
    // Told before the writer resumes: its lists show the write when it goes on.
    struct Tell {
        QPointer<AppDatabase> database;
        std::shared_ptr<StoreChanges> changes;
        ~Tell()
        {
            if (database && !changes->isEmpty())
                Q_EMIT database->changed(*changes);
        }
    };
    Settle settle{self, changed};
    Tell tell{self, changes};
    co_return co_await call;
}

} // namespace quillery
