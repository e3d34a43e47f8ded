// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "platform/app_export.h"
#include "platform/audio_player.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quillery {

// One voice note's player card: its own player, the position and length it
// reports, and the speed the listener chose. A new path brings a new player;
// the player, and what it plays, goes with the card. Cards play independently.
class APP_EXPORT VoiceNotePlayerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Where players come from; set before the card shows. Without one the
    // card cannot play.
    Q_PROPERTY(quillery::AppServices *services MEMBER m_services NOTIFY servicesChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // The stored length in milliseconds; -1 (or 0) when the note has none.
    Q_PROPERTY(qint64 storedDurationMs READ storedDurationMs WRITE setStoredDurationMs NOTIFY storedDurationMsChanged)
    Q_PROPERTY(bool fileMissing READ fileMissing NOTIFY fileMissingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    Q_PROPERTY(bool canSeek READ canSeek NOTIFY durationChanged)
    // The filled part of the bar, 0 to 1.
    Q_PROPERTY(qreal progress READ progress NOTIFY positionChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY positionChanged)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY durationChanged)
    Q_PROPERTY(qreal speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY speedChanged)

public:
    explicit VoiceNotePlayerState(QObject *parent = nullptr);
    ~VoiceNotePlayerState() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    qint64 storedDurationMs() const { return m_storedDurationMs; }
    void setStoredDurationMs(qint64 duration);
    bool fileMissing() const { return m_fileMissing; }
    bool isPlaying() const { return m_state == AudioPlayer::State::Playing; }
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    bool canSeek() const { return m_durationMs >= 1; }
    qreal progress() const;
    QString positionLabel() const;
    QString durationLabel() const;
    qreal speed() const { return m_speed; }
    QString speedLabel() const;

    // Play, or pause while playing; from the start again once played to the end.
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void restart();
    // A press on the bar at `x` of its `width`.
    Q_INVOKABLE void seekAt(qreal x, qreal width);
    // 1×, 1.5×, 2×, and round again.
    Q_INVOKABLE void cycleSpeed();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void servicesChanged();
    void pathChanged();
    void storedDurationMsChanged();
    void fileMissingChanged();
    void stateChanged();
    void positionChanged();
    void durationChanged();
    void speedChanged();

private:
    QCoro::Task<> initialise(QString path);
    void reset();
    void setFileMissing(bool missing);
    void setPosition(qint64 position);
    void setDuration(qint64 duration);

    QPointer<AppServices> m_services;
    QString m_path;
    qint64 m_storedDurationMs = -1;
    bool m_complete = false;
    std::unique_ptr<AudioPlayer> m_player;
    bool m_fileMissing = false;
    AudioPlayer::State m_state = AudioPlayer::State::Stopped;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    qreal m_speed = 1.0;
    // Which player's answers still count: a new path makes the old ones stale.
    quint64 m_generation = 0;
};

} // namespace quillery
