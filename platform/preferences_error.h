// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillery {

// A write the store could not make durable. The controllers let it travel to
// whoever changed the setting.
class APP_EXPORT PreferencesError : public AppError {
public:
    explicit PreferencesError(const std::string &message)
        : AppError(ErrorKind::PreferencesNotSaved, message)
    {
    }
};

} // namespace quillery
