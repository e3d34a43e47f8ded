// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/wayland_seat.h"

#include <QLoggingCategory>

#include <cstring>

#include <wayland-client.h>

namespace quillery::host {

namespace {

Q_LOGGING_CATEGORY(lcWayland, "quillery.wayland")

void announced(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool *>(data) = true;
}

void withdrawn(void *, wl_registry *, uint32_t)
{
}

const wl_registry_listener registryListener{announced, withdrawn};

} // namespace

bool choosesWaylandPlatform(const QProcessEnvironment &environment)
{
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM")).trimmed();
    if (!platform.isEmpty())
        return platform.startsWith(QLatin1String("wayland"));
    return environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
}

bool waylandCompositorOffersSeat()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool seat = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &seat);
    // One round trip delivers every global announced so far.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat;
}

void avoidSeatlessTextInput()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!choosesWaylandPlatform(environment) || environment.contains(QStringLiteral("QT_IM_MODULE")))
        return;
    if (waylandCompositorOffersSeat())
        return;
    qCInfo(lcWayland) << "The compositor offers no seat; text is taken without its input method";
    qputenv("QT_IM_MODULE", "compose");
}

} // namespace quillery::host
