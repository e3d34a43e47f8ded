// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"
#include "database_connection.h"
#include "records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillery {

// Tables a statement reads or writes, as bits.
enum Table : unsigned { NotesTable = 1u, StacksTable = 2u };
using Tables = unsigned;

class AppDatabase;

// Shared part of every live query, so the store can tell each one about writes.
class APP_EXPORT LiveQueryBase : public QObject {
    Q_OBJECT

public:
    ~LiveQueryBase() override;

    Tables readTables() const { return m_reads; }
    // Stops the query: nothing is delivered after this.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

protected:
    LiveQueryBase(AppDatabase *database, Tables reads);

    // Starts a run; an earlier run still queued or running is abandoned.
    virtual void run() = 0;

    // The run in flight: skipped on the worker if still queued when abandoned.
    std::shared_ptr<std::atomic<bool>> m_abandon;
    quint64 m_generation = 0;
    QPointer<AppDatabase> m_database;

private:
    friend class AppDatabase;
    void writeIssued();
    void writeSettled();

    Tables m_reads;
    bool m_cancelled = false;
};

// A query that delivers its complete result list soon after it is created and
// again after every write to a table it reads. Only the newest list arrives:
// a run overtaken by a write is dropped. Destroying the query cancels it.
template <class T>
class LiveQuery final : public LiveQueryBase {
public:
    using Fetch = std::function<T(sqlite::Connection &)>;
    using OnData = std::function<void(const T &)>;
    using OnError = std::function<void(const QString &)>;

    LiveQuery(AppDatabase *database, Tables reads, Fetch fetch);

    // Subscribes; the first list follows soon after.
    void listen(OnData onData, OnError onError = {})
    {
        m_onData = std::move(onData);
        m_onError = std::move(onError);
        run();
    }

protected:
    void run() override;

private:
    Fetch m_fetch;
    OnData m_onData;
    OnError m_onError;
};

// The note store: every operation on the "notes" and "stacks" tables. Each
// operation runs one statement (unless it says otherwise) on the store's worker
// thread, in the order called, and resumes the caller on the UI thread.
class APP_EXPORT AppDatabase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The note store is created at start-up.")

public:
    static constexpr int schemaVersion = 4;
    static constexpr const char *fileName = "quillery.sqlite";

    // The connection the running application uses: "quillery.sqlite" in the
    // documents directory that the directories service names.
    static std::unique_ptr<DatabaseConnection> openConnection();
    // The same over a file path of the caller's choosing.
    static std::unique_ptr<DatabaseConnection> connectionTo(std::function<QString()> resolvePath);

    explicit AppDatabase(std::unique_ptr<DatabaseConnection> connection, QObject *parent = nullptr);
    ~AppDatabase() override;

    QCoro::Task<QList<Note>> getAllNotesDesc();
    std::unique_ptr<LiveQuery<QList<Note>>> watchAllNotesDesc();
    QCoro::Task<QList<Note>> getNotesByStackDesc(qint64 stackId);
    std::unique_ptr<LiveQuery<QList<Note>>> watchNotesByStackDesc(qint64 stackId);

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
    QCoro::Task<QList<Note>> getThread(qint64 noteId);
    QCoro::Task<int> getReplyCount(qint64 noteId);
    QCoro::Task<bool> hasAnyNotes();
    QCoro::Task<bool> hasAnyStacks();

    // Partial-row writes for the backup import; checked before anything is written.
    QCoro::Task<qint64> insertNote(NotesCompanion row);
    QCoro::Task<qint64> insertStack(StacksCompanion row);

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

    // Opening steps, run on the worker before the first statement.
    static void prepareSchema(sqlite::Connection &connection);

    // The creating statements, exactly as the schema keeps them.
    static const char *createStacksTableSql();
    static const char *createNotesTableSql();

private:
    friend class LiveQueryBase;
    template <class T>
    friend class LiveQuery;

    void notifyWriteIssued(Tables changed);
    void notifyWriteSettled(Tables changed);

    std::unique_ptr<DatabaseConnection> m_connection;
    std::vector<LiveQueryBase *> m_liveQueries;
};

template <class T>
LiveQuery<T>::LiveQuery(AppDatabase *database, Tables reads, Fetch fetch)
    : LiveQueryBase(database, reads)
    , m_fetch(std::move(fetch))
{
}

template <class T>
void LiveQuery<T>::run()
{
    if (isCancelled() || !m_database)
        return;
    if (m_abandon)
        m_abandon->store(true);
    m_abandon = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++m_generation;

    QPointer<LiveQueryBase> self(this);
    m_database->connection().template run<T>(
        m_fetch,
        [self, this, generation](StoreReply<T> reply) {
            // Dropped when the query is gone, cancelled, overtaken or skipped.
            if (!self || isCancelled() || generation != m_generation)
                return;
            if (reply.value) {
                if (m_onData)
                    m_onData(*reply.value);
            } else if (reply.error && m_onError) {
                try {
                    std::rethrow_exception(reply.error);
                } catch (const std::exception &error) {
                    m_onError(QString::fromUtf8(error.what()));
                }
            }
        },
        m_abandon);
}

template <class T>
QCoro::Task<T> AppDatabase::write(Tables changed, std::function<T(sqlite::Connection &)> job)
{
    QPointer<AppDatabase> self(this);
    notifyWriteIssued(changed);
    StoreCall<T> call(*m_connection, std::move(job));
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
    Settle settle{self, changed};
    co_return co_await call;
}

} // namespace quillery
