// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace quillery::host {

// One entry of a status icon's menu as the desktop's menu protocol
// (com.canonical.dbusmenu) carries it: an id, its properties, its children.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QVariantList children; // of QDBusVariant holding a DBusMenuLayout
};
struct DBusMenuProperties {
    int id = 0;
    QVariantMap properties;
};
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuProperties &item);

// The status icon where the desktop hosts StatusNotifierItems (KDE Plasma,
// GNOME with its AppIndicator extension, most panels): a click shows the
// window, its menu offers "New Note", "Show Quillery" and "Quit". It speaks
// the two D-Bus protocols itself: Qt's own tray needs Qt Widgets.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    struct Actions {
        std::function<void()> newNote;
        std::function<void()> show;
        std::function<void()> quit;
    };

    StatusNotifierItem(QDBusConnection bus, QString iconName, Actions actions, QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Puts the icon on the bus and asks the desktop's watcher to show it;
    // false when no watcher is there (no desktop shows such icons).
    bool show();
    QString serviceName() const { return m_service; }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("quillery"); }
    QString title() const { return QStringLiteral("Quillery"); }
    QString status() const { return QStringLiteral("Active"); }
    QString iconName() const { return m_iconName; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/MenuBar")); }

    // What the menu's entries do, by their ids.
    void trigger(int entry);

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewStatus(const QString &status);

private:
    QDBusConnection m_bus;
    QString m_iconName;
    Actions m_actions;
    QString m_service;
    class Menu;
    Menu *m_menu;
};

} // namespace quillery::host

Q_DECLARE_METATYPE(quillery::host::DBusMenuLayout)
Q_DECLARE_METATYPE(quillery::host::DBusMenuProperties)
Q_DECLARE_METATYPE(QList<quillery::host::DBusMenuProperties>)
