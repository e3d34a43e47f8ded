// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/portal_global_shortcut.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcShortcut, "quillery.host.shortcut", QtWarningMsg)

namespace quillery::host {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QString newToken()
{
    return QStringLiteral("quillery%1").arg(QRandomGenerator::global()->generate());
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalGlobalShortcut::PortalGlobalShortcut(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QString PortalGlobalShortcut::requestPath(const QString &token) const
{
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

bool PortalGlobalShortcut::awaitResponse(const QString &token, const char *slot)
{
    return m_bus.connect(kPortal, requestPath(token), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, slot);
}

bool PortalGlobalShortcut::request()
{
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(kPortal))
        return false;
    // The portal says whether it has global shortcuts by the version of that
    // interface; asked without waiting, so the window never waits for it.
    QDBusMessage version = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << kShortcuts << QStringLiteral("version");
    auto *asking = new QDBusPendingCallWatcher(m_bus.asyncCall(version), this);
    connect(asking, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        if (answer->isError()) {
            qCDebug(lcShortcut) << "The portal has no global shortcuts:" << answer->error().message();
            return;
        }
        createSession();
    });
    return true;
}

void PortalGlobalShortcut::createSession()
{
    qCDebug(lcShortcut) << "Asking the portal for a session";
    if (!m_bus.connect(
            kPortal, kPortalPath, kShortcuts, QStringLiteral("Activated"), this, SLOT(shortcutActivated(QDBusMessage))))
        qCWarning(lcShortcut) << "The quick note's key cannot be listened for:" << m_bus.lastError().message();
    const QString token = newToken();
    if (!awaitResponse(token, SLOT(sessionCreated(uint, QVariantMap))))
        return;
    QDBusMessage create
        = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts, QStringLiteral("CreateSession"));
    create << QVariantMap{
        {QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), newToken()}};
    m_bus.asyncCall(create);
}

void PortalGlobalShortcut::sessionCreated(uint response, const QVariantMap &results)
{
    qCDebug(lcShortcut) << "The portal answered the session" << response << results;
    m_session = results.value(QStringLiteral("session_handle")).toString();
    if (response != 0 || m_session.isEmpty()) {
        qCWarning(lcShortcut) << "The desktop gave no session for the quick note's key";
        return;
    }
    const QString token = newToken();
    awaitResponse(token, SLOT(shortcutsBound(uint, QVariantMap)));
    const QList<PortalShortcut> shortcuts{{QString::fromLatin1(shortcutId),
        {//: What the desktop's shortcut settings call the quick note's key.
            {QStringLiteral("description"), QCoreApplication::translate("Shortcut", "New quick note")},
            {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+n")}}}};
    QDBusMessage bind
        = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts, QStringLiteral("BindShortcuts"));
    bind << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto *binding = new QDBusPendingCallWatcher(m_bus.asyncCall(bind), this);
    connect(binding, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        if (answer->isError())
            qCWarning(lcShortcut) << "The desktop did not take the quick note's key:" << answer->error().message();
    });
}

void PortalGlobalShortcut::shortcutsBound(uint response, const QVariantMap &results)
{
    if (response != 0) {
        qCDebug(lcShortcut) << "The quick note's key was not bound; answer" << response;
        return;
    }
    QList<PortalShortcut> shortcuts;
    const QVariant given = results.value(QStringLiteral("shortcuts"));
    if (given.canConvert<QDBusArgument>())
        given.value<QDBusArgument>() >> shortcuts;
    for (const PortalShortcut &shortcut : shortcuts) {
        if (shortcut.id == QLatin1String(shortcutId))
            m_trigger = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    Q_EMIT bound(m_trigger);
}

void PortalGlobalShortcut::shortcutActivated(const QDBusMessage &message)
{
    // (session handle, shortcut id, timestamp, options)
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString session = arguments.at(0).value<QDBusObjectPath>().path();
    if (session == m_session && arguments.at(1).toString() == QLatin1String(shortcutId))
        Q_EMIT activated();
}

} // namespace quillery::host
