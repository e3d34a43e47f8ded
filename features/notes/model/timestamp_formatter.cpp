// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/timestamp_formatter.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillery {

namespace {

// Chooses the wording by elapsed milliseconds but prints the local clock, so the calendar day
// plays no part: at 09:00, a time of 23:00 the evening before is ten hours old and reads "11:00
// PM". The two older forms share one 24-hour helper, which pads the minute but not the hour.
QString twentyFourHour(const QTime &time)
{
    return QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// In another language than English, the language's own short forms: its
// clock for today, its word for yesterday, its short date before the time.
QString localTimestamp(const QLocale &locale, const QDateTime &local, qint64 days)
{
    const QString clock = locale.toString(local.time(), QLocale::ShortFormat);
    if (days == 0)
        return clock;
    if (days == 1)
        //: Under a note written the day before; %1 is the time of day.
        return QCoreApplication::translate("Timestamp", "Yesterday %1").arg(clock);
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + clock;
}

} // namespace

QString formatTimestamp(const QDateTime &time, const QDateTime &now)
{
    const QDateTime local = time.toLocalTime();
    const QTime clock = local.time();
    // Truncated toward zero, so a time slightly in the future counts as today.
    const qint64 days = time.msecsTo(now) / (24 * 60 * 60 * 1000);
    const QLocale locale;
    if (locale.language() != QLocale::English && locale.language() != QLocale::C)
        return localTimestamp(locale, local, days);
    if (days == 0) {
        int hour = clock.hour() > 12 ? clock.hour() - 12 : clock.hour();
        if (hour == 0)
            hour = 12;
        return QStringLiteral("%1:%2 %3")
            .arg(hour)
            .arg(clock.minute(), 2, 10, QLatin1Char('0'))
            .arg(clock.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    if (days == 1)
        return QStringLiteral("Yesterday ") + twentyFourHour(clock);
    const QDate date = local.date();
    return QStringLiteral("%1/%2/%3 ").arg(date.day()).arg(date.month()).arg(date.year()) + twentyFourHour(clock);
}

} // namespace quillery
