// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery {

// Keeps freed heap memory in the process instead of handing it back to the
// system after every large free. Timelines are read whole after each write;
// without this, every re-read pays again for faulting in fresh pages, which
// costs more than reading the rows. Process-wide: the host calls it first thing.
APP_EXPORT void configureAllocator();

} // namespace quillery
