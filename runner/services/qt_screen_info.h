// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_info.h"

namespace quillery::host {

class QtScreenInfo final : public ScreenInfo {
public:
    QRect primaryScreenArea() const override;
};

} // namespace quillery::host
