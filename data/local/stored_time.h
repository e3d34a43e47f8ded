// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quillery {

// Seconds since the epoch as the database stores them: sub-second parts are
// dropped toward negative infinity, so times before 1970 round down as well.
APP_EXPORT qint64 toStoredSeconds(const QDateTime &dateTime);
APP_EXPORT QDateTime fromStoredSeconds(qint64 seconds);

// An ISO 8601 date-time as records' JSON may hold it: a date, optionally a
// time with seconds and a fraction, and optionally Z or an offset. Without a
// zone it is local time. Nothing when the text is not such a date-time.
APP_EXPORT std::optional<QDateTime> parseIso8601(const QString &input);

} // namespace quillery
