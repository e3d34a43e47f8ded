// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_platform_services.h"

#include "platform/audio_player_factory.h"
#include "platform/audio_recorder_factory.h"
#include "runner/services/keychain_secret_store.h"
#include "runner/services/portal_system_appearance.h"
#include "runner/services/qt_audio_player.h"
#include "runner/services/qt_audio_recorder.h"
#include "runner/services/qt_directories.h"
#include "runner/services/qt_file_selector.h"
#include "runner/services/qt_link_preview_fetcher.h"
#include "runner/services/qt_package_info.h"
#include "runner/services/qt_preferences.h"
#include "runner/services/qt_screen_info.h"
#include "runner/services/qt_url_opener.h"
#include "runner/services/qt_window_manager.h"

#include <QLoggingCategory>

namespace quillery::host {

namespace {

template <class Service, class Make>
std::shared_ptr<Service> made(const char *name, Make make)
{
    try {
        return make();
    } catch (const std::exception &error) {
        qWarning("Could not set up the %s service: %s", name, error.what());
        return nullptr;
    }
}

} // namespace

PlatformServices makeQtPlatformServices(QQuickWindow *window, QQmlEngine *engine)
{
    PlatformServices services;
    services.preferences = made<Preferences>("preferences", [] { return std::make_shared<QtPreferences>(); });
    services.directories = made<Directories>("directories", [] { return std::make_shared<QtDirectories>(); });
    services.files
        = made<FileSelector>("file-selector", [&] { return std::make_shared<QtFileSelector>(window, engine); });
    services.package = made<PackageInfo>("package-info", [] { return std::make_shared<QtPackageInfo>(); });
    services.urls = made<UrlOpener>("url-opener", [] { return std::make_shared<QtUrlOpener>(); });
    services.window = made<WindowManager>(
        "window-manager", [&] { return std::make_shared<QtWindowManager>(window, std::make_shared<QtScreenInfo>()); });
    services.recorders
        = made<AudioRecorderFactory>("audio-recorder", [] { return std::make_shared<QtAudioRecorderFactory>(); });
    services.players
        = made<AudioPlayerFactory>("audio-player", [] { return std::make_shared<QtAudioPlayerFactory>(); });
    services.linkPreviews
        = made<LinkPreviewFetcher>("link-preview-fetcher", [] { return std::make_shared<QtLinkPreviewFetcher>(); });
    services.appearance
        = made<SystemAppearance>("system-appearance", [] { return std::make_shared<PortalSystemAppearance>(); });
    services.secrets = made<SecretStore>("secret-store", [] { return std::make_shared<KeychainSecretStore>(); });
    return services;
}

} // namespace quillery::host
