// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>

#include <exception>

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

// What went wrong, after "Import failed: " or "Export failed: ". A backup's
// own messages are written for users and come translated; other failures (the
// store's, the disk's) speak to developers, in English, so another language
// gets the sentence for their kind instead. English keeps the message as it was.
APP_EXPORT QString failureDetail(const std::exception &error);

} // namespace quillery
