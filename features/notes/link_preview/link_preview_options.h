// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/link_preview/link_preview_cache.h"
#include "platform/app_export.h"
#include "platform/link_preview_fetcher.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
class QQmlEngine;
class QJSEngine;

namespace quillery {

struct LinkPreviewOptions {
    int maxConcurrentFetches = 4;
    // Page data is used this long after it was read.
    qint64 maxAgeMs = 7LL * 24 * 60 * 60 * 1000;
    qint64 cacheLimitBytes = 200LL * 1024 * 1024;
    qint64 firstRetryDelayMs = 30 * 1000;
    qint64 longestRetryDelayMs = 15 * 60 * 1000;
    // Pictures are kept no larger than a card draws them on a large screen.
    QSize imageSize{1200, 1200};
};

} // namespace quillery
