// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QUrl>

namespace quillery {

// Opens web addresses in the user's browser. Addresses come from note texts and
// from the update feed, so only http and https with a host are ever handed on:
// anything else (file:, javascript:, custom schemes) could start a local program.
class APP_EXPORT UrlOpener {
public:
    static constexpr const char *serviceName = "url-opener";

    virtual ~UrlOpener();

    // False when the address was refused or the system could not open it.
    virtual bool openUrl(const QUrl &url) = 0;

    // http or https with a host; also the only addresses link previews read.
    static bool isOpenable(const QUrl &url);
};

} // namespace quillery
