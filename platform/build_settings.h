// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QUrl>

namespace quillery {

// The update server's base address, fixed when Quillery is built
// (CMake setting QUILLERY_UPDATE_BASE_URL).
APP_EXPORT QUrl updateServerBaseUrl();

} // namespace quillery
