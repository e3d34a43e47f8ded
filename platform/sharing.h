// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery {

// Sharing is registered for completeness of the host's plug-ins; nothing in
// the application shares anything yet, so the service has no operations.
class APP_EXPORT Sharing {
public:
    static constexpr const char *serviceName = "sharing";

    virtual ~Sharing();
};

} // namespace quillery
