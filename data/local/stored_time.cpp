// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/stored_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace quillery {

namespace {

// Converts between QDateTime and whole stored seconds, and parses ISO 8601 text into a local
// QDateTime. Storing goes through floorDiv: C++ division cuts toward zero, so the quotient is
// lowered by one when there is a remainder and the signs differ; -1500 ms gives -1 with remainder
// -500 and becomes -2. parseIso8601 matches the whole trimmed text against one pattern,
// range-checks the captured parts, then builds the time in the zone the text names and turns it to
// local time.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

} // namespace

qint64 toStoredSeconds(const QDateTime &dateTime)
{
    return floorDiv(dateTime.toMSecsSinceEpoch(), 1000);
}

QDateTime fromStoredSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

std::optional<QDateTime> parseIso8601(const QString &input)
{
    // date, then optional [T or space] hh:mm[:ss[.fraction]], then optional Z or ±hh[:mm]
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?\s*(Z|z|[+-]\d\d(?::?\d\d)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(input.trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    int millisecond = 0;
    if (!match.captured(7).isEmpty())
        millisecond = (match.captured(7) + QStringLiteral("00")).left(3).toInt();
    if (hour > 24 || minute > 59 || second > 59)
        return std::nullopt;

    // 24:00 is the midnight that ends the day.
    const bool endOfDay = hour == 24;
    if (endOfDay && (minute || second || millisecond))
        return std::nullopt;
    const QTime time(endOfDay ? 0 : hour, minute, second, millisecond);

    const QString zone = match.captured(8);
    QDateTime result;
    if (zone.isEmpty()) {
        result = QDateTime(date, time, Qt::LocalTime);
    } else if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        result = QDateTime(date, time, Qt::UTC).toLocalTime();
    } else {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int offsetHours = digits.left(2).toInt();
        const int offsetMinutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (offsetMinutes > 59)
            return std::nullopt;
        result
            = QDateTime(date, time, Qt::OffsetFromUTC, sign * (offsetHours * 3600 + offsetMinutes * 60)).toLocalTime();
    }
    if (endOfDay)
        result = result.addDays(1);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace quillery
