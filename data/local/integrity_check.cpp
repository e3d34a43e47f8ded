// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/integrity_check.h"

#include "data/local/database_error.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <unistd.h>

namespace quillery {

IntegrityCheck::IntegrityCheck(const QString &path, std::function<void()> done, std::shared_ptr<CheckGate> gate)
    : m_onDone(std::move(done))
    , m_gate(std::move(gate))
    , m_thread([this, path] { run(path); })
{
}

IntegrityCheck::~IntegrityCheck()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        if (m_db)
            sqlite3_interrupt(m_db);
    }
    // A check still held wakes to find it is not wanted.
    m_gate->open();
    m_thread.join();
}

void IntegrityCheck::run(QString path)
{
    m_gate->waitUntilOpen();
    // The check reads the whole file while the window is being made: on a
    // machine of two cores it would take a third of their time from the
    // first frame. At the lowest priority it runs on what the start leaves
    // (on Linux the niceness is the calling thread's alone).
    setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    std::exception_ptr found;
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_db = m_stopping ? nullptr : db;
        }
        sqlite3_stmt *statement = nullptr;
        if (m_db && sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &statement, nullptr) == SQLITE_OK) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_ROW) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                const std::string verdict = text ? text : "";
                if (verdict != "ok") {
                    found = std::make_exception_ptr(
                        DatabaseError(ErrorKind::DatabaseDamaged, "The notes database is damaged: " + verdict));
                }
            } else if (step == SQLITE_CORRUPT || step == SQLITE_NOTADB) {
                found = std::make_exception_ptr(
                    DatabaseError(ErrorKind::DatabaseDamaged, "The notes database is damaged."));
            }
        }
        sqlite3_finalize(statement);
        std::lock_guard<std::mutex> guard(m_lock);
        m_db = nullptr;
    }
    sqlite3_close(db);
    bool stopping = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_verdict = found;
        stopping = m_stopping;
        m_done.notify_all();
    }
    if (!stopping && m_onDone)
        m_onDone();
}

std::exception_ptr IntegrityCheck::wait()
{
    m_gate->open();
    std::unique_lock<std::mutex> guard(m_lock);
    m_done.wait(guard, [this] { return m_verdict.has_value(); });
    return *m_verdict;
}

std::optional<std::exception_ptr> IntegrityCheck::verdict()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_verdict;
}

} // namespace quillery
