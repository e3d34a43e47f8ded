// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillery {

// How an export ended, when it did not fail: saved at `path`, or cancelled
// at the save dialog (nothing was written).
struct ExportResult {
    bool cancelled = false;
    QString path;

    bool operator==(const ExportResult &) const = default;
    static ExportResult wasCancelled() { return ExportResult{true, {}}; }
};

} // namespace quillery
