// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/service_registry.h"

#include "platform/plugin_registrar.h"

namespace quillery {

// Builds the missing-service error and the registry's non-template parts. Asking for a registrar
// records the plug-in's name whether or not a service follows; clearing empties the services and
// both name lists together.
ServiceMissingError::ServiceMissingError(const char *serviceName)
    : AppError(ErrorKind::ServiceMissing,
               std::string("The platform service \"") + serviceName + "\" is not available.")
{
}

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

PluginRegistrar ServiceRegistry::registrarFor(const QString &pluginName)
{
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
