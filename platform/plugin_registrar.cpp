// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/plugin_registrar.h"

namespace quillery {

// Holds the registry by reference, so the registry must outlive the registrar.
PluginRegistrar::PluginRegistrar(ServiceRegistry &registry, QString pluginName)
    : m_registry(registry)
    , m_pluginName(std::move(pluginName))
{
}

} // namespace quillery
