// SPDX-License-Identifier: GPL-3.0-or-later
// Out-of-line destructors anchor each interface's vtable in App.
#include "directories.h"
#include "file_selector.h"
#include "haptics.h"
#include "package_info.h"
#include "preferences.h"
#include "screen_info.h"
#include "service_registry.h"
#include "sharing.h"
#include "url_opener.h"
#include "window_manager.h"

namespace quillery {

// Defines the destructors of the platform service interfaces, a haptic request routed through the
// registry, and the test for links that may be opened.
Preferences::~Preferences() = default;
Directories::~Directories() = default;
FileSelector::~FileSelector() = default;
PackageInfo::~PackageInfo() = default;
UrlOpener::~UrlOpener() = default;
Haptics::~Haptics() = default;

void requestLightImpact()
{
    // With no haptics service registered, the request does nothing.
    if (auto *haptics = ServiceRegistry::instance().find<Haptics>())
        haptics->lightImpact();
}
ScreenInfo::~ScreenInfo() = default;
Sharing::~Sharing() = default;
WindowManager::~WindowManager() = default;

bool UrlOpener::isOpenable(const QUrl &url)
{
    // A mailto link has no host and is refused here; an ftp link with a host is refused by the
    // scheme test.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace quillery
