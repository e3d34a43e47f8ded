// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/app_identity.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>

namespace quillery::host {

namespace {

bool portalServiceInstalled()
{
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString &dir : std::as_const(dataDirs)) {
        if (QFileInfo::exists(dir + QStringLiteral("/dbus-1/services/org.freedesktop.portal.Desktop.service")))
            return true;
    }
    return false;
}

bool sessionBusThere()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

void choosePlatformTheme()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    // Headless runs (tests, benchmarks) have no desktop to ask.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return;
    const QString plugin
        = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqxdgdesktopportal.so");
    if (!QFileInfo::exists(plugin) || !sessionBusThere() || !portalServiceInstalled())
        return;
    // The portal theme keeps the desktop's own theme beneath it for
    // everything but the dialogs; a portal without a file chooser falls
    // back to the built-in dialog.
    qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
}

void identifyApplication(QGuiApplication &application)
{
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLERY_APP_ID));
    application.setWindowIcon(QIcon(QStringLiteral(":/quillery/" QUILLERY_APP_ID ".svg")));
}

} // namespace quillery::host
