// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/package_info.h"

namespace quillery::host {

// Name, version and build number as the build set them.
class QtPackageInfo final : public PackageInfo {
public:
    QString appName() const override;
    QString version() const override;
    int buildNumber() const override;
};

} // namespace quillery::host
