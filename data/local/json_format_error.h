// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

namespace quillery {

// A record whose JSON form is missing a required key or holds a value of the wrong type.
class APP_EXPORT JsonFormatError : public AppError {
public:
    explicit JsonFormatError(const std::string &message)
        : AppError(ErrorKind::MalformedRecord, message)
    {
    }
};

} // namespace quillery
