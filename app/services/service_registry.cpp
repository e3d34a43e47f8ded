// SPDX-License-Identifier: GPL-3.0-or-later
#include "service_registry.h"

namespace quillery {

// Keeps the process-wide registry of platform services, built on first use. Plug-ins reach it
// through a registrar, which pairs a reference to the registry with the plug-in's name.
PluginRegistrar::PluginRegistrar(ServiceRegistry &registry, QString pluginName)
    : m_registry(registry)
    , m_pluginName(std::move(pluginName))
{
}

ServiceMissingError::ServiceMissingError(const char *serviceName)
    : std::runtime_error(std::string("The platform service \"") + serviceName + "\" is not available.")
{
}

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

PluginRegistrar ServiceRegistry::registrarFor(const QString &pluginName)
{
    // Recorded on request, even if the plug-in then registers nothing.
    m_requestedRegistrars.append(pluginName);
    return PluginRegistrar(*this, pluginName);
}

void ServiceRegistry::clear()
{
    m_services.clear();
    m_requestedRegistrars.clear();
    m_registeredServices.clear();
}

} // namespace quillery
