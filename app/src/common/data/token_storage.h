#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class SecretStore;

// The access and refresh tokens of the signed-in user: in memory for every reader, and in
// the system keychain so that a restarted application is still signed in. Every write sets
// the memory copy first, then the keychain, so a reader sees the new value at once.
//
// Where the system has no keychain service the tokens are kept in memory only, for this
// run (the user signs in again after a restart); they are never written to a file in clear
// text. Earlier versions kept them in the preferences: init() moves any "access_token",
// "refresh_token" or "authToken" found there into the keychain and removes it from the
// preferences.
//
// A failure of a keychain that exists reaches the caller as a SecretStoreError; the memory
// copy has been changed by then.
class TokenStorage {
public:
    TokenStorage() = delete;

    static inline const QString accessTokenKey = QStringLiteral("access_token");
    static inline const QString refreshTokenKey = QStringLiteral("refresh_token");
    // The access token as earlier versions stored it: read as a fallback, removed by
    // clear(), never written.
    static inline const QString legacyAccessTokenKey = QStringLiteral("authToken");

    static std::optional<QString> token();
    static std::optional<QString> refreshToken();

    // Loads both tokens: "access_token", else "authToken"; "refresh_token".
    static QCoro::Task<> init();
    // None removes the stored value.
    static QCoro::Task<> setToken(std::optional<QString> value);
    static QCoro::Task<> setRefreshToken(std::optional<QString> value);
    // Both tokens to none; removes "access_token", "refresh_token" and "authToken".
    static QCoro::Task<> clear();

    // Where the tokens are kept (by default the system keychain). Installing a store forgets
    // the tokens held in memory; tests install an in-memory one.
    static void useSecretStore(std::shared_ptr<SecretStore> store);
    // True once the keychain turned out to be missing: the tokens live in memory only.
    static bool isMemoryOnly();

private:
    static QCoro::Task<std::optional<QString>> _read(QString key);
    static QCoro::Task<> _write(QString key, std::optional<QString> value);
    static QCoro::Task<> _moveClearTextTokens();
    static void _useMemoryOnly(const QString &reason);
};
