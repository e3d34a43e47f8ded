// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/database_worker.h"

#include "data/local/database_error.h"

namespace quillery {

namespace {

// Runs the store's jobs against one SQLite connection, opening the file only when a job finds it
// closed. Each job is called either with the connection or with null and the exception that kept
// it from opening. An ordinary failure is forgotten, so the next job tries again, but one that
// isDamage() recognises stays in m_damage and answers the jobs that follow.
bool isDamage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &failure) {
        return failure.kind() == ErrorKind::DatabaseDamaged || failure.kind() == ErrorKind::NotADatabase;
    } catch (...) {
        return false;
    }
}

} // namespace

DatabaseWorker::DatabaseWorker(DatabaseConnection::Opener prepare, int busyTimeoutMs)
    : m_prepare(std::move(prepare))
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

void DatabaseWorker::setPath(QString path, std::exception_ptr pathError)
{
    m_path = std::move(path);
    m_pathError = std::move(pathError);
}

std::exception_ptr DatabaseWorker::open()
{
    // A failure to name the file is returned without touching m_damage, so a later setPath() can
    // still put it right.
    if (m_pathError)
        return m_pathError;
    try {
        m_connection.open(m_path, m_busyTimeoutMs);
        m_prepare(m_connection);
        return nullptr;
    } catch (...) {
        // Closing matters when open() worked but m_prepare threw: left open, the connection would
        // pass the isOpen() test in run(), and the next job would work on an unprepared file.
        m_connection.close();
        std::exception_ptr failure = std::current_exception();
        if (isDamage(failure))
            m_damage = failure;
        return failure;
    }
}

void DatabaseWorker::run(const std::function<void(sqlite::Connection *, std::exception_ptr)> &job)
{
    if (m_damage) {
        job(nullptr, m_damage);
        return;
    }
    if (!m_connection.isOpen()) {
        if (std::exception_ptr failure = open()) {
            job(nullptr, failure);
            return;
        }
    }
    job(&m_connection, nullptr);
    // Looked at after the job, which has already had the connection; the error made here is for
    // the jobs after it.
    if (m_connection.sawDamage()) {
        m_damage = std::make_exception_ptr(
            DatabaseError(ErrorKind::DatabaseDamaged, "The notes database is damaged; it is no longer written to."));
        m_connection.close();
    }
}

void DatabaseWorker::shutDown()
{
    m_connection.close();
}

} // namespace quillery
