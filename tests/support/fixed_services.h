// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/package_info.h"
#include "platform/url_opener.h"
#include "tests/support/recording_url_opener.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace quillery::test {

// Package information of a build the test names.
class FixedPackageInfo final : public PackageInfo {
public:
    explicit FixedPackageInfo(QString version = QStringLiteral("1.0.0"), int buildNumber = 1)
        : m_version(std::move(version))
        , m_buildNumber(buildNumber)
    {
    }
    QString appName() const override { return QStringLiteral("Quillery"); }
    QString version() const override { return m_version; }
    int buildNumber() const override { return m_buildNumber; }

private:
    QString m_version;
    int m_buildNumber;
};

} // namespace quillery::test
