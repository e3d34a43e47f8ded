// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_error.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct zip;
struct zip_source;

namespace quillery {

// Fraction done, 0..1; returning false stops the work (it then fails).
using ArchiveProgress = std::function<bool(double)>;

// Writes a backup archive to a file, entry by entry. Entries are deflated
// file entries with UTF-8 names, 0644 permissions, the given time and no
// comments; file entries are read from disk in chunks while the archive is
// written, so an archive of any size needs little memory. Not thread-safe;
// one thread at a time.
class APP_EXPORT ArchiveWriter {
public:
    // Fastest is zlib's level 0: deflate's stored blocks, for bytes that are
    // compressed already. Default is zlib's level 6.
    enum class Level { Fastest, Default };

    ArchiveWriter(const QString &path, const QDateTime &time);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    void addBytes(const QString &name, QByteArray bytes, Level level);
    // A second file of the same name replaces the first one's content and
    // keeps its place.
    void addFile(const QString &name, const QString &path, Level level);
    // Writes everything out; the file is complete when this returns.
    void close(const ArchiveProgress &progress = {});

private:
    qint64 add(const QString &name, ::zip_source *source);
    ::zip_source *storedSource(std::unique_ptr<QIODevice> input);

    QString m_path;
    zip *m_archive = nullptr;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    QHash<QString, qint64> m_indexByName;
    std::vector<std::unique_ptr<QByteArray>> m_buffers;
};

// Marks every entry's name as UTF-8 (general-purpose flag bit 11) in the
// local and central headers, also for names that are plain ASCII, which the
// ZIP library leaves unmarked. Sizes, checksums and offsets are untouched.
APP_EXPORT void markNamesUtf8(const QString &path);

} // namespace quillery
