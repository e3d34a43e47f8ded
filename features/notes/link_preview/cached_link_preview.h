// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/link_preview_fetcher.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace quillery {

// One link's page data as it was read.
struct CachedLinkPreview {
    QString url;
    QDateTime fetchedAt;
    LinkPreviewPage page;
    // Absolute path of the stored picture; empty when there is none.
    QString imagePath;
};

} // namespace quillery
