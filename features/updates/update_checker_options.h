// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/updates/update_info.h"
#include "platform/app_export.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
class QNetworkAccessManager;

namespace quillery {

// Where and how the feed is read; the defaults are the build's.
struct UpdateCheckerOptions {
    // The update server's base address; the build's setting when empty.
    QUrl baseUrl;
    // The whole request, up to the complete answer.
    std::chrono::milliseconds timeLimit{10000};
    std::chrono::milliseconds period{std::chrono::hours(6)};
};

} // namespace quillery
