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

// Whether the application may record from the microphone.
enum class MicrophoneAccess {
    Granted,
    Denied,   // the user's system refuses it (a sandbox or its portal says no)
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

// Makes the recorders; the host provides one built on the platform's audio.
class APP_EXPORT AudioRecorderFactory {
public:
    static constexpr const char *serviceName = "audio-recorder";
    virtual ~AudioRecorderFactory();
    virtual std::unique_ptr<AudioRecorder> create() = 0;
};

} // namespace quillery
