// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/audio_recording_settings.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

// Whether the application may record from the microphone.
enum class MicrophoneAccess {
    Granted,
    Denied, // the user's system refuses it (a sandbox or its portal says no)
    NoDevice, // there is no input device at all
};

// One recorder, owned by one composer. Calls come one after the other.
class APP_EXPORT AudioRecorder {
public:
    virtual ~AudioRecorder();

    virtual QCoro::Task<MicrophoneAccess> checkAccess() = 0;
    // Returns once the recording has begun; throws AppError (RecordingFailed) when it cannot.
    virtual QCoro::Task<> start(AudioRecordingSettings settings, QString path) = 0;
    // The finished file, or nothing when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Stops and removes the file being recorded.
    virtual QCoro::Task<> cancel() = 0;
};

} // namespace quillery
