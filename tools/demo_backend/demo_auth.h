#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class DemoStore;

struct DemoAuthSettings {
    // Short, so that the app's refresh road is used within a session.
    std::chrono::seconds accessTokenLifetime{300};
    std::chrono::seconds refreshTokenLifetime{std::chrono::hours(24 * 30)};
    std::chrono::seconds codeLifetime{600};
};

struct DemoTokenPair {
    QString accessToken;
    QString refreshToken;
};

// One-time codes and tokens. Codes are random four-digit numbers (the code page takes four), handed to whoever asked
// for them (the program prints them on its terminal) and kept only as hashes; a code counts
// once and only the newest code of an address. Tokens are random 256-bit values, kept only as
// hashes: an access token opens the calls until it expires; a refresh token buys one new pair
// and is spent by it.
class DemoAuth {
public:
    using Clock = std::function<QDateTime()>;

    DemoAuth(DemoStore &store, Clock clock, DemoAuthSettings settings = {});

    static QString normalizedEmail(const QString &email);

    QString issueCode(const QString &email, const QString &purpose);
    bool consumeCode(const QString &email, const QString &purpose, const QString &code);

    DemoTokenPair issueTokens(const QString &userId);
    // The user of a valid, unexpired access token.
    std::optional<QString> userOfAccessToken(const QString &token) const;
    // A new pair for a valid, unexpired, unspent refresh token, which is spent by it.
    std::optional<DemoTokenPair> refresh(const QString &refreshToken);

    const DemoAuthSettings &settings() const { return _settings; }

private:
    qint64 nowMs() const;

    DemoStore &_store;
    Clock _clock;
    DemoAuthSettings _settings;
};
