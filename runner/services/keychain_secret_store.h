// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/secret_store.h"

namespace quillery::host {

// The desktop's Secret Service (GNOME Keyring, KWallet), through QtKeychain.
// Every secret is kept under the application's own service name.
class KeychainSecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;
};

} // namespace quillery::host
