// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/audio_player.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quillery {

// Makes the players; the host provides one built on the platform's audio.
class APP_EXPORT AudioPlayerFactory {
public:
    static constexpr const char *serviceName = "audio-player";
    virtual ~AudioPlayerFactory();
    virtual std::unique_ptr<AudioPlayer> create() = 0;
};

} // namespace quillery
