// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

namespace quillery {

// A partial row that failed its checks; nothing was written. The kind says
// which check failed first (a text field empty or too long, or another), and
// `field()` names that column as "table.column".
class APP_EXPORT InvalidDataError : public AppError {
public:
    using AppError::AppError;
};

} // namespace quillery
