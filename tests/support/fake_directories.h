// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directories.h"

#include <QString>

namespace quillery::test {

// Documents, temporary and cache folders under a folder of the test's choosing.
class FakeDirectories final : public Directories {
public:
    explicit FakeDirectories(QString root);

    QString documentsDirectory() override;
    QString temporaryDirectory() override;
    QString cacheDirectory() override;

    // Makes the next calls fail as a platform without the folder would.
    bool failing = false;

private:
    QString m_root;
};

} // namespace quillery::test
