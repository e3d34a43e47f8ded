// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/preferences.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace quillery::test {

// A preferences store in memory that logs every write ("set key=value",
// "remove key") and can be told to refuse writes, as a full disk would.
class MemoryPreferences final : public Preferences {
public:
    std::optional<bool> getBool(const QString &key) const override;
    std::optional<QString> getString(const QString &key) const override;
    std::optional<qint64> getInt(const QString &key) const override;
    std::optional<QStringList> getStringList(const QString &key) const override;
    bool containsKey(const QString &key) const override { return values.contains(key); }

    void setBool(const QString &key, bool value) override { write(key, value); }
    void setString(const QString &key, const QString &value) override { write(key, value); }
    void setInt(const QString &key, qint64 value) override { write(key, value); }
    void setStringList(const QString &key, const QStringList &value) override { write(key, value); }
    void remove(const QString &key) override;

    QHash<QString, QVariant> values;
    QStringList writes;
    bool failing = false;

private:
    void write(const QString &key, const QVariant &value);
};

} // namespace quillery::test
