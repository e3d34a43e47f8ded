// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/voice_note_player_state.h"

#include "features/notes/model/voice_note_time.h"
#include "platform/audio_player_factory.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace quillery {

namespace {

// Drives one audio player for a voice note and caches the position, length and state it signals,
// from which the labels and the progress are worked out. Nothing is opened before
// componentComplete; after that a new path goes through reset and then initialise. Opening is
// asynchronous, so both of these bump m_generation, and a resumed initialise compares its own
// number before it changes anything. The array is the order cycleSpeed follows; it holds 1.0, the
// speed reset goes back to, because the current speed is looked up here by value.
constexpr qreal kSpeeds[] = {1.0, 1.5, 2.0};

} // namespace

VoiceNotePlayerState::VoiceNotePlayerState(QObject *parent)
    : QObject(parent)
{
}

VoiceNotePlayerState::~VoiceNotePlayerState() = default;

void VoiceNotePlayerState::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
    // Before completion the path is just stored, since componentComplete opens it; opening here as
    // well would start it twice.
    if (m_complete) {
        reset();
        initialise(m_path);
    }
}

void VoiceNotePlayerState::setStoredDurationMs(qint64 duration)
{
    if (m_storedDurationMs == duration)
        return;
    m_storedDurationMs = duration;
    Q_EMIT storedDurationMsChanged();
    // durationLabel falls back on the stored length, so its bindings must be read again too.
    Q_EMIT durationChanged();
}

void VoiceNotePlayerState::componentComplete()
{
    m_complete = true;
    initialise(m_path);
}

void VoiceNotePlayerState::reset()
{
    // Makes any opening still awaited stale, so its late failure cannot mark the next file as
    // missing.
    ++m_generation;
    m_player.reset();
    setFileMissing(false);
    m_state = AudioPlayer::State::Stopped;
    Q_EMIT stateChanged();
    setPosition(0);
    setDuration(0);
    if (m_speed != 1.0) {
        m_speed = 1.0;
        Q_EMIT speedChanged();
    }
}

QCoro::Task<> VoiceNotePlayerState::initialise(QString path)
{
    QPointer<VoiceNotePlayerState> self(this);
    const quint64 generation = ++m_generation;
    if (path.isEmpty())
        co_return;
    if (!QFileInfo(path).isFile()) {
        setFileMissing(true);
        co_return;
    }
    AudioPlayerFactory *players = m_services ? m_services->platform().players.get() : nullptr;
    if (!players)
        co_return;
    m_player = players->create();
    AudioPlayer *player = m_player.get();
    connect(player, &AudioPlayer::durationChanged, this, [this](qint64 duration) { setDuration(duration); });
    connect(player, &AudioPlayer::positionChanged, this, [this](qint64 position) { setPosition(position); });
    connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
        m_state = state;
        Q_EMIT stateChanged();
    });
    connect(player, &AudioPlayer::completed, this, [this] {
        m_state = AudioPlayer::State::Stopped;
        Q_EMIT stateChanged();
        setPosition(0);
    });
    try {
        auto opening = player->setSource(path);
        co_await opening;
    } catch (const std::exception &) {
        if (self && generation == m_generation)
            setFileMissing(true);
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    if (m_storedDurationMs > 0 && m_durationMs == 0)
        setDuration(m_storedDurationMs);
}

void VoiceNotePlayerState::setFileMissing(bool missing)
{
    if (m_fileMissing == missing)
        return;
    m_fileMissing = missing;
    Q_EMIT fileMissingChanged();
}

void VoiceNotePlayerState::setPosition(qint64 position)
{
    if (m_positionMs == position)
        return;
    m_positionMs = position;
    Q_EMIT positionChanged();
}

void VoiceNotePlayerState::setDuration(qint64 duration)
{
    if (m_durationMs == duration)
        return;
    m_durationMs = duration;
    Q_EMIT durationChanged();
    // progress depends on the length as well, but its property notifies through positionChanged.
    Q_EMIT positionChanged();
}

qreal VoiceNotePlayerState::progress() const
{
    if (m_durationMs < 1)
        return 0;
    // The clamp keeps the result within 0 to 1 when the position overshoots: 5200 of 5000 ms gives
    // 1.
    return qreal(std::clamp<qint64>(m_positionMs, 0, m_durationMs)) / qreal(m_durationMs);
}

QString VoiceNotePlayerState::positionLabel() const
{
    return formatVoiceDuration(m_positionMs);
}

QString VoiceNotePlayerState::durationLabel() const
{
    // The stored length until the player has told its own.
    if (m_durationMs > 0)
        return formatVoiceDuration(m_durationMs);
    return formatVoiceDuration(std::max<qint64>(0, m_storedDurationMs));
}

QString VoiceNotePlayerState::speedLabel() const
{
    return QString::number(m_speed) + QStringLiteral("×");
}

void VoiceNotePlayerState::togglePlayback()
{
    if (m_fileMissing || !m_player)
        return;
    if (isPlaying()) {
        m_player->pause();
        return;
    }
    // A known length is required, or position 0 of length 0 would count as the end.
    if (m_durationMs > 0 && m_positionMs >= m_durationMs)
        m_player->seek(0);
    m_player->resume();
}

void VoiceNotePlayerState::restart()
{
    if (!canSeek() || !m_player)
        return;
    m_player->seek(0);
    // While playing, the new position is left to the player's own reports; otherwise the bar is
    // moved here at once.
    if (!isPlaying())
        setPosition(0);
}

void VoiceNotePlayerState::seekAt(qreal x, qreal width)
{
    if (!canSeek() || !m_player || width <= 0)
        return;
    const qreal within = std::clamp<qreal>(x, 0, width);
    // For a length of 60000 ms, x 50 on a width of 200 gives 15000; x -10 is first clamped to 0.
    const auto target = qint64(std::llround(qreal(m_durationMs) * within / width));
    m_player->seek(target);
    setPosition(target);
}

void VoiceNotePlayerState::cycleSpeed()
{
    const auto *current = std::find(std::begin(kSpeeds), std::end(kSpeeds), m_speed);
    const auto *next
        = (current == std::end(kSpeeds) || current + 1 == std::end(kSpeeds)) ? std::begin(kSpeeds) : current + 1;
    m_speed = *next;
    if (m_player)
        m_player->setRate(m_speed);
    Q_EMIT speedChanged();
}

} // namespace quillery
