// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/haptics.h"

#include "platform/service_registry.h"

namespace quillery {

// Looks the service up on each call; when none is found, the tap is silently skipped.
void requestLightImpact()
{
    if (auto *haptics = ServiceRegistry::instance().find<Haptics>())
        haptics->lightImpact();
}

} // namespace quillery
