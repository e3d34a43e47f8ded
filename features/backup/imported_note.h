// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backup/import_staging.h"
#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillery {

// One note an import brings, without its text (which can be large: the texts
// are read again, in note order, while the rows are written).
struct ImportedNote {
    qint64 createdAtSeconds = 0;
    // Among notes of the same second, lower first: how the source ordered them.
    qint64 order = 0;
    // Indexes into the import's stacks, notes and files, or -1.
    qint32 stack = -1;
    qint32 replyTo = -1;
    qint32 file = -1;
    bool image = false;
    std::optional<qint64> durationMs;
    // Only there to carry one more file of the note it answers: not counted as a note.
    bool carriesFile = false;
};

} // namespace quillery
