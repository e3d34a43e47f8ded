// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

namespace quillery {

// A failure of the backup's export or import. The message is written for the
// person who chose the file: it names what is wrong in plain words.
class APP_EXPORT BackupError : public AppError {
public:
    BackupError(ErrorKind kind, const std::string &message)
        : AppError(kind, message)
    {
    }
};

} // namespace quillery
