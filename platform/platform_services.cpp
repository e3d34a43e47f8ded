// SPDX-License-Identifier: GPL-3.0-or-later
// Out-of-line destructors anchor each service interface's vtable in App.
#include "platform/platform_services.h"

#include "platform/audio_player.h"
#include "platform/audio_player_factory.h"
#include "platform/audio_recorder.h"
#include "platform/audio_recorder_factory.h"
#include "platform/directories.h"
#include "platform/file_selector.h"
#include "platform/link_preview_fetcher.h"
#include "platform/package_info.h"
#include "platform/preferences.h"
#include "platform/screen_info.h"
#include "platform/secret_store.h"
#include "platform/system_appearance.h"
#include "platform/url_opener.h"
#include "platform/window_manager.h"

namespace quillery {

ServiceMissingError::ServiceMissingError(const char *serviceName)
    : AppError(ErrorKind::ServiceMissing, std::string("The platform service \"") + serviceName + "\" is not available.")
{
}

Preferences::~Preferences() = default;
Directories::~Directories() = default;
FileSelector::~FileSelector() = default;
PackageInfo::~PackageInfo() = default;
UrlOpener::~UrlOpener() = default;
LinkPreviewFetcher::~LinkPreviewFetcher() = default;
ScreenInfo::~ScreenInfo() = default;
SystemAppearance::~SystemAppearance() = default;
SecretStore::~SecretStore() = default;
WindowManager::~WindowManager() = default;
AudioRecorder::~AudioRecorder() = default;
AudioRecorderFactory::~AudioRecorderFactory() = default;
AudioPlayer::~AudioPlayer() = default;
AudioPlayerFactory::~AudioPlayerFactory() = default;

} // namespace quillery
