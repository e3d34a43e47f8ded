// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/failure_message.h"

#include "data/local/records.h"
#include "data/local/sqlite.h"
#include "features/notes/attachment_storage.h"

namespace quillery {

// Chooses a user-facing sentence from the exception's type first and its text second. Within a
// type the known texts are tested before the general sentence, and an unknown type ends at the
// last line.
QString userMessageFor(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    if (dynamic_cast<const InvalidDataError *>(&error)) {
        // These texts are matched literally, so a change in the wording of the error silently
        // leads to the general sentence below.
        if (text.contains(QLatin1String("name: Must at most be 80 characters long.")))
            return QStringLiteral("Stack names can be at most 80 characters.");
        if (text.contains(QLatin1String("name: Must at least be 1 characters long.")))
            return QStringLiteral("Stack names cannot be empty.");
        return QStringLiteral("That change could not be saved.");
    }
    if (dynamic_cast<const DatabaseError *>(&error)) {
        // The one store failure worded for users already.
        if (text.startsWith(QLatin1String("This notes database was made by a newer version")))
            return text;
        // Tested by its beginning, so details that follow in the text do not matter and are not
        // shown.
        if (text.startsWith(QLatin1String("Could not open the notes database")))
            return QStringLiteral("The notes database could not be opened.");
        return QStringLiteral("The notes database could not complete that action.");
    }
    if (dynamic_cast<const AttachmentStorageError *>(&error))
        return QStringLiteral("The attachment could not be stored.");
    return QStringLiteral("Something went wrong.");
}

} // namespace quillery
