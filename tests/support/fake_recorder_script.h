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

} // namespace quillery::test
