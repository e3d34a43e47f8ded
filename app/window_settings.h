// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/window_manager.h"

namespace quillery {

// Every start opens the window at this size in the middle of the screen; an
// earlier run's size and position are deliberately not restored.
APP_EXPORT WindowOptions startupWindowOptions();

} // namespace quillery
