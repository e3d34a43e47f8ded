// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace quillery {

// The desktop's store of secrets (a password manager), for what must never
// sit in a file of the profile in the clear.
class APP_EXPORT SecretStore {
public:
    static constexpr const char *serviceName = "secret-store";

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~SecretStore();

    // The secret kept under `key`; nothing when there is none. Throws Error
    // when the store cannot be asked (none is running, it stays locked).
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Keeps it, over whatever was kept under the key; throws Error.
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    // Forgets it; a key with nothing under it is no failure. Throws Error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace quillery
