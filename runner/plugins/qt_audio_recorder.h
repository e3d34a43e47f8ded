// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_recorder.h"

namespace quillery::host {

// Voice notes recorded with Qt Multimedia from the default input device.
class QtAudioRecorderFactory final : public AudioRecorderFactory {
public:
    std::unique_ptr<AudioRecorder> create() override;
};

} // namespace quillery::host
