// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_recorder.h"
#include "platform/audio_recorder_factory.h"

namespace quillery::host {

// Voice notes recorded with Qt Multimedia from the default input device.
// Made before Qt Multimedia is first used (the host registers it at start):
// it lets GStreamer choose its libav AAC encoder, which GStreamer ranks too
// low for Qt to find, so that recordings are AAC-LC and not MP3.
class QtAudioRecorderFactory final : public AudioRecorderFactory {
public:
    QtAudioRecorderFactory();
    std::unique_ptr<AudioRecorder> create() override;
};

} // namespace quillery::host
