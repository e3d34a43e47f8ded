// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace quillery {

// What went wrong, as data. Screens choose the words a user reads from the
// kind (and the field it names), never from the message, which is written for
// developers and logs.
enum class ErrorKind {
    // A text field of a row is empty where it may not be.
    FieldEmpty,
    // A text field of a row is longer than the store takes.
    FieldTooLong,
    // A row failed another of its checks (a null required column, ...).
    InvalidRow,
    // A record's JSON form misses a key or holds a value of the wrong type.
    MalformedRecord,
    // The notes database was written by a later version of Quillery.
    NewerDatabase,
    // The notes database file could not be opened (missing folder, no access, a folder in its place).
    DatabaseUnavailable,
    // The file in the notes database's place is not an SQLite database.
    NotADatabase,
    // The notes database is damaged inside; it is no longer written to.
    DatabaseDamaged,
    // Another program holds the notes database locked past the wait for it.
    DatabaseLocked,
    // The notes database can be read but not written.
    DatabaseReadOnly,
    // The disk the notes database is on has no room left for the change.
    DiskFull,
    // A statement on the notes database failed.
    DatabaseFailed,
    // An attachment file could not be copied, written or given its folder.
    AttachmentNotStored,
    // A preference could not be made durable.
    PreferencesNotSaved,
    // The platform names no folder for the application's files, or it cannot be made.
    DirectoryUnavailable,
    // A platform service the application needs was not registered by the host.
    ServiceMissing,
    // The recorder could not start, or the file it wrote cannot be used.
    RecordingFailed,
    // An audio file could not be opened for playback.
    PlaybackFailed,
    // A web page or its picture could not be read for a link's preview.
    LinkPreviewUnavailable,
    // A backup could not be written, or the user gave no place for it.
    BackupNotSaved,
    // A file given for import is not a backup this version can read.
    BackupInvalid,
};

// The failures raised by Quillery's own services. `field` names the column a
// row check failed on, as "table.column" (empty for other kinds).
// `userText`, when the raiser gives one, is what the user is told: the raiser
// knows a rule (a stack name's limit) better than the kind alone says.
class APP_EXPORT AppError : public std::runtime_error {
public:
    AppError(ErrorKind kind, const std::string &message, QString field = {}, QString userText = {});

    ErrorKind kind() const { return m_kind; }
    const QString &field() const { return m_field; }
    const QString &userText() const { return m_userText; }

private:
    ErrorKind m_kind;
    QString m_field;
    QString m_userText;
};

} // namespace quillery
