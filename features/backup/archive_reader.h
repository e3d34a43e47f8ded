// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/archive_entry.h"
#include "features/backup/archive_entry_stream.h"
#include "features/backup/backup_error.h"
#include "features/backup/byte_stream.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct zip;

namespace quillery {

class ArchiveReader;

// Reads a ZIP archive from its file. Every sound ZIP file opens, whatever tool
// wrote it (data descriptors, Zip64 records, directory entries): entries are
// found through the central directory and each read is checked on its own.
// Names are only ever looked up, never used as paths. Several threads may
// read entries at once.
class APP_EXPORT ArchiveReader {
public:
    // Fails with a plain reason when the file is not a ZIP archive, is cut
    // short or damaged, or holds two file entries of one name.
    explicit ArchiveReader(const QString &path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    std::optional<ArchiveEntry> find(const QString &name) const;
    bool contains(const QString &name) const { return m_byName.contains(name); }
    // Every file entry's name, sorted.
    QStringList names() const;

    // Fails when the entry is missing, encrypted, compressed by a method this
    // build cannot read, or declares more than `limit` bytes.
    std::unique_ptr<ArchiveEntryStream> open(const QString &name, qint64 limit) const;
    // The whole entry.
    QByteArray read(const QString &name, qint64 limit) const;
    // Streams the entry into `destination`, a new file (whatever goes by that
    // name already, a link included, is never written through). Its bytes are
    // on their way to the disk when this returns. Stops with a failure when
    // `stop` turns true; the caller removes the file after any failure.
    void extract(
        const QString &name, const QString &destination, qint64 limit, const std::atomic<bool> *stop = nullptr) const;

    // Why an entry cannot be read at all (encrypted, unknown method), or
    // nothing; checked before anything is written.
    static std::optional<QString> unreadableReason(const ArchiveEntry &entry);

private:
    friend class RawEntryStream;
    friend class DecodedEntryStream;

    zip *m_archive = nullptr;
    QHash<QString, ArchiveEntry> m_byName;
    // The library's archive is used by one thread at a time; entries read at
    // once take turns for each chunk.
    mutable std::mutex m_lock;
};

} // namespace quillery
