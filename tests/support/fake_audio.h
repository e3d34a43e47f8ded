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

// What the fake recorders do, shared by every recorder the factory makes, so
// a test can change it while a composer holds its recorder.
struct FakeRecorderScript {
    MicrophoneAccess access = MicrophoneAccess::Granted;
    bool accessCheckFails = false;
    bool startFails = false;
    // Stop reports no file (the backend wrote nothing).
    bool stopGivesNothing = false;
    // Every call in order: "access", "start <path>", "stop", "cancel".
    QStringList calls;
    AudioRecordingSettings lastSettings;
    QString lastPath;
};

// A recorder without audio: start writes a small file at the path, stop
// reports it, cancel removes it.
class FakeAudioRecorderFactory : public AudioRecorderFactory {
public:
    std::shared_ptr<FakeRecorderScript> script = std::make_shared<FakeRecorderScript>();
    std::unique_ptr<AudioRecorder> create() override;
};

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

class FakeAudioPlayerFactory : public AudioPlayerFactory {
public:
    std::unique_ptr<AudioPlayer> create() override;
    // The players made so far, newest last; null once a player has gone.
    QList<QPointer<FakeAudioPlayer>> made;
};

} // namespace quillery::test
