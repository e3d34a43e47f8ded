// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_preferences.h"

namespace quillery::test {

std::optional<bool> MemoryPreferences::getBool(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<QString> MemoryPreferences::getString(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<qint64> MemoryPreferences::getInt(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::LongLong ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

std::optional<QStringList> MemoryPreferences::getStringList(const QString &key) const
{
    const QVariant value = values.value(key);
    return value.typeId() == QMetaType::QStringList ? std::optional<QStringList>(value.toStringList()) : std::nullopt;
}

void MemoryPreferences::write(const QString &key, const QVariant &value)
{
    if (failing)
        throw PreferencesError("The preferences could not be written.");
    values.insert(key, value);
    writes.append(QStringLiteral("set %1=%2").arg(key, value.toString()));
}

void MemoryPreferences::remove(const QString &key)
{
    if (failing)
        throw PreferencesError("The preferences could not be written.");
    values.remove(key);
    writes.append(QStringLiteral("remove %1").arg(key));
}

} // namespace quillery::test
