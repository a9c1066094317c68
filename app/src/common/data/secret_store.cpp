/*
 * Hands the message to std::runtime_error as UTF-8, beside the unavailable flag.
 */
#include "common/data/secret_store.h"

SecretStoreError::SecretStoreError(const QString &message, bool unavailable)
    : std::runtime_error(message.toStdString())
    , _unavailable(unavailable)
{
}

SecretStore::~SecretStore() = default;
