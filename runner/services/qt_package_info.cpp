// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_package_info.h"

namespace quillery::host {

QString QtPackageInfo::appName() const
{
    return QStringLiteral("Quillery");
}

QString QtPackageInfo::version() const
{
    return QStringLiteral(QUILLERY_VERSION);
}

int QtPackageInfo::buildNumber() const
{
    return QUILLERY_BUILD_NUMBER;
}

} // namespace quillery::host
