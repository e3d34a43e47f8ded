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

struct ImportWritten {
    // Staged files that could not be moved to their place; the next start
    // finishes them.
    QStringList unplaced;
    // What was written: notes and stacks made; notes not written because
    // the store holds them already (when the import merges with the store).
    // Replies that only carry a further file of their note are in neither
    // count, as the source did not have them as notes.
    qsizetype notes = 0;
    qsizetype stacks = 0;
    qsizetype duplicates = 0;
};

} // namespace quillery
