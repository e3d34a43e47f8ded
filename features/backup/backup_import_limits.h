// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace quillery {

// What an import may cost; a backup beyond these is refused before anything
// is written.
struct BackupImportLimits {
    qint64 maxPhotoBytes = 200LL * 1000 * 1000;
    qint64 maxVoiceNoteBytes = 1000LL * 1000 * 1000;
    // Entries larger than `ratioFloorBytes` may unpack to at most this many
    // times their packed size: more is a decompression bomb, not a backup.
    qint64 maxRatio = 1000;
    qint64 ratioFloorBytes = 1024 * 1024;
    qint64 maxNoteLength = 1000000;
    // The notes' texts are kept between reading and writing up to this many
    // bytes; beyond it they are read a second time instead.
    qint64 keptTextBytes = 48LL * 1024 * 1024;
    // Disk space an import leaves free.
    qint64 reservedBytes = 64 * 1024 * 1024;
};

} // namespace quillery
