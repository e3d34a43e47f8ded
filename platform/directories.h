// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>

namespace quillery {

class APP_EXPORT DirectoryError : public AppError {
public:
    explicit DirectoryError(const std::string &message)
        : AppError(ErrorKind::DirectoryUnavailable, message)
    {
    }
};

// Where the application keeps its files. Both answers are absolute paths of
// folders that exist; a folder that cannot be made throws DirectoryError.
class APP_EXPORT Directories {
public:
    static constexpr const char *serviceName = "directories";

    virtual ~Directories();

    // The per-user documents folder: the database and the attachments live here.
    virtual QString documentsDirectory() = 0;
    virtual QString temporaryDirectory() = 0;
};

} // namespace quillery
