// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace quillery {

// SQLite's quick check of a notes file, run on a thread and a read-only
// connection of its own, so that the first reads need not wait for it (on a
// file of a million notes it reads for half a second). Whoever must not go on
// before the verdict, the first write, waits for it.
class IntegrityCheck {
public:
    // `done` is called on the check's thread once the verdict is in.
    IntegrityCheck(const QString &path, std::function<void()> done);
    // Stops a check still running and waits for its thread.
    ~IntegrityCheck();
    IntegrityCheck(const IntegrityCheck &) = delete;
    IntegrityCheck &operator=(const IntegrityCheck &) = delete;

    // Blocks until the check is done; the DatabaseError (DatabaseDamaged) it
    // found, or null for a sound file. A check that could not run at all (the
    // file is locked meanwhile) counts as sound: the writes that follow meet
    // the file themselves.
    std::exception_ptr wait();
    // The verdict when it is in, without waiting.
    std::optional<std::exception_ptr> verdict();

private:
    void run(QString path);

    std::mutex m_lock;
    std::condition_variable m_done;
    std::optional<std::exception_ptr> m_verdict;
    std::function<void()> m_onDone;
    sqlite3 *m_db = nullptr;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace quillery
