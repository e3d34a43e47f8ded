// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/directory_error.h"

#include <QString>

namespace quillery {

// Where the application keeps its files. The answers are absolute paths of
// folders that exist; a folder that cannot be made throws DirectoryError.
class APP_EXPORT Directories {
public:
    static constexpr const char *serviceName = "directories";

    virtual ~Directories();

    // The per-user documents folder: the database and the attachments live here.
    virtual QString documentsDirectory() = 0;
    virtual QString temporaryDirectory() = 0;
    // Files the application can make again (link previews); the user may
    // delete this folder at any time.
    virtual QString cacheDirectory() = 0;
};

} // namespace quillery
