// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

// How every voice note is recorded: AAC-LC in an MPEG-4 file.
struct APP_EXPORT AudioRecordingSettings {
    int bitRate = 128000;
    int sampleRate = 44100;
    int channelCount = 2;
    // Asked off; a backend that cannot set one of them records without it.
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;

    bool operator==(const AudioRecordingSettings &) const = default;
};

} // namespace quillery
