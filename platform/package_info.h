// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

namespace quillery {

// Describes the application by name, version text and build number, as answered by the
// implementing class.
class APP_EXPORT PackageInfo {
public:
    static constexpr const char *serviceName = "package-info";

    virtual ~PackageInfo();

    virtual QString appName() const = 0;
    virtual QString version() const = 0;
    // An int, where UpdateInfo holds its build number as a qint64.
    virtual int buildNumber() const = 0;
};

} // namespace quillery
