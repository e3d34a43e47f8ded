// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/user_message.h"

#include "platform/app_error.h"

namespace quillery {

// Maps an exception to a fixed sentence for the screen. Only an AppError carries a kind to choose
// by; when a field is too long or empty, the field's name decides too, so stack names get their
// own wording. The exception's own text is not passed on.
QString userMessageFor(const std::exception &error)
{
    // The pointer form of the cast gives null for another type, where the reference form would
    // throw.
    const auto *known = dynamic_cast<const AppError *>(&error);
    if (!known)
        return QStringLiteral("Something went wrong.");
    // The match is exact: FieldTooLong on this field gives the 80-character sentence, on another
    // field the general one about saving.
    const bool isStackName = known->field() == QLatin1String("stacks.name");
    switch (known->kind()) {
    case ErrorKind::FieldTooLong:
        if (isStackName)
            return QStringLiteral("Stack names can be at most 80 characters.");
        return QStringLiteral("That change could not be saved.");
    case ErrorKind::FieldEmpty:
        if (isStackName)
            return QStringLiteral("Stack names cannot be empty.");
        return QStringLiteral("That change could not be saved.");
    case ErrorKind::InvalidRow:
        return QStringLiteral("That change could not be saved.");
    case ErrorKind::NewerDatabase:
        return QStringLiteral("This notes database was made by a newer version of Quillery.");
    case ErrorKind::DatabaseUnavailable:
        return QStringLiteral("The notes database could not be opened.");
    case ErrorKind::NotADatabase:
        return QStringLiteral("The notes file is not a Quillery notes database.");
    case ErrorKind::DatabaseDamaged:
        return QStringLiteral("The notes database is damaged; Quillery no longer writes to it.");
    case ErrorKind::DatabaseLocked:
        return QStringLiteral("The notes database is in use by another program. Try again in a moment.");
    case ErrorKind::DatabaseReadOnly:
        return QStringLiteral("The notes database is read-only, so changes cannot be saved.");
    case ErrorKind::DatabaseFailed:
        return QStringLiteral("The notes database could not complete that action.");
    case ErrorKind::AttachmentNotStored:
        return QStringLiteral("The attachment could not be stored.");
    // Listed by name instead of under a default label, so a compiler that warns about unhandled
    // enumerators can point out a kind added later.
    case ErrorKind::MalformedRecord:
    case ErrorKind::PreferencesNotSaved:
    case ErrorKind::DirectoryUnavailable:
    case ErrorKind::ServiceMissing:
        break;
    }
    return QStringLiteral("Something went wrong.");
}

} // namespace quillery
