/*
 * Keeps the access and refresh tokens in one process-wide State and mirrors them into a secret
 * store, by default the keychain. init() has to run before token() can return what an earlier run
 * stored: it moves tokens out of the preferences, then reads the store. _read() and _write()
 * repeat a call in memory when the store reports itself unavailable; other errors pass on to their
 * caller.
 */
#include "common/data/token_storage.h"

#include "common/session/preferences.h"
#include "common/data/backend_log.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/keychain_secret_store.h"

#include <array>

namespace {

struct State {
    std::optional<QString> token{};
    std::optional<QString> refreshToken{};
    std::shared_ptr<SecretStore> store{};
    bool memoryOnly = false;
};

State &state()
{
    static State instance;
    return instance;
}

// Makes the keychain store on first use, so a store installed before that keeps the keychain one
// from being made.
std::shared_ptr<SecretStore> store()
{
    State &current = state();
    if (!current.store)
        current.store = std::make_shared<KeychainSecretStore>();
    return current.store;
}

bool isUnavailable(const SecretStoreError &error)
{
    return error.unavailable();
}

} // namespace

std::optional<QString> TokenStorage::token()
{
    return state().token;
}

std::optional<QString> TokenStorage::refreshToken()
{
    return state().refreshToken;
}

void TokenStorage::useSecretStore(std::shared_ptr<SecretStore> secretStore)
{
    // Members not named here fall back to their defaults, so the cached tokens and the memoryOnly
    // mark go too; a null store makes store() pick the keychain again.
    state() = State{.store = std::move(secretStore)};
}

bool TokenStorage::isMemoryOnly()
{
    return state().memoryOnly;
}

void TokenStorage::_useMemoryOnly(const QString &reason)
{
    // A second switch would put an empty in-memory store in place of the first and lose the tokens
    // already written to it.
    if (state().memoryOnly)
        return;
    qCWarning(lcTokens).noquote() << "No keychain to keep the tokens in (" + reason
            + "); they are kept in memory for this run only";
    state().memoryOnly = true;
    state().store = std::make_shared<InMemorySecretStore>();
}

QCoro::Task<std::optional<QString>> TokenStorage::_read(QString key)
{
    // The local shared pointer keeps the store alive while the call is suspended, even if State is
    // given another one meanwhile.
    std::shared_ptr<SecretStore> current = store();
    QString missing;
    try {
        auto reading = current->read(key);
        std::optional<QString> value = co_await std::move(reading);
        co_return value;
    } catch (const SecretStoreError &error) {
        if (!isUnavailable(error))
            throw;
        // co_await is not allowed inside a handler, so the text is copied out and the repeat runs
        // after the try block.
        missing = QString::fromUtf8(error.what());
    }
    _useMemoryOnly(missing);
    auto reading = store()->read(key);
    std::optional<QString> value = co_await std::move(reading);
    co_return value;
}

QCoro::Task<> TokenStorage::_write(QString key, std::optional<QString> value)
{
    std::shared_ptr<SecretStore> current = store();
    QString missing;
    try {
        auto writing = value ? current->write(key, *value) : current->remove(key);
        co_await std::move(writing);
        co_return;
    } catch (const SecretStoreError &error) {
        if (!isUnavailable(error))
            throw;
        missing = QString::fromUtf8(error.what());
    }
    _useMemoryOnly(missing);
    auto writing = value ? store()->write(key, *value) : store()->remove(key);
    co_await std::move(writing);
}

QCoro::Task<> TokenStorage::_moveClearTextTokens()
{
    const std::array keys{accessTokenKey, refreshTokenKey, legacyAccessTokenKey};
    for (const QString &key : keys) {
        if (!Preferences::contains(key))
            continue;
        std::optional<QString> value;
        try {
            value = Preferences::getString(key);
        } catch (const PreferenceError &) {
            // Not a text: nothing usable to move, but it goes all the same.
        }
        QString refused;
        try {
            auto reading = _read(key);
            const std::optional<QString> kept = co_await std::move(reading);
            // An entry already in the store wins: with A in the preferences and B in the store, B
            // stays and A is dropped.
            if (value && !kept) {
                auto writing = _write(key, value);
                co_await std::move(writing);
            }
        } catch (const SecretStoreError &error) {
            // _read() and _write() deal with a missing service themselves, so what arrives here is
            // a refusal by an existing one.
            refused = QString::fromUtf8(error.what());
        }
        if (!refused.isEmpty()) {
            // The keychain exists but refuses: keep this run going in memory rather than
            // leave the token in clear text.
            _useMemoryOnly(refused);
            auto writing = _write(key, value);
            co_await std::move(writing);
        }
        // Comes last, so a run cut short before this point finds the entry again at the next
        // init().
        Preferences::remove(key);
        qCInfo(lcTokens).noquote() << "Moved the stored " + key + " out of the preferences";
    }
}

QCoro::Task<> TokenStorage::init()
{
    auto moving = _moveClearTextTokens();
    co_await std::move(moving);

    auto readingAccess = _read(accessTokenKey);
    std::optional<QString> access = co_await std::move(readingAccess);
    if (!access) {
        auto readingLegacy = _read(legacyAccessTokenKey);
        access = co_await std::move(readingLegacy);
    }
    auto readingRefresh = _read(refreshTokenKey);
    std::optional<QString> refresh = co_await std::move(readingRefresh);
    // Set together after the last read, so a read that throws leaves both cached tokens as they
    // were.
    state().token = std::move(access);
    state().refreshToken = std::move(refresh);
}

QCoro::Task<> TokenStorage::setToken(std::optional<QString> value)
{
    state().token = value;
    auto writing = _write(accessTokenKey, std::move(value));
    co_await std::move(writing);
}

QCoro::Task<> TokenStorage::setRefreshToken(std::optional<QString> value)
{
    state().refreshToken = value;
    auto writing = _write(refreshTokenKey, std::move(value));
    co_await std::move(writing);
}

QCoro::Task<> TokenStorage::clear()
{
    state().token.reset();
    state().refreshToken.reset();
    const std::array keys{accessTokenKey, refreshTokenKey, legacyAccessTokenKey};
    for (const QString &key : keys) {
        auto removing = _write(key, std::nullopt);
        co_await std::move(removing);
    }
}
