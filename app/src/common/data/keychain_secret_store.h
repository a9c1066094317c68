#pragma once

#include "common/data/secret_store.h"

// The system keychain (the desktop's secret service) through qtkeychain, all entries under
// one service name. It never falls back to a file of its own: where no keychain service
// exists (no session bus, or no service on it) every operation fails with an unavailable
// SecretStoreError.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Zelvane"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString _service;
};
