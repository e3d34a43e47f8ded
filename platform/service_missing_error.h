// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <typeindex>

namespace quillery {

// Thrown by ServiceRegistry::get when no implementation was provided for an interface; the message
// carries the interface's `serviceName`.
class APP_EXPORT ServiceMissingError : public AppError {
public:
    explicit ServiceMissingError(const char *serviceName);
};

} // namespace quillery
