// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/model/voice_note_time.h"

namespace quillery {

namespace {

// Builds clock text from whole seconds, dropping the fraction and raising negative input to zero.
// The two formats differ in whether minutes wrap: 3903 seconds read "05:03" while recording and
// "65:03" as a voice note's length.
QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString recordingDisplayTime(std::chrono::microseconds elapsed)
{
    const qint64 seconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    return twoDigits((seconds / 60) % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString formatVoiceDuration(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
    // Padding only widens, so 125 minutes keep all three digits.
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

} // namespace quillery
