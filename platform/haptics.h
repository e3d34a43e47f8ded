// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery {

// A light tap on devices with a haptic engine; desktops without one do nothing.
class APP_EXPORT Haptics {
public:
    static constexpr const char *serviceName = "haptics";

    virtual ~Haptics();

    virtual void lightImpact() = 0;
};

// A light tap where the platform has haptics; nothing elsewhere.
APP_EXPORT void requestLightImpact();

} // namespace quillery
