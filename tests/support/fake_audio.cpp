// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_audio.h"
#include "platform/audio_player_factory.h"
#include "platform/audio_recorder_factory.h"

#include <QFile>
#include <QFileInfo>

namespace quillery::test {

namespace {

// Audio fakes that run without a sound device, steered by data a test holds. The factory hands its
// one script to each recorder, which reads it on every call, so a change made mid-recording takes
// effect at the next call. Recorder calls are logged before the script's failure flags are looked
// at, so failed attempts show in the log too. Failures are thrown inside coroutines and so reach
// the caller when it awaits the task. Players log their commands and emit their signals directly
// from the call.
class FakeAudioRecorder final : public AudioRecorder {
public:
    explicit FakeAudioRecorder(std::shared_ptr<FakeRecorderScript> script)
        : m_script(std::move(script))
    {
    }

    QCoro::Task<MicrophoneAccess> checkAccess() override
    {
        m_script->calls.append(QStringLiteral("access"));
        if (m_script->accessCheckFails)
            throw AppError(ErrorKind::RecordingFailed, "the access check failed");
        co_return m_script->access;
    }

    QCoro::Task<> start(AudioRecordingSettings settings, QString path) override
    {
        m_script->calls.append(QStringLiteral("start ") + path);
        m_script->lastSettings = settings;
        m_script->lastPath = path;
        if (m_script->startFails)
            throw AppError(ErrorKind::RecordingFailed, "the recorder could not start");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("fake m4a");
        // Set only once the start has succeeded: m_path marks a recording in progress, which stop
        // and cancel then consume.
        m_path = path;
        co_return;
    }

    QCoro::Task<std::optional<QString>> stop() override
    {
        m_script->calls.append(QStringLiteral("stop"));
        // Emptying m_path ends the recording, so a second stop, or a stop after cancel, returns
        // nullopt.
        const QString path = std::exchange(m_path, QString());
        if (m_script->stopGivesNothing || path.isEmpty()) {
            QFile::remove(path);
            co_return std::nullopt;
        }
        co_return path;
    }

    QCoro::Task<> cancel() override
    {
        m_script->calls.append(QStringLiteral("cancel"));
        const QString path = std::exchange(m_path, QString());
        if (!path.isEmpty())
            QFile::remove(path);
        co_return;
    }

private:
    std::shared_ptr<FakeRecorderScript> m_script;
    QString m_path;
};

} // namespace

std::unique_ptr<AudioRecorder> FakeAudioRecorderFactory::create()
{
    return std::make_unique<FakeAudioRecorder>(script);
}

QCoro::Task<> FakeAudioPlayer::setSource(QString path)
{
    if (!QFileInfo(path).isFile() || path.endsWith(QStringLiteral(".broken")))
        throw AppError(ErrorKind::PlaybackFailed, "the fake player cannot open this file");
    source = path;
    co_return;
}

void FakeAudioPlayer::resume()
{
    calls.append(QStringLiteral("resume"));
    // The state is stored before the signal goes out, so a slot that reads it sees the new value.
    state = State::Playing;
    Q_EMIT stateChanged(state);
}

void FakeAudioPlayer::pause()
{
    calls.append(QStringLiteral("pause"));
    state = State::Paused;
    Q_EMIT stateChanged(state);
}

void FakeAudioPlayer::seek(qint64 positionMs)
{
    calls.append(QStringLiteral("seek %1").arg(positionMs));
    Q_EMIT positionChanged(positionMs);
}

void FakeAudioPlayer::setRate(double rate)
{
    // The number is formatted in its short form: 1.5 logs "rate 1.5" and 2.0 logs "rate 2".
    calls.append(QStringLiteral("rate %1").arg(rate));
}

void FakeAudioPlayer::reachEnd(qint64 durationMs)
{
    // The order matters to listeners: reachEnd(5000) reports position 5000, then Stopped, then
    // position 0, and completed last, when the player is already rewound.
    Q_EMIT positionChanged(durationMs);
    state = State::Stopped;
    Q_EMIT stateChanged(state);
    Q_EMIT positionChanged(0);
    Q_EMIT completed();
}

std::unique_ptr<AudioPlayer> FakeAudioPlayerFactory::create()
{
    auto player = std::make_unique<FakeAudioPlayer>();
    // The caller owns the player; the list keeps only a QPointer, which turns null when the player
    // is destroyed.
    made.append(player.get());
    return player;
}

} // namespace quillery::test
