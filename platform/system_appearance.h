// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QObject>

namespace quillery {

// The desktop's light or dark preference, for the "System" appearance mode.
// Implementations emit `changed` when the desktop's preference changes.
class APP_EXPORT SystemAppearance : public QObject {
    Q_OBJECT

public:
    static constexpr const char *serviceName = "system-appearance";

    using QObject::QObject;
    ~SystemAppearance() override;

    // Light when the desktop states no preference or cannot be asked.
    virtual bool prefersDark() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace quillery
