// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_error.h"
#include "platform/app_export.h"
#include "platform/preferences_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quillery {

// The key-value preferences store. A getter yields nothing for a missing key
// and for a value that cannot be read as the asked type.
class APP_EXPORT Preferences {
public:
    static constexpr const char *serviceName = "preferences";

    virtual ~Preferences();

    virtual std::optional<bool> getBool(const QString &key) const = 0;
    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual std::optional<qint64> getInt(const QString &key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString &key) const = 0;
    virtual bool containsKey(const QString &key) const = 0;

    // Each write is durable when it returns; otherwise it throws PreferencesError.
    virtual void setBool(const QString &key, bool value) = 0;
    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setInt(const QString &key, qint64 value) = 0;
    virtual void setStringList(const QString &key, const QStringList &value) = 0;
    virtual void remove(const QString &key) = 0;
};

} // namespace quillery
