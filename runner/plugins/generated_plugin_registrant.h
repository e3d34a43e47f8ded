// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QQmlEngine;
class QQuickWindow;

namespace quillery {
class ServiceRegistry;
}

namespace quillery::host {

// The plug-in names in the order the host registers them.
QStringList pluginNames();

// Registers the host's platform services with App's registry, in plug-in order.
void registerGeneratedPlugins(ServiceRegistry &registry, QQuickWindow *window, QQmlEngine *engine = nullptr);

} // namespace quillery::host
