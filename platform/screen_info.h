// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QRect>

namespace quillery {

// The screen the window opens on, for centring it.
class APP_EXPORT ScreenInfo {
public:
    static constexpr const char *serviceName = "screen-info";

    virtual ~ScreenInfo();

    // The area a window may occupy (the screen less panels and docks).
    virtual QRect primaryScreenArea() const = 0;
};

} // namespace quillery
