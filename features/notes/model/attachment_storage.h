// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/attachment_storage_error.h"
#include "features/notes/model/picked_file.h"
#include "platform/app_export.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quillery {

class Directories;
struct PlatformServices;

// The folder of attachment files (the "attachments" folder below the
// documents directory). Every stored file gets a new unique name and is never
// renamed or moved afterwards.
class APP_EXPORT AttachmentStorage {
public:
    explicit AttachmentStorage(QString root);
    // The folder below the documents directory that the directories name;
    // fails when the platform names none.
    static AttachmentStorage in(Directories &directories);
    // The same for the platform's directories; ServiceMissingError without them.
    static AttachmentStorage in(const PlatformServices &platform);

    // Copies the picture byte for byte into the images folder; returns its absolute path.
    QCoro::Task<QString> saveImage(PickedFile file) const;
    // The same for a sound, into the audio folder.
    QCoro::Task<QString> saveAudio(PickedFile file) const;
    // Writes the bytes, off the UI thread, into a new file of one kind's
    // folder ("images", "audio") named by the prefix, a unique part and the
    // extension; returns its absolute path.
    QCoro::Task<QString> saveBytes(QString kind, QString prefix, QString extension, QByteArray bytes) const;
    // A path in one kind's folder for a file still being written (a download),
    // hidden and never taken for an attachment; adoptStaged() gives it its name.
    QString stagingPath(const QString &kind) const;
    // The staged file, renamed into its kind's folder under a new unique name;
    // returns its absolute path.
    QString adoptStaged(
        const QString &staged, const QString &kind, const QString &prefix, const QString &extension) const;
    // A new path in the audio folder for the recorder; no file is created.
    QCoro::Task<QString> createAudioFilePath() const;
    // Deletes the file if there is one inside the attachments folder; a path
    // that leads anywhere else is left alone. Never fails.
    QCoro::Task<> deleteAttachment(std::optional<QString> path) const;
    // Whether the path names a file in the attachments folder, links resolved.
    bool isStoredAttachment(const QString &path) const;

    // The attachments folder itself, made when missing.
    QString rootFolder() const;
    // The folder of one kind of attachment ("images", "audio"), made when missing.
    QString ensureSubDir(const QString &name) const;

    // The extension of a file name, from its last dot and in its own letter case;
    // empty when there is none (a leading dot alone does not count).
    static QString extensionOf(const QString &path);
    // A file name no other attachment has: the prefix, a unique part, the extension.
    static QString uniqueName(const QString &prefix, const QString &extension);

private:
    QCoro::Task<QString> saveFile(QString kind, QString prefix, QString fallbackExtension, PickedFile file) const;

    QString m_root;
};

} // namespace quillery
