// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/plugins/generated_plugin_registrant.h"

#include "platform/audio_player_factory.h"
#include "platform/audio_recorder_factory.h"
#include "platform/haptics.h"
#include "platform/plugin_registrar.h"
#include "platform/service_registry.h"
#include "platform/sharing.h"
#include "runner/plugins/portal_system_appearance.h"
#include "runner/plugins/qt_audio_player.h"
#include "runner/plugins/qt_audio_recorder.h"
#include "runner/plugins/qt_directories.h"
#include "runner/plugins/qt_file_selector.h"
#include "runner/plugins/qt_link_preview_fetcher.h"
#include "runner/plugins/qt_package_info.h"
#include "runner/plugins/qt_preferences.h"
#include "runner/plugins/qt_screen_info.h"
#include "runner/plugins/qt_url_opener.h"
#include "runner/plugins/qt_window_manager.h"

#include <functional>
#include <utility>
#include <vector>

namespace quillery::host {

namespace {

// Builds the table of plug-in names and registration functions, and runs it against a registry.
// The same table serves both entry points: one reads only the names, the other asks for a
// registrar per row and calls the row's function with it. A row whose function throws a standard
// exception is logged and skipped, so the later rows still register. Haptics, link previews and
// the system appearance are provided directly afterwards, without a registrar and outside that
// guard.
class NoSharing final : public Sharing {
};

// Desktops have no haptic engine.
class NoHaptics final : public Haptics {
public:
    void lightImpact() override { }
};

using Registration = std::function<void(PluginRegistrar &)>;

// The services are created inside the lambdas, except for the one QtScreenInfo, so building the
// table registers nothing. `window` and `engine` are merely captured, which is why pluginNames can
// pass null for both. The order of the rows is the order in which registrars are asked for.
std::vector<std::pair<QString, Registration>> plugins(QQuickWindow *window, QQmlEngine *engine)
{
    // Shared by two rows: the ScreenInfo service and the object QtWindowManager receives are the
    // same instance.
    auto screens = std::make_shared<QtScreenInfo>();
    // Plug-ins whose feature has not joined the build yet ask for their
    // registrar and offer nothing, like the SQLite library always does.
    const Registration nothing = [](PluginRegistrar &) {};
    return {
        {QStringLiteral("audio_player"),
         [](PluginRegistrar &r) { r.provide<AudioPlayerFactory>(std::make_shared<QtAudioPlayerFactory>()); }},
        {QStringLiteral("file_picker"), nothing},
        {QStringLiteral("file_selector"),
         [window, engine](PluginRegistrar &r) { r.provide<FileSelector>(std::make_shared<QtFileSelector>(window, engine)); }},
        {QStringLiteral("package_info"), [](PluginRegistrar &r) { r.provide<PackageInfo>(std::make_shared<QtPackageInfo>()); }},
        {QStringLiteral("directories"), [](PluginRegistrar &r) { r.provide<Directories>(std::make_shared<QtDirectories>()); }},
        {QStringLiteral("audio_recorder"),
         [](PluginRegistrar &r) { r.provide<AudioRecorderFactory>(std::make_shared<QtAudioRecorderFactory>()); }},
        {QStringLiteral("screen_info"), [screens](PluginRegistrar &r) { r.provide<ScreenInfo>(screens); }},
        {QStringLiteral("sharing"), [](PluginRegistrar &r) { r.provide<Sharing>(std::make_shared<NoSharing>()); }},
        {QStringLiteral("preferences"), [](PluginRegistrar &r) { r.provide<Preferences>(std::make_shared<QtPreferences>()); }},
        {QStringLiteral("sqlite"), nothing},
        {QStringLiteral("url_opener"), [](PluginRegistrar &r) { r.provide<UrlOpener>(std::make_shared<QtUrlOpener>()); }},
        {QStringLiteral("window_manager"),
         [window, screens](PluginRegistrar &r) {
             r.provide<WindowManager>(std::make_shared<QtWindowManager>(window, screens));
         }},
    };
}

} // namespace

QStringList pluginNames()
{
    QStringList names;
    for (const auto &plugin : plugins(nullptr, nullptr))
        names.append(plugin.first);
    return names;
}

void registerGeneratedPlugins(ServiceRegistry &registry, QQuickWindow *window, QQmlEngine *engine)
{
    for (auto &[name, registration] : plugins(window, engine)) {
        // Asked for before the registration runs, so requestedRegistrars lists a plug-in even when
        // it provides nothing or throws.
        PluginRegistrar registrar = registry.registrarFor(name);
        // A service whose creation throws stays unregistered: find then returns null for it and
        // get throws ServiceMissingError.
        try {
            registration(registrar);
        } catch (const std::exception &error) {
            // App starts without the service; its callers report the gap.
            qWarning("Could not register the plug-in %s: %s", qPrintable(name), error.what());
        }
    }
    // The toolkit's own feedback, not a plug-in.
    registry.provide<Haptics>(std::make_shared<NoHaptics>());
    // Qt Network itself, not a plug-in.
    registry.provide<LinkPreviewFetcher>(std::make_shared<QtLinkPreviewFetcher>());
    // The desktop portal over D-Bus, not a plug-in.
    registry.provide<SystemAppearance>(std::make_shared<PortalSystemAppearance>());
}

} // namespace quillery::host
