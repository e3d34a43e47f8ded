// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"

#include <QString>

#include <stdexcept>

namespace quillery {

class APP_EXPORT DirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
