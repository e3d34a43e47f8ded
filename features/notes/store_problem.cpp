// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/store_problem.h"

#include "platform/app_error.h"
#include "platform/directories.h"

namespace quillery {

std::optional<StoreProblem> StoreProblem::from(const std::exception &error, const QString &databasePath)
{
    const auto *known = dynamic_cast<const AppError *>(&error);
    if (!known)
        return std::nullopt;
    switch (known->kind()) {
    case ErrorKind::DatabaseUnavailable:
        return StoreProblem{QStringLiteral("Quillery could not open your notes."),
            QStringLiteral("Check that the file and its folder exist and that your account may read "
                           "and write them, then try again."),
            databasePath, true};
    case ErrorKind::NotADatabase:
        return StoreProblem{QStringLiteral("The notes file is not a Quillery notes database."),
            QStringLiteral("Quillery has left it as it is. Put your notes file back in its place, or "
                           "move this file elsewhere to start with an empty notes database."),
            databasePath, false};
    case ErrorKind::DatabaseDamaged:
        return StoreProblem{QStringLiteral("Your notes database is damaged."),
            QStringLiteral("Quillery has stopped writing to it and left it as it is. Keep a copy, "
                           "then restore your notes from a backup or repair the file with SQLite's "
                           "tools."),
            databasePath, false};
    case ErrorKind::DatabaseLocked:
        return StoreProblem{QStringLiteral("Your notes are in use by another program."),
            QStringLiteral("Close the other program that has the file open, then try again."), databasePath, true};
    case ErrorKind::NewerDatabase:
        return StoreProblem{QStringLiteral("This notes database was made by a newer version of Quillery."),
            QStringLiteral("Quillery leaves it as it is. Open it with that newer version, or update "
                           "Quillery."),
            databasePath, false};
    case ErrorKind::DatabaseReadOnly:
        return StoreProblem{QStringLiteral("Your notes database can only be read, and it needs an upgrade."),
            QStringLiteral("Make the file writable for your account, then try again."), databasePath, true};
    case ErrorKind::DirectoryUnavailable: {
        const auto *directory = dynamic_cast<const DirectoryError *>(known);
        return StoreProblem{QStringLiteral("Quillery could not make the folder for your notes."),
            QStringLiteral("Check that your account may write to your data folder, then try again."),
            directory ? directory->path() : QString(), true};
    }
    default:
        return std::nullopt;
    }
}

} // namespace quillery
