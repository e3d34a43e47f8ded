// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/settings_page_state.h"

#include "features/settings/about_settings_state.h"
#include "platform/package_info.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace quillery {

// Holds the settings page's selected section, passes the link preview switch on to its service,
// and supplies the about card with package information. A selection is accepted only if sections()
// lists its id, so that list is the one place that decides what can be shown. The about card
// starts with placeholders, reads the registry once from the event loop, and then announces all
// its values with one signal.
SettingsPageState::SettingsPageState(QObject *parent)
    : QObject(parent)
{
}

QVariantList SettingsPageState::sections()
{
    auto section = [](const char *id, const char *label, const char *icon) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("label"), QCoreApplication::translate("Settings", label)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)}};
    };
    return {section("appearance", QT_TRANSLATE_NOOP("Settings", "Appearance"), "paintbrush"),
        section("data", QT_TRANSLATE_NOOP("Settings", "Import & Export"), "arrow-up-down"),
        section("sync", QT_TRANSLATE_NOOP("Settings", "Sync"), "cloud"),
        section("about", QT_TRANSLATE_NOOP("Settings", "About"), "info")};
}

void SettingsPageState::setSelectedSection(const QString &id)
{
    if (id == m_selectedSection)
        return;
    // The list is short and built anew on each call. An id that is not in it falls out of the
    // loop, with the selection unchanged and no signal sent.
    for (const QVariant &section : sections()) {
        if (section.toMap().value(QStringLiteral("id")).toString() == id) {
            m_selectedSection = id;
            Q_EMIT selectedSectionChanged();
            return;
        }
    }
}

void SettingsPageState::setLinkPreviewsEnabled(bool enabled)
{
    if (!m_previews)
        return;
    try {
        m_previews->setEnabled(enabled);
    } catch (const std::exception &) {
        if (m_services)
            m_services->toasts()->showFailure(
                QCoreApplication::translate("Settings", "Could not save the link preview setting."));
    }
}

void SettingsPageState::setFormattingShown(bool shown)
{
    if (!m_formatting)
        return;
    try {
        m_formatting->setEnabled(shown);
    } catch (const std::exception &) {
        if (m_services)
            m_services->toasts()->showFailure(
                QCoreApplication::translate("Settings", "Could not save the formatting setting."));
    }
}

void SettingsPageState::copyCaptureCommand()
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(captureCommand));
    if (m_services)
        m_services->toasts()->show(
            QCoreApplication::translate("Settings", "Copied “%1”.").arg(QString::fromLatin1(captureCommand)));
}

bool SettingsPageState::keepsRunning() const
{
    if (!m_services || !m_services->platform().preferences)
        return false;
    return m_services->platform().preferences->getBool(QString::fromLatin1(keepRunningKey)).value_or(false);
}

void SettingsPageState::setKeepsRunning(bool keep)
{
    if (!m_services || !m_services->platform().preferences)
        return;
    try {
        m_services->platform().preferences->setBool(QString::fromLatin1(keepRunningKey), keep);
        QGuiApplication::setQuitOnLastWindowClosed(!keep);
    } catch (const std::exception &) {
        m_services->toasts()->showFailure(QCoreApplication::translate("Settings", "Could not save the setting."));
    }
    Q_EMIT backgroundChanged();
}

QString SettingsPageState::autostartEntryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString name = QGuiApplication::desktopFileName();
    if (name.isEmpty())
        name = QStringLiteral("quillery");
    return QDir(config).filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop"));
}

bool SettingsPageState::startsAtLogin() const
{
    return QFileInfo::exists(autostartEntryPath());
}

void SettingsPageState::setStartsAtLogin(bool start)
{
    const QString path = autostartEntryPath();
    bool done = false;
    if (start) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The program that runs now, wherever it is installed; quoted as the
        // desktop entry format asks for a path with spaces.
        QString program = QCoreApplication::applicationFilePath();
        if (program.contains(QLatin1Char(' ')) || program.contains(QLatin1Char('"')))
            program = QLatin1Char('"') + QString(program).replace(QLatin1Char('"'), QStringLiteral("\\\""))
                + QLatin1Char('"');
        QSaveFile entry(path);
        if (entry.open(QIODevice::WriteOnly)) {
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Quillery\nExec=%1 --background\n"
                                       "Icon=%2\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n")
                            .arg(program, QGuiApplication::desktopFileName())
                            .toUtf8());
            done = entry.commit();
        }
    } else {
        done = !QFileInfo::exists(path) || QFile::remove(path);
    }
    if (!done && m_services)
        m_services->toasts()->showFailure(QCoreApplication::translate("Settings", "Could not save the setting."));
    Q_EMIT backgroundChanged();
}

AboutSettingsState::AboutSettingsState(QObject *parent)
    : QObject(parent)
{
    // After the page's first frame, as a read that may take its time would.
    QTimer::singleShot(0, this, &AboutSettingsState::loadPackageInfo);
}

void AboutSettingsState::loadPackageInfo()
{
    const PackageInfo *info = m_services ? m_services->platform().package.get() : nullptr;
    if (!info)
        return;
    m_appName = info->appName();
    m_version = info->version();
    m_buildNumber = info->buildNumber();
    m_loaded = true;
    Q_EMIT packageInfoChanged();
}

QString AboutSettingsState::versionText() const
{
    const QString version = m_loaded ? m_version : QStringLiteral("...");
    const QString build = m_loaded ? QString::number(m_buildNumber) : QStringLiteral("...");
    return QCoreApplication::translate("Settings", "Version %1 (%2)").arg(version, build);
}

} // namespace quillery
