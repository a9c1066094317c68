#pragma once

#include "common/data/secret_store.h"

#include <QMap>

// Secrets held in this object only: for tests, where the system keychain must not be
// touched. It can stand for a system without a keychain service (every operation fails
// as unavailable) or for a keychain that refuses (every operation fails otherwise).
class InMemorySecretStore final : public SecretStore {
public:
    enum class Mode { working, unavailable, failing };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    void setMode(Mode mode) { _mode = mode; }
    const QMap<QString, QString> &entries() const { return _entries; }
    void setEntry(const QString &key, const QString &value) { _entries.insert(key, value); }

private:
    void check() const;

    Mode _mode = Mode::working;
    QMap<QString, QString> _entries;
};
