// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The names and the version inside a backup archive: the exporter writes
// them, the importer reads them, so both take them from here.
namespace quillery::backup_format {

inline const QString manifestEntry = QStringLiteral("manifest.json");
inline const QString notesEntry = QStringLiteral("notes.json");
inline const QString stacksEntry = QStringLiteral("stacks.json");
// Attachment entries are this folder and the file's own name.
inline const QString attachmentsFolder = QStringLiteral("attachments/");
// The store's schema version a backup is written from; a later one is refused.
inline constexpr int schemaVersion = 4;

} // namespace quillery::backup_format
