// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/user_message.h"

#include "platform/app_error.h"

#include <QCoreApplication>

namespace quillery {

QString userMessageFor(const std::exception &error)
{
    const auto *known = dynamic_cast<const AppError *>(&error);
    if (!known)
        return QCoreApplication::translate("UserMessage", "Something went wrong.");
    // The raiser's own words for its rule come first.
    if (!known->userText().isEmpty())
        return known->userText();
    switch (known->kind()) {
    case ErrorKind::FieldTooLong:
    case ErrorKind::FieldEmpty:
    case ErrorKind::InvalidRow:
        return QCoreApplication::translate("UserMessage", "That change could not be saved.");
    case ErrorKind::NewerDatabase:
        return QCoreApplication::translate(
            "UserMessage", "This notes database was made by a newer version of Quillery.");
    case ErrorKind::DatabaseUnavailable:
        return QCoreApplication::translate("UserMessage", "The notes database could not be opened.");
    case ErrorKind::NotADatabase:
        return QCoreApplication::translate("UserMessage", "The notes file is not a Quillery notes database.");
    case ErrorKind::DatabaseDamaged:
        return QCoreApplication::translate(
            "UserMessage", "The notes database is damaged; Quillery no longer writes to it.");
    case ErrorKind::DatabaseLocked:
        return QCoreApplication::translate(
            "UserMessage", "The notes database is in use by another program. Try again in a moment.");
    case ErrorKind::DatabaseReadOnly:
        return QCoreApplication::translate(
            "UserMessage", "The notes database is read-only, so changes cannot be saved.");
    case ErrorKind::DiskFull:
        return QCoreApplication::translate("UserMessage", "The disk is full, so the change could not be saved.");
    case ErrorKind::DatabaseFailed:
        return QCoreApplication::translate("UserMessage", "The notes database could not complete that action.");
    case ErrorKind::AttachmentNotStored:
        return QCoreApplication::translate("UserMessage", "The attachment could not be stored.");
    case ErrorKind::RecordingFailed:
        return QCoreApplication::translate("UserMessage", "The voice note could not be recorded.");
    case ErrorKind::PlaybackFailed:
        return QCoreApplication::translate("UserMessage", "The voice note could not be played.");
    case ErrorKind::LinkPreviewUnavailable:
        return QCoreApplication::translate("UserMessage", "The link's preview could not be read.");
    case ErrorKind::BackupNotSaved:
        return QCoreApplication::translate("UserMessage", "The backup could not be saved.");
    case ErrorKind::BackupInvalid:
        return QCoreApplication::translate(
            "UserMessage", "That file is not a backup this version of Quillery can read.");
    case ErrorKind::ServiceMissing:
        return QCoreApplication::translate("UserMessage", "This is not available on this system.");
    // Nothing the user can act on: a damaged record, settings or folders the
    // system refused.
    case ErrorKind::MalformedRecord:
    case ErrorKind::PreferencesNotSaved:
    case ErrorKind::DirectoryUnavailable:
        return QCoreApplication::translate("UserMessage", "Something went wrong.");
    }
    return QCoreApplication::translate("UserMessage", "Something went wrong.");
}

} // namespace quillery
