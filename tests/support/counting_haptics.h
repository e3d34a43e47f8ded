// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/haptics.h"

namespace quillery::test {

// Counts the light taps asked for.
class CountingHaptics final : public Haptics {
public:
    void lightImpact() override { ++taps; }
    int taps = 0;
};

} // namespace quillery::test
