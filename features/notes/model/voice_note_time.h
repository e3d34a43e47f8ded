// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <chrono>

namespace quillery {

// The recording indicator's clock: minutes within the hour and seconds, each
// two digits at least ("00:07"; after an hour the minutes start again at 00).
APP_EXPORT QString recordingDisplayTime(std::chrono::microseconds elapsed);
// A voice note's position or length: total minutes and seconds ("65:03").
APP_EXPORT QString formatVoiceDuration(qint64 milliseconds);

} // namespace quillery
