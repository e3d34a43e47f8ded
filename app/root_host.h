// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

namespace quillery {

class MyApp;

// Where start-up puts the root: the embedding that shows App in the window.
class APP_EXPORT RootHost {
public:
    virtual ~RootHost();
    virtual void installRoot(MyApp *root) = 0;
};

} // namespace quillery
