// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QLoggingCategory>

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcStartup)

    namespace quillery
{

    // Says how far the start has come, in milliseconds since the process began,
    // under the "quillery.startup" category (off unless QT_LOGGING_RULES turns it
    // on: "quillery.startup.debug=true"). For finding where a start spends its time.
    APP_EXPORT void traceStartup(const char *milestone);

} // namespace quillery
