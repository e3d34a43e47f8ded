// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/service_missing_error.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <typeindex>

namespace quillery {

class PluginRegistrar;

// The one registry through which App reaches the platform services. The host
// registers Qt-backed implementations at start; tests register fakes. Each
// service interface names itself with a static `serviceName`.
class APP_EXPORT ServiceRegistry {
public:
    static ServiceRegistry &instance();

    PluginRegistrar registrarFor(const QString &pluginName);

    template <class Service>
    void provide(std::shared_ptr<Service> service)
    {
        m_services[std::type_index(typeid(Service))] = service;
        m_registeredServices.append(QString::fromLatin1(Service::serviceName));
    }

    template <class Service>
    Service *find() const
    {
        const auto it = m_services.find(std::type_index(typeid(Service)));
        return it == m_services.end() ? nullptr : static_cast<Service *>(it->second.get());
    }

    // For callers that cannot go on without the service.
    template <class Service>
    Service &get() const
    {
        if (auto *service = find<Service>())
            return *service;
        throw ServiceMissingError(Service::serviceName);
    }

    // Plug-in names in the order their registrars were asked for.
    const QStringList &requestedRegistrars() const { return m_requestedRegistrars; }
    // Service names in the order they were provided.
    const QStringList &registeredServices() const { return m_registeredServices; }

    // Drops every service; tests start each case from an empty registry.
    void clear();

private:
    std::map<std::type_index, std::shared_ptr<void>> m_services;
    QStringList m_requestedRegistrars;
    QStringList m_registeredServices;
};

} // namespace quillery
