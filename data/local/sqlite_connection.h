// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/sqlite_statement.h"
#include "platform/app_export.h"

#include <QString>

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace quillery {
class SearchIndex;
}

namespace quillery::sqlite {

// One SQLite connection. Used only on the store's worker thread. Failures
// throw DatabaseError.
class APP_EXPORT Connection {
public:
    // Out of line, where the search index is a complete type.
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens or creates the file. A statement waits up to `busyTimeoutMs`
    // for a lock another program holds before it fails.
    void open(const QString &path, int busyTimeoutMs);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // The file could be opened for reading only.
    bool isReadOnly() const;
    // A statement found the file damaged (or not a database at all).
    bool sawDamage() const { return m_sawDamage; }

    // Every write calls beforeWrite() first; the gate may block until it is
    // safe to write, or throw when it is not (the file is damaged).
    void setWriteGate(std::function<void()> gate) { m_writeGate = std::move(gate); }

    // The store's change log as far as this connection has told of it; -1
    // before the first write. Kept here because it belongs to the opening.
    qint64 changesReported = -1;
    // The log entry up to which it was last pruned.
    qint64 changesPrunedTo = 0;

    // The search index beside the file, once its path is given: opened when
    // first asked for, closed with the connection.
    void setSearchIndexPath(QString path);
    bool hasSearchIndexPath() const { return !m_searchIndexPath.isEmpty(); }
    SearchIndex *searchIndex();
    void beforeWrite()
    {
        if (m_writeGate)
            m_writeGate();
        if (m_pendingUpgrade) {
            // Taken first: the upgrade's own statements come back here.
            std::function<void(Connection &)> upgrade = std::exchange(m_pendingUpgrade, {});
            try {
                upgrade(*this);
            } catch (...) {
                m_pendingUpgrade = std::move(upgrade);
                throw;
            }
        }
    }
    // Work the opening left for later, so that the first screen could be
    // read at once: done before the first write (once the gate lets it
    // through), or when finishOpening() is called.
    void setPendingUpgrade(std::function<void(Connection &)> upgrade) { m_pendingUpgrade = std::move(upgrade); }
    bool hasPendingUpgrade() const { return bool(m_pendingUpgrade); }
    void finishOpening()
    {
        if (m_pendingUpgrade)
            beforeWrite();
    }

    // Runs statements that take no parameters and return no rows.
    void exec(const char *sql);
    Statement prepare(const char *sql);
    Statement prepare(const std::string &sql);
    // The same statement text is compiled once per connection and reused; the
    // statement is reset when the returned handle goes.
    Statement cached(const std::string &sql);

    // Makes an SQL function of the application's own known to this
    // connection, once per opening; a later call with the same name does
    // nothing.
    using FunctionBody = void (*)(sqlite3_context *, int, sqlite3_value **);
    void defineFunction(const char *name, int argumentCount, FunctionBody body);
    qint64 lastInsertRowId() const;
    int changes() const;
    // Rows changed through this opening so far, and whether a transaction is
    // open: together they tell whether a failed write left anything behind.
    qint64 totalChanges() const;
    bool inTransaction() const;

    // How many busy waits a write sits out in all before another program's
    // lock fails it (at the application's 5 s, half a minute).
    static constexpr int lockedWriteRounds = 6;
    // Runs `attempt` and, while another program's lock refuses it, runs it
    // again until lockedWriteRounds busy waits have passed; only when the
    // refused attempt changed nothing and left no transaction open, so that
    // a second attempt cannot write twice.
    void retryWhileLocked(const std::function<void()> &attempt);
    sqlite3 *handle() const { return m_db; }

    // Throws the DatabaseError for an SQLite result code, its kind chosen from the code.
    [[noreturn]] void fail(int code, const std::string &message = {});

private:
    sqlite3 *m_db = nullptr;
    int m_busyTimeoutMs = 0;
    bool m_sawDamage = false;
    std::function<void()> m_writeGate;
    std::function<void(Connection &)> m_pendingUpgrade;
    QString m_searchIndexPath;
    std::unique_ptr<SearchIndex> m_searchIndex;
    std::unordered_map<std::string, sqlite3_stmt *> m_cache;
    std::unordered_set<std::string> m_functions;
};

} // namespace quillery::sqlite
