// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/url_opener.h"

namespace quillery::host {

class QtUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace quillery::host
