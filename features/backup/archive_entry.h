// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// One file entry of an archive as its central directory describes it.
struct ArchiveEntry {
    QString name;
    qint64 index = -1;
    // Uncompressed and compressed sizes as declared; reads never go past the first.
    qint64 size = 0;
    qint64 compressedSize = 0;
    quint32 crc = 0;
    int method = 0;
    bool encrypted = false;
};

} // namespace quillery
