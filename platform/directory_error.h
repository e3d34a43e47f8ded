// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>

namespace quillery {

// A folder the application needs does not exist and cannot be made; `path`
// names it when the platform named one.
class APP_EXPORT DirectoryError : public AppError {
public:
    explicit DirectoryError(const std::string &message, QString path = {})
        : AppError(ErrorKind::DirectoryUnavailable, message)
        , m_path(std::move(path))
    {
    }

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace quillery
