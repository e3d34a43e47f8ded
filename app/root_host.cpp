// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/root_host.h"

namespace quillery {

RootHost::~RootHost() = default;

} // namespace quillery
