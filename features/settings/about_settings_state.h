// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/app_services.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The application card's package information: "Quillery" and "..." until
// it has been read.
class APP_EXPORT AboutSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appName READ appName NOTIFY packageInfoChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY packageInfoChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY packageInfoChanged)
    // Where the package information is read.
    Q_PROPERTY(quillery::AppServices *services MEMBER m_services NOTIFY servicesChanged)

public:
    explicit AboutSettingsState(QObject *parent = nullptr);

    QString appName() const { return m_appName.isEmpty() ? QStringLiteral("Quillery") : m_appName; }
    // "Version 1.0.0 (1)", each part not yet read as "...".
    QString versionText() const;
    bool loaded() const { return m_loaded; }

Q_SIGNALS:
    void packageInfoChanged();
    void servicesChanged();

private:
    void loadPackageInfo();

    QPointer<AppServices> m_services;
    bool m_loaded = false;
    QString m_appName;
    QString m_version;
    int m_buildNumber = 0;
};

} // namespace quillery
