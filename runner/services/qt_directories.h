// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/directories.h"

namespace quillery::host {

// Documents: the application data folder ($XDG_DATA_HOME/Quillery on Linux).
class QtDirectories final : public Directories {
public:
    QString documentsDirectory() override;
    QString temporaryDirectory() override;
    QString cacheDirectory() override;
};

} // namespace quillery::host
