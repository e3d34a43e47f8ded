// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_audio_player.h"

#include "platform/pending_answer.h"
#include "platform/app_error.h"
#include "platform/audio_player_factory.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace quillery::host {

namespace {

constexpr int kOpenMs = 5000;

class QtAudioPlayer final : public AudioPlayer {
public:
    QtAudioPlayer()
    {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::durationChanged, this, &AudioPlayer::durationChanged);
        connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            // Past the end the backend may still report the last position;
            // after completion the player stands at the start.
            if (!m_atEnd)
                Q_EMIT positionChanged(position);
        });
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            Q_EMIT stateChanged(state == QMediaPlayer::PlayingState ? State::Playing
                    : state == QMediaPlayer::PausedState            ? State::Paused
                                                                    : State::Stopped);
        });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status != QMediaPlayer::EndOfMedia)
                return;
            // Stopped at the start with the file kept open: the next play starts from 0.
            m_atEnd = true;
            m_player.stop();
            m_player.setPosition(0);
            m_atEnd = false;
            Q_EMIT positionChanged(0);
            Q_EMIT completed();
        });
    }

    ~QtAudioPlayer() override { m_player.stop(); }

    QCoro::Task<> setSource(QString path) override
    {
        if (!QFileInfo(path).isFile())
            throw AppError(ErrorKind::PlaybackFailed, "There is no audio file at " + path.toStdString());
        PendingAnswer opened;
        QObject guard;
        auto check = [this, opened]() mutable {
            const auto status = m_player.mediaStatus();
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia
                || m_player.error() != QMediaPlayer::NoError)
                opened.give(true);
        };
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, &guard, check);
        connect(&m_player, &QMediaPlayer::errorOccurred, &guard, check);
        QTimer::singleShot(kOpenMs, &guard, [opened]() mutable { opened.give(false); });
        m_player.setSource(QUrl::fromLocalFile(path));
        check();
        auto opening = opened.wait();
        co_await opening;
        if (m_player.mediaStatus() != QMediaPlayer::LoadedMedia || m_player.error() != QMediaPlayer::NoError)
            throw AppError(ErrorKind::PlaybackFailed, "The audio file cannot be played: " + path.toStdString());
    }

    void resume() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }
    void setRate(double rate) override { m_player.setPlaybackRate(rate); }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    bool m_atEnd = false;
};

} // namespace

std::unique_ptr<AudioPlayer> QtAudioPlayerFactory::create()
{
    return std::make_unique<QtAudioPlayer>();
}

} // namespace quillery::host
