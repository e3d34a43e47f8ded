// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quillery {

// One player for one voice-note view. At the end of playback it stands
// stopped at the start with the file still open, so a second play starts
// from 0. Its reports arrive in order on the UI thread.
class APP_EXPORT AudioPlayer : public QObject {
    Q_OBJECT

public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    using QObject::QObject;
    ~AudioPlayer() override;

    // Opens a local file; throws AppError (PlaybackFailed) when it cannot be played.
    virtual QCoro::Task<> setSource(QString path) = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // 1.0 is the speed it was recorded at; positions stay in the recording's time.
    virtual void setRate(double rate) = 0;

Q_SIGNALS:
    void durationChanged(qint64 durationMs);
    void positionChanged(qint64 positionMs);
    void stateChanged(quillery::AudioPlayer::State state);
    // The end was reached; the player stands stopped at the start.
    void completed();
};

} // namespace quillery
