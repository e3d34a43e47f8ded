// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <exception>
#include <optional>

namespace quillery {

// Why the notes page cannot show the notes at all, in words for the user:
// what went wrong, where the file is, and what they can do. The page shows
// it in place of the notes and the composer, so nobody types notes that
// would never be stored.
struct APP_EXPORT StoreProblem {
    QString title;
    QString advice;
    // The database file, or the folder that could not be made; may be empty.
    QString path;
    // Trying again may help (a lock let go, a folder made meanwhile).
    bool canRetry = false;

    // The problem a failure of the store means for the page, or nothing when
    // the failure concerns one action only (a refused row, a full disk).
    static std::optional<StoreProblem> from(const std::exception &error, const QString &databasePath);
};

} // namespace quillery
