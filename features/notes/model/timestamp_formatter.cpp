// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/timestamp_formatter.h"

namespace quillery {

namespace {

// Chooses the wording by elapsed milliseconds but prints the local clock, so the calendar day
// plays no part: at 09:00, a time of 23:00 the evening before is ten hours old and reads "11:00
// PM". The two older forms share one 24-hour helper, which pads the minute but not the hour.
QString twentyFourHour(const QTime &time)
{
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatTimestamp(const QDateTime &time, const QDateTime &now)
{
    const QDateTime local = time.toLocalTime();
    const QTime clock = local.time();
    // Truncated toward zero, so a time slightly in the future counts as today.
    const qint64 days = time.msecsTo(now) / (24 * 60 * 60 * 1000);
    if (days == 0) {
        // 00:05 becomes "12:05 AM", 12:05 stays "12:05 PM" and 15:07 becomes "3:07 PM".
        int hour = clock.hour() > 12 ? clock.hour() - 12 : clock.hour();
        if (hour == 0)
            hour = 12;
        return QStringLiteral("%1:%2 %3")
            .arg(hour)
            .arg(clock.minute(), 2, 10, QLatin1Char('0'))
            .arg(clock.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    // A time a full day or more ahead gives a negative count and falls through to the full date.
    if (days == 1)
        return QStringLiteral("Yesterday ") + twentyFourHour(clock);
    const QDate date = local.date();
    return QStringLiteral("%1/%2/%3 ").arg(date.day()).arg(date.month()).arg(date.year()) + twentyFourHour(clock);
}

} // namespace quillery
