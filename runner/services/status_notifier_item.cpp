// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStatusIcon, "quillery.host.statusicon", QtWarningMsg)

namespace quillery::host {

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QVariant &child : layout.children)
        argument << child.value<QDBusVariant>();
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    argument.beginArray();
    layout.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        layout.children.append(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

namespace {

enum Entry { Root = 0, NewNote = 1, ShowWindow = 2, Separator = 3, Quit = 4 };

QVariantMap propertiesOf(int entry)
{
    switch (entry) {
    case Root:
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    case NewNote:
        //: An entry of the status icon's menu: open the quick note.
        return {{QStringLiteral("label"), QCoreApplication::translate("StatusIcon", "New Note")}};
    case ShowWindow:
        return {{QStringLiteral("label"), QCoreApplication::translate("StatusIcon", "Show Quillery")}};
    case Separator:
        return {{QStringLiteral("type"), QStringLiteral("separator")}};
    case Quit:
        return {{QStringLiteral("label"), QCoreApplication::translate("StatusIcon", "Quit")}};
    default:
        return {};
    }
}

} // namespace

// The menu, on the desktop's menu protocol: one level of entries under the root.
class StatusNotifierItem::Menu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit Menu(StatusNotifierItem *item)
        : QObject(item)
        , m_item(item)
    {
    }
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    // Named in full: the bus finds the types of a method by these names.
    uint GetLayout(int parentId, int recursionDepth, const QStringList &, quillery::host::DBusMenuLayout &layout)
    {
        layout = DBusMenuLayout{parentId, propertiesOf(parentId), {}};
        if (parentId == Root && recursionDepth != 0) {
            for (int entry : {NewNote, ShowWindow, Separator, Quit})
                layout.children.append(QVariant::fromValue(
                    QDBusVariant(QVariant::fromValue(DBusMenuLayout{entry, propertiesOf(entry), {}}))));
        }
        return 1;
    }
    QList<quillery::host::DBusMenuProperties> GetGroupProperties(const QList<int> &ids, const QStringList &)
    {
        QList<DBusMenuProperties> found;
        const QList<int> wanted = ids.isEmpty() ? QList<int>{NewNote, ShowWindow, Separator, Quit} : ids;
        for (int id : wanted)
            found.append(DBusMenuProperties{id, propertiesOf(id)});
        return found;
    }
    QDBusVariant GetProperty(int id, const QString &name) { return QDBusVariant(propertiesOf(id).value(name)); }
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        if (eventId == QLatin1String("clicked"))
            m_item->trigger(id);
    }
    QList<int> EventGroup(const QDBusArgument &) { return {}; }
    bool AboutToShow(int) { return false; }

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    StatusNotifierItem *m_item;
};

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QString iconName, Actions actions, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_iconName(std::move(iconName))
    , m_actions(std::move(actions))
    , m_menu(new Menu(this))
{
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuProperties>();
    qDBusRegisterMetaType<QList<DBusMenuProperties>>();
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!m_service.isEmpty()) {
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierItem"));
        m_bus.unregisterObject(QStringLiteral("/MenuBar"));
        m_bus.unregisterService(m_service);
    }
}

bool StatusNotifierItem::show()
{
    if (!m_bus.isConnected() || !m_bus.interface()
        || !m_bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return false;
    static int count = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    const auto everything
        = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals;
    if (!m_bus.registerObject(QStringLiteral("/StatusNotifierItem"), this, everything)
        || !m_bus.registerObject(QStringLiteral("/MenuBar"), m_menu, everything) || !m_bus.registerService(m_service)) {
        qCWarning(lcStatusIcon) << "The status icon could not be put on the bus:" << m_bus.lastError().message();
        return false;
    }
    QDBusMessage registering = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("/StatusNotifierWatcher"), QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierItem"));
    registering << m_service;
    const QDBusMessage reply = m_bus.call(registering, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcStatusIcon) << "The desktop did not take the status icon:" << reply.errorMessage();
        return false;
    }
    return true;
}

void StatusNotifierItem::trigger(int entry)
{
    const std::function<void()> &action = entry == NewNote ? m_actions.newNote
        : entry == ShowWindow                              ? m_actions.show
        : entry == Quit                                    ? m_actions.quit
                                                           : std::function<void()>();
    if (action)
        action();
}

void StatusNotifierItem::Activate(int, int)
{
    trigger(ShowWindow);
}

void StatusNotifierItem::SecondaryActivate(int, int)
{
    trigger(NewNote);
}

void StatusNotifierItem::ContextMenu(int, int)
{
    // The host draws the menu from /MenuBar.
}

void StatusNotifierItem::Scroll(int, const QString &)
{
}

} // namespace quillery::host

#include "status_notifier_item.moc"
