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

// How an import ended, when it did not fail: the counts are the backup's
// (replies included).
struct ImportResult {
    bool cancelled = false;
    qsizetype stacks = 0;
    qsizetype notes = 0;
    // Stack names longer than the store takes, shortened to fit.
    qsizetype shortenedStackNames = 0;

    bool operator==(const ImportResult &) const = default;
    static ImportResult wasCancelled() { return ImportResult{true, 0, 0}; }
};

} // namespace quillery
