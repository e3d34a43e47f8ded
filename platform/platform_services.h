// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/service_missing_error.h"

#include <memory>

namespace quillery {

class AudioPlayerFactory;
class AudioRecorderFactory;
class Directories;
class FileSelector;
class LinkPreviewFetcher;
class PackageInfo;
class Preferences;
class SecretStore;
class SystemAppearance;
class UrlOpener;
class WindowManager;

// The services of the platform App runs on, made once by whoever starts App:
// the host program gives Qt-backed ones, a test its fakes. Nothing looks them
// up; they are handed to what uses them. A service left empty is one this
// run goes without (a test that records no voice note has no recorder).
struct APP_EXPORT PlatformServices {
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<Directories> directories;
    std::shared_ptr<FileSelector> files;
    std::shared_ptr<PackageInfo> package;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<WindowManager> window;
    std::shared_ptr<AudioRecorderFactory> recorders;
    std::shared_ptr<AudioPlayerFactory> players;
    std::shared_ptr<LinkPreviewFetcher> linkPreviews;
    // The desktop's light or dark preference, where the desktop says it.
    std::shared_ptr<SystemAppearance> appearance;
    // Where the sync password is kept.
    std::shared_ptr<SecretStore> secrets;
};

// The service, or the failure that names it when this run has none.
template <class Service>
Service &required(const std::shared_ptr<Service> &service)
{
    if (!service)
        throw ServiceMissingError(Service::serviceName);
    return *service;
}

} // namespace quillery
