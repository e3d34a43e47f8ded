// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/audio_recorder.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quillery {

// Makes the recorders; the host provides one built on the platform's audio.
class APP_EXPORT AudioRecorderFactory {
public:
    static constexpr const char *serviceName = "audio-recorder";
    virtual ~AudioRecorderFactory();
    virtual std::unique_ptr<AudioRecorder> create() = 0;
};

} // namespace quillery
