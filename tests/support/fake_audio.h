// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/audio_recorder_factory.h"
#include "tests/support/fake_audio_player.h"
#include "tests/support/fake_audio_player_factory.h"
#include "tests/support/fake_recorder_script.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillery::test {

// A recorder without audio: start writes a small file at the path, stop
// reports it, cancel removes it.
class FakeAudioRecorderFactory : public AudioRecorderFactory {
public:
    std::shared_ptr<FakeRecorderScript> script = std::make_shared<FakeRecorderScript>();
    std::unique_ptr<AudioRecorder> create() override;
};

} // namespace quillery::test
