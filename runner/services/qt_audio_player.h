// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_player.h"
#include "platform/audio_player_factory.h"

namespace quillery::host {

// Voice notes played with Qt Multimedia on the default output device.
class QtAudioPlayerFactory final : public AudioPlayerFactory {
public:
    std::unique_ptr<AudioPlayer> create() override;
};

} // namespace quillery::host
