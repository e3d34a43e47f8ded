// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillery::test {

// A player without audio: it opens any existing file that does not end in
// ".broken", reports what the test tells it, and notes what it was asked.
class FakeAudioPlayer final : public AudioPlayer {
public:
    QCoro::Task<> setSource(QString path) override;
    void resume() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void setRate(double rate) override;

    // Plays to the end: the reports a real player gives there.
    void reachEnd(qint64 durationMs);

    QString source;
    QStringList calls; // "resume", "pause", "seek 5000", "rate 1.5"
    State state = State::Stopped;
};

} // namespace quillery::test
