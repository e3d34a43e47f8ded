// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/backup_importer.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace quillery {

struct ImportExportOptions {
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    Clock clock;
    // Where the archive is written before it is put in the chosen place.
    QString temporaryDirectory;
    BackupImportLimits importLimits;
};

} // namespace quillery
