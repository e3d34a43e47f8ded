// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/database_worker.h"

namespace quillery {

DatabaseWorker::DatabaseWorker(QString path, std::exception_ptr pathError, DatabaseConnection::Opener prepare)
    : m_path(std::move(path))
    , m_openError(std::move(pathError))
    , m_prepare(std::move(prepare))
{
}

void DatabaseWorker::run(const std::function<void(sqlite::Connection *, std::exception_ptr)> &job)
{
    if (!m_opened) {
        m_opened = true;
        if (!m_openError) {
            try {
                m_connection.open(m_path);
                m_prepare(m_connection);
            } catch (...) {
                m_connection.close();
                m_openError = std::current_exception();
            }
        }
    }
    job(m_openError ? nullptr : &m_connection, m_openError);
}

void DatabaseWorker::shutDown()
{
    m_connection.close();
}

} // namespace quillery
