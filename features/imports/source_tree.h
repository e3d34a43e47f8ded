// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace quillery {

class ByteStream;

// The files of another app's export, in a folder or a ZIP archive, named by
// their paths inside it ("photos/photo_1.jpg"). A name is only ever looked
// up among the files found: a path in the export that leaves it ("..", an
// absolute path, a link pointing out) names nothing. Reads fail with a
// BackupError.
class APP_EXPORT SourceTree {
public:
    // A ZIP file or a tar archive (by its content, whatever its name), or a folder; any other
    // file stands for the folder it is in, so the user may pick the file an
    // export starts with ("result.json") or any file of a folder of notes.
    static std::unique_ptr<SourceTree> open(const QString &path, qsizetype maxFiles = 200000);
    // A picked file alone, as an export that is one file is: the folder it
    // is in (the home folder, perhaps) is not looked at. Nothing for a
    // folder, a ZIP or a tar archive.
    static std::unique_ptr<SourceTree> openAlone(const QString &file);
    virtual ~SourceTree() = default;

    // Every file, sorted, with "/" between folders.
    const QStringList &files() const { return m_files; }
    // The file the user picked, when it stands for the folder it is in; empty otherwise.
    const QString &picked() const { return m_picked; }
    bool contains(const QString &name) const;
    virtual qint64 size(const QString &name) const = 0;
    // The whole file; fails when it is missing or larger than `limit`.
    virtual QByteArray read(const QString &name, qint64 limit) const = 0;
    // The file read in order, for one too large to hold whole; fails when it
    // is missing, and its reads fail once past `limit`.
    virtual std::unique_ptr<ByteStream> stream(const QString &name, qint64 limit) const = 0;
    // Copies the file into `destination`, a new file; fails past `limit`.
    virtual void extract(const QString &name, const QString &destination, qint64 limit,
        const std::atomic<bool> *stop = nullptr) const = 0;
    // When the file was last changed, in seconds, where the source keeps it.
    virtual std::optional<qint64> modifiedSeconds(const QString &name) const = 0;

    // A path written inside the export, relative to the file `from` names
    // (or to the top when `from` is empty), made a name of this tree:
    // nothing when it is absolute, a URL, or climbs out.
    static std::optional<QString> resolve(const QString &from, const QString &written);
    static QString folderOf(const QString &name);
    static QString fileNameOf(const QString &name);

protected:
    QStringList m_files;
    QString m_picked;
};

} // namespace quillery
