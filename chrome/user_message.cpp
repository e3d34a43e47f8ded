// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/user_message.h"

#include "platform/app_error.h"

namespace quillery {

QString userMessageFor(const std::exception &error)
{
    const auto *known = dynamic_cast<const AppError *>(&error);
    if (!known)
        return QStringLiteral("Something went wrong.");
    // The raiser's own words for its rule come first.
    if (!known->userText().isEmpty())
        return known->userText();
    switch (known->kind()) {
    case ErrorKind::FieldTooLong:
    case ErrorKind::FieldEmpty:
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
    case ErrorKind::RecordingFailed:
        return QStringLiteral("The voice note could not be recorded.");
    case ErrorKind::PlaybackFailed:
        return QStringLiteral("The voice note could not be played.");
    case ErrorKind::LinkPreviewUnavailable:
        return QStringLiteral("The link's preview could not be read.");
    case ErrorKind::BackupNotSaved:
        return QStringLiteral("The backup could not be saved.");
    case ErrorKind::BackupInvalid:
        return QStringLiteral("That file is not a backup this version of Quillery can read.");
    case ErrorKind::ServiceMissing:
        return QStringLiteral("This is not available on this system.");
    // Nothing the user can act on: a damaged record, settings or folders the
    // system refused.
    case ErrorKind::MalformedRecord:
    case ErrorKind::PreferencesNotSaved:
    case ErrorKind::DirectoryUnavailable:
        return QStringLiteral("Something went wrong.");
    }
    return QStringLiteral("Something went wrong.");
}

} // namespace quillery
