// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_export.h"

#include <QString>

#include <exception>

namespace quillery {

// The short sentence a screen shows for a failed store or file operation.
// The store's own texts are written for developers (they name companions and
// SQLite codes); users get what they can act on.
APP_EXPORT QString userMessageFor(const std::exception &error);

} // namespace quillery
