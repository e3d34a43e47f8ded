// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"
#include "platform/service_registry.h"

#include <QString>

#include <memory>

namespace quillery {

// What a plug-in receives from the registry: the handle through which it offers
// its service. A plug-in that has nothing to offer (the SQLite library) only
// asks for its registrar.
class APP_EXPORT PluginRegistrar {
public:
    PluginRegistrar(ServiceRegistry &registry, QString pluginName);

    const QString &pluginName() const { return m_pluginName; }

    template <class Service>
    void provide(std::shared_ptr<Service> service)
    {
        m_registry.provide<Service>(std::move(service));
    }

private:
    ServiceRegistry &m_registry;
    QString m_pluginName;
};

} // namespace quillery
