// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/attachment_storage_error.h"
#include "features/notes/model/picked_file.h"
#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

// The folder of attachment files below the documents directory. Every stored
// file gets a new unique name and is never renamed or moved afterwards.
class APP_EXPORT AttachmentStorage {
public:
    AttachmentStorage() = delete;

    // Copies the picture byte for byte into the images folder; returns its absolute path.
    static QCoro::Task<QString> saveImage(PickedFile file);
    // A new path in the audio folder for the recorder; no file is created.
    static QCoro::Task<QString> createAudioFilePath();
    // Deletes the file if there is one inside the attachments folder; a path
    // that leads anywhere else is left alone. Never fails.
    static QCoro::Task<> deleteAttachment(std::optional<QString> path);
    // Whether the path names a file in the attachments folder, links resolved.
    static bool isStoredAttachment(const QString &path);

    // The extension of a file name, from its last dot and in its own letter case;
    // empty when there is none (a leading dot alone does not count).
    static QString extensionOf(const QString &path);

    // The attachments folder itself, made when missing.
    static QString rootFolder() { return attachmentsRoot(); }
    // The folder of one kind of attachment ("images", "audio"), made when missing.
    static QString ensureSubDir(const QString &name);
    // A file name no other attachment has: the prefix, a unique part, the extension.
    static QString uniqueName(const QString &prefix, const QString &extension);

private:
    static QString attachmentsRoot();
};

} // namespace quillery
