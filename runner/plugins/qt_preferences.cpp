// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/plugins/qt_preferences.h"

#include <QDir>
#include <QStandardPaths>

namespace quillery::host {

namespace {

// QSettings writes an empty list as an invalid value, which reads back as a
// missing key; a marker keeps "empty list" and "no list" apart.
const QString kEmptyList = QStringLiteral("@EmptyList()");

} // namespace

QtPreferences::QtPreferences(const QString &filePath)
    : m_settings(filePath, QSettings::IniFormat)
{
}

QString QtPreferences::defaultFilePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Quillery/Quillery.conf"));
}

std::optional<bool> QtPreferences::getBool(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    const QString text = value.toString().toLower();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<QString> QtPreferences::getString(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> QtPreferences::getInt(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QStringList> QtPreferences::getStringList(const QString &key) const
{
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString && value.toString() == kEmptyList)
        return QStringList();
    // A one-element list reads back from the INI file as a plain string.
    return value.toStringList();
}

bool QtPreferences::containsKey(const QString &key) const
{
    return m_settings.contains(key);
}

void QtPreferences::setBool(const QString &key, bool value)
{
    store(key, value);
}

void QtPreferences::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void QtPreferences::setInt(const QString &key, qint64 value)
{
    store(key, value);
}

void QtPreferences::setStringList(const QString &key, const QStringList &value)
{
    store(key, value.isEmpty() ? QVariant(kEmptyList) : QVariant(value));
}

void QtPreferences::remove(const QString &key)
{
    m_settings.remove(key);
    commit(key);
}

void QtPreferences::store(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    commit(key);
}

void QtPreferences::commit(const QString &key)
{
    // QSettings only reports a failed write at sync; make the failure the writer's.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw PreferencesError("Could not save the preference \"" + key.toStdString() + "\" to "
                               + m_settings.fileName().toStdString());
}

} // namespace quillery::host
