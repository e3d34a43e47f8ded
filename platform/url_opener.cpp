// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/url_opener.h"

namespace quillery {

bool UrlOpener::isOpenable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace quillery
