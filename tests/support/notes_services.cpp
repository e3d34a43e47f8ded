// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/notes_services.h"

#include "platform/service_registry.h"
#include "tests/support/fake_directories.h"

namespace quillery::test {

std::shared_ptr<CountingHaptics> provideNotesServices(const QString &folder)
{
    auto &registry = ServiceRegistry::instance();
    registry.clear();
    registry.provide<Directories>(std::make_shared<FakeDirectories>(folder));
    auto haptics = std::make_shared<CountingHaptics>();
    registry.provide<Haptics>(haptics);
    return haptics;
}

} // namespace quillery::test
