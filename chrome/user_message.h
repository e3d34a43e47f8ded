// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <exception>

namespace quillery {

// The short sentence a screen shows for a failed operation, chosen by the
// failure's kind. The messages the services raise are written for developers
// (they name companions and SQLite codes); users get what they can act on.
APP_EXPORT QString userMessageFor(const std::exception &error);

} // namespace quillery
