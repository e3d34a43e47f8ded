// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_url_opener.h"

#include <QDesktopServices>

namespace quillery::host {

bool QtUrlOpener::openUrl(const QUrl &url)
{
    if (!isOpenable(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace quillery::host
