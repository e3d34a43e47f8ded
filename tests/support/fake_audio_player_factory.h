// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_player.h"
#include "platform/audio_player_factory.h"
#include "platform/audio_recorder.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillery::test {

class FakeAudioPlayerFactory : public AudioPlayerFactory {
public:
    std::unique_ptr<AudioPlayer> create() override;
    // The players made so far, newest last; null once a player has gone.
    QList<QPointer<FakeAudioPlayer>> made;
};

} // namespace quillery::test
