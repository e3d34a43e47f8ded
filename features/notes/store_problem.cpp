// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/store_problem.h"

#include "platform/app_error.h"
#include "platform/directories.h"

#include <QCoreApplication>

namespace quillery {

std::optional<StoreProblem> StoreProblem::from(const std::exception &error, const QString &databasePath)
{
    const auto *known = dynamic_cast<const AppError *>(&error);
    if (!known)
        return std::nullopt;
    switch (known->kind()) {
    case ErrorKind::DatabaseUnavailable:
        return StoreProblem{QCoreApplication::translate("Notes", "Quillery could not open your notes."),
            QCoreApplication::translate("Notes",
                "Check that the file and its folder exist and that your account may read "
                "and write them, then try again."),
            databasePath, true};
    case ErrorKind::NotADatabase:
        return StoreProblem{QCoreApplication::translate("Notes", "The notes file is not a Quillery notes database."),
            QCoreApplication::translate("Notes",
                "Quillery has left it as it is. Put your notes file back in its place, or "
                "move this file elsewhere to start with an empty notes database."),
            databasePath, false};
    case ErrorKind::DatabaseDamaged:
        return StoreProblem{QCoreApplication::translate("Notes", "Your notes database is damaged."),
            QCoreApplication::translate("Notes",
                "Quillery has stopped writing to it and left it as it is. Keep a copy, "
                "then restore your notes from a backup or repair the file with SQLite's "
                "tools."),
            databasePath, false};
    case ErrorKind::DatabaseLocked:
        return StoreProblem{QCoreApplication::translate("Notes", "Your notes are in use by another program."),
            QCoreApplication::translate("Notes", "Close the other program that has the file open, then try again."),
            databasePath, true};
    case ErrorKind::NewerDatabase:
        return StoreProblem{
            QCoreApplication::translate("Notes", "This notes database was made by a newer version of Quillery."),
            QCoreApplication::translate("Notes",
                "Quillery leaves it as it is. Open it with that newer version, or update "
                "Quillery."),
            databasePath, false};
    case ErrorKind::DatabaseReadOnly:
        return StoreProblem{
            QCoreApplication::translate("Notes", "Your notes database can only be read, and it needs an upgrade."),
            QCoreApplication::translate("Notes", "Make the file writable for your account, then try again."),
            databasePath, true};
    case ErrorKind::DirectoryUnavailable: {
        const auto *directory = dynamic_cast<const DirectoryError *>(known);
        return StoreProblem{QCoreApplication::translate("Notes", "Quillery could not make the folder for your notes."),
            QCoreApplication::translate(
                "Notes", "Check that your account may write to your data folder, then try again."),
            directory ? directory->path() : QString(), true};
    }
    default:
        return std::nullopt;
    }
}

} // namespace quillery
