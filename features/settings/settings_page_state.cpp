// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/settings_page_state.h"

#include "features/settings/about_settings_state.h"
#include "platform/package_info.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace quillery {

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
