// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/counting_haptics.h"

#include <QString>

#include <memory>

namespace quillery::test {

// A clean registry with the services a notes screen needs: documents under
// `folder` and a haptics counter, which is returned.
std::shared_ptr<CountingHaptics> provideNotesServices(const QString &folder);

} // namespace quillery::test
