// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace quillery {

// Holds checks back until it is opened. The start opens it once the first
// frame is drawn, so the check's reading of the whole file does not compete
// with the first screen for the processor; a write that needs the verdict
// opens it itself.
class CheckGate {
public:
    explicit CheckGate(bool open)
        : m_open(open)
    {
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }
    void waitUntilOpen()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_opened.wait(guard, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open;
};

// SQLite's quick check of a notes file, run on a thread and a read-only
// connection of its own, so that the first reads need not wait for it (on a
// file of a million notes it reads for half a second). Whoever must not go on
// before the verdict, the first write, waits for it.
class IntegrityCheck {
public:
    // `done` is called on the check's thread once the verdict is in. The
    // check starts reading once `gate` is open.
    IntegrityCheck(const QString &path, std::function<void()> done, std::shared_ptr<CheckGate> gate);
    // Stops a check still running and waits for its thread.
    ~IntegrityCheck();
    IntegrityCheck(const IntegrityCheck &) = delete;
    IntegrityCheck &operator=(const IntegrityCheck &) = delete;

    // Opens the gate and blocks until the check is done; the DatabaseError (DatabaseDamaged) it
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
    std::shared_ptr<CheckGate> m_gate;
    sqlite3 *m_db = nullptr;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace quillery
