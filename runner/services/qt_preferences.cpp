// SPDX-License-Identifier: GPL-3.0-or-later
#include "runner/services/qt_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>

namespace quillery::host {

namespace {

// QSettings writes an empty list as an invalid value, which reads back as a
// missing key; a marker keeps "empty list" and "no list" apart.
const QString kEmptyList = QStringLiteral("@EmptyList()");

Q_LOGGING_CATEGORY(lcPreferences, "quillery.preferences")

// Text an editor or this program wrote: valid UTF-8 without NUL bytes.
bool looksLikeText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// Copies the file to "<name>.damaged" (".damaged.2" and on when an earlier,
// different copy is there); the path of the copy, or nothing when it failed.
QString keepAside(const QString &filePath, const QByteArray &bytes)
{
    for (int n = 1; n < 100; ++n) {
        const QString candidate
            = filePath + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        QFile existing(candidate);
        if (!existing.exists())
            return QFile::copy(filePath, candidate) ? candidate : QString();
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return candidate;
    }
    return {};
}

} // namespace

QtPreferences::QtPreferences(const QString &filePath)
    : m_refusal(prepareFile(filePath))
    , m_settings(filePath, QSettings::IniFormat)
{
}

QString QtPreferences::prepareFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists() || info.isDir())
        return {};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString refusal
            = QStringLiteral("%1 cannot be read (%2), so it is not written over").arg(filePath, file.errorString());
        qCWarning(lcPreferences).noquote() << refusal << "; the defaults are used until it can be read.";
        return refusal;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (looksLikeText(bytes) && QSettings(filePath, QSettings::IniFormat).status() == QSettings::NoError)
        return {};
    // QSettings never writes over a file it could not parse, so every later
    // change would fail. The user's bytes are kept beside it, and the
    // preferences start again from the defaults in a new file.
    const QString copy = keepAside(filePath, bytes);
    if (copy.isEmpty() || !QFile::remove(filePath)) {
        const QString refusal
            = QStringLiteral("%1 is damaged and could not be set aside, so it is not written over").arg(filePath);
        qCWarning(lcPreferences).noquote() << refusal;
        return refusal;
    }
    qCWarning(lcPreferences).noquote() << filePath << "was damaged; the defaults are used and it is kept as" << copy;
    return {};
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
    if (!m_refusal.isEmpty())
        throw PreferencesError(
            "Could not save the preference \"" + key.toStdString() + "\": " + m_refusal.toStdString());
    m_settings.remove(key);
    commit(key);
}

void QtPreferences::store(const QString &key, const QVariant &value)
{
    if (!m_refusal.isEmpty())
        throw PreferencesError(
            "Could not save the preference \"" + key.toStdString() + "\": " + m_refusal.toStdString());
    m_settings.setValue(key, value);
    commit(key);
}

void QtPreferences::commit(const QString &key)
{
    // QSettings only reports a failed write at sync; make the failure the writer's.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw PreferencesError(
            "Could not save the preference \"" + key.toStdString() + "\" to " + m_settings.fileName().toStdString());
}

} // namespace quillery::host
