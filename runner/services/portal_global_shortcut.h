// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quillery::host {

// One shortcut as the desktop portal carries it: its id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

// The quick note's key through the desktop portal's GlobalShortcuts, where
// the desktop offers it: Quillery asks for Ctrl+Alt+N, the desktop decides
// (and may let the user change it), and each press is told by activated().
// Nothing happens where the portal has no global shortcuts.
class PortalGlobalShortcut : public QObject {
    Q_OBJECT

public:
    static constexpr const char *shortcutId = "quick-note";

    explicit PortalGlobalShortcut(QDBusConnection bus, QObject *parent = nullptr);

    // Starts asking; false at once when no portal runs. A portal without
    // global shortcuts ends the asking quietly.
    bool request();
    // What the desktop bound the quick note to, once it has said ("Ctrl+Alt+N").
    QString trigger() const { return m_trigger; }

Q_SIGNALS:
    void activated();
    void bound(const QString &trigger);

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap &results);
    void shortcutsBound(uint response, const QVariantMap &results);
    void shortcutActivated(const QDBusMessage &message);

private:
    // The path the portal answers a request on, known before asking so that
    // no answer comes before the wait for it.
    QString requestPath(const QString &token) const;
    bool awaitResponse(const QString &token, const char *slot);
    void createSession();

    QDBusConnection m_bus;
    QString m_session;
    QString m_trigger;
};

} // namespace quillery::host

Q_DECLARE_METATYPE(quillery::host::PortalShortcut)
Q_DECLARE_METATYPE(QList<quillery::host::PortalShortcut>)
