/*
 * Keeps secrets in a map and imitates a missing or refusing keychain on request. Each operation
 * calls check() first, so a simulated failure leaves the entries unchanged and reaches the caller
 * through the awaited task.
 */
#include "common/data/in_memory_secret_store.h"

void InMemorySecretStore::check() const
{
    if (_mode == Mode::unavailable)
        throw SecretStoreError(QStringLiteral("No keychain service"), true);
    if (_mode == Mode::failing)
        throw SecretStoreError(QStringLiteral("The keychain refused"), false);
}

QCoro::Task<std::optional<QString>> InMemorySecretStore::read(QString key)
{
    check();
    const auto found = _entries.constFind(key);
    co_return found == _entries.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> InMemorySecretStore::write(QString key, QString value)
{
    check();
    _entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecretStore::remove(QString key)
{
    check();
    // Removing an absent key succeeds silently.
    _entries.remove(key);
    co_return;
}
