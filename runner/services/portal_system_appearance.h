// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/system_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace quillery::host {

// The desktop's light/dark preference as the XDG desktop portal tells it
// ("org.freedesktop.appearance" / "color-scheme": 1 prefers dark, 2 prefers
// light, 0 states none). Asked once at start and followed through the
// portal's SettingChanged signal; light when no portal answers.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT

public:
    explicit PortalSystemAppearance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    bool prefersDark() const override { return m_prefersDark; }

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage &message);

private:
    void setPrefersDark(bool prefersDark);

    QDBusConnection m_bus;
    bool m_prefersDark = false;
};

} // namespace quillery::host
