// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery {

struct AppObjects;

// Where start-up hands what it made: the embedding that shows App's screens
// in the window. It gives the objects to its QML engine and shows the root.
class APP_EXPORT RootHost {
public:
    virtual ~RootHost();
    virtual void installRoot(AppObjects &objects) = 0;
};

} // namespace quillery
