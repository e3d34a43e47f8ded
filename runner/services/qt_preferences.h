// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/preferences.h"

#include <QSettings>

namespace quillery::host {

// Preferences in an INI file, by default $XDG_CONFIG_HOME/Quillery/Quillery.conf.
class QtPreferences final : public Preferences {
public:
    explicit QtPreferences(const QString &filePath = defaultFilePath());

    static QString defaultFilePath();

    std::optional<bool> getBool(const QString &key) const override;
    std::optional<QString> getString(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<QStringList> getStringList(const QString &key) const override;
    bool containsKey(const QString &key) const override;

    void setBool(const QString &key, bool value) override;
    void setString(const QString &key, const QString &value) override;
    void setInt(const QString &key, qint64 value) override;
    void setStringList(const QString &key, const QStringList &value) override;
    void remove(const QString &key) override;

private:
    void store(const QString &key, const QVariant &value);
    void commit(const QString &key);

    // Looks at the file before it is read: a damaged one is set aside. Yields
    // why writes must be refused, or nothing.
    static QString prepareFile(const QString &filePath);

    // Why writes are refused, when the file is there but cannot be read:
    // writing it would replace what the user had with only the new keys.
    QString m_refusal;
    mutable QSettings m_settings;
};

} // namespace quillery::host
