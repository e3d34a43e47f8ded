// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace quillery {

// An attachment file of an import: written to the staging folder first, and
// moved to its final place only once the notes that name it are stored.
struct StagedFile {
    QString staged;
    QString final;
};

} // namespace quillery
