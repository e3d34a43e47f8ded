// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/archive_entry.h"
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

// The uncompressed bytes of one entry, read in order. Never yields more than
// the entry declares; at its end the length and the checksum are checked.
// Every failure is a BackupError that names the entry and what is wrong.
class APP_EXPORT ArchiveEntryStream : public ByteStream {
public:
    const ArchiveEntry &entry() const { return m_entry; }

protected:
    explicit ArchiveEntryStream(ArchiveEntry entry)
        : m_entry(std::move(entry))
    {
    }
    ArchiveEntry m_entry;
};

} // namespace quillery
