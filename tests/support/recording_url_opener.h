// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/package_info.h"
#include "platform/url_opener.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace quillery::test {

// Keeps every address it is asked to open, in place of a browser.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace quillery::test
