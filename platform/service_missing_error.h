// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

namespace quillery {

// A platform service that a step needs was not given to this run.
class APP_EXPORT ServiceMissingError : public AppError {
public:
    explicit ServiceMissingError(const char *serviceName);
};

} // namespace quillery
