// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QDateTime>
#include <QString>

namespace quillery {

// The short time under a note bubble. Days are elapsed 24-hour periods, not
// calendar days: within one period the 12-hour time, within the next
// "Yesterday " and the 24-hour time, otherwise the full date and time.
APP_EXPORT QString formatTimestamp(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());

} // namespace quillery
