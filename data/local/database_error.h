// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

namespace quillery {

// A failure of the note store's database: a file that cannot be opened
// (DatabaseUnavailable), one a later version wrote (NewerDatabase), or a
// statement SQLite refused (DatabaseFailed).
class APP_EXPORT DatabaseError : public AppError {
public:
    DatabaseError(ErrorKind kind, const std::string &message)
        : AppError(kind, message)
    {
    }
};

} // namespace quillery
