/*
 * Issues one-time codes and token pairs and checks them by hashing what is presented and looking
 * that hash up in the store. Codes are tied to a normalized address and a purpose, tokens to a
 * kind and a user. Expiry is kept as milliseconds since the epoch and compared with the injected
 * clock, so a caller's clock decides what has run out. A refresh spends the old token before
 * issueTokens makes the new pair.
 */
#include "demo_auth.h"

#include "demo_store.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

const QString accessKind = QStringLiteral("access");
const QString refreshKind = QStringLiteral("refresh");

QByteArray hashOf(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray codeHash(const QString &email, const QString &purpose, const QString &code)
{
    // The newlines keep the fields apart, so "ab" with "c" does not hash like "a" with "bc".
    // Issuing and consuming must pass the same normalized address, or the hashes differ.
    return hashOf(email + u'\n' + purpose + u'\n' + code);
}

QString randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    // 32 bytes give 43 characters without padding.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

DemoAuth::DemoAuth(DemoStore &store, Clock clock, DemoAuthSettings settings)
    : _store(store)
    , _clock(std::move(clock))
    , _settings(settings)
{
}

QString DemoAuth::normalizedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

qint64 DemoAuth::nowMs() const
{
    return _clock().toMSecsSinceEpoch();
}

QString DemoAuth::issueCode(const QString &email, const QString &purpose)
{
    // The bound is exclusive: 0 to 9999, padded with zeros, so 7 becomes "0007".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
    const QString address = normalizedEmail(email);
    const qint64 lifetimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(_settings.codeLifetime).count();
    _store.addCode(address, purpose, codeHash(address, purpose, code), nowMs() + lifetimeMs);
    return code;
}

bool DemoAuth::consumeCode(const QString &email, const QString &purpose, const QString &code)
{
    const QString address = normalizedEmail(email);
    return _store.useCode(address, purpose, codeHash(address, purpose, code.trimmed()), nowMs());
}

DemoTokenPair DemoAuth::issueTokens(const QString &userId)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const DemoTokenPair pair{randomToken(), randomToken()};
    const qint64 now = nowMs();
    // One transaction, so that a pair is not stored by half.
    _store.transaction([&] {
        _store.addToken(hashOf(pair.accessToken), accessKind, userId,
                        now + duration_cast<milliseconds>(_settings.accessTokenLifetime).count());
        _store.addToken(hashOf(pair.refreshToken), refreshKind, userId,
                        now + duration_cast<milliseconds>(_settings.refreshTokenLifetime).count());
    });
    return pair;
}

std::optional<QString> DemoAuth::userOfAccessToken(const QString &token) const
{
    if (token.isEmpty())
        return std::nullopt;
    const auto found = _store.token(hashOf(token));
    // A token is already expired in the very millisecond of its expiry.
    if (!found || found->kind != accessKind || found->expiresAtMs <= nowMs())
        return std::nullopt;
    return found->userId;
}

std::optional<DemoTokenPair> DemoAuth::refresh(const QString &refreshToken)
{
    if (refreshToken.isEmpty())
        return std::nullopt;
    const QByteArray hash = hashOf(refreshToken);
    const auto found = _store.token(hash);
    if (!found || found->kind != refreshKind || found->used || found->expiresAtMs <= nowMs())
        return std::nullopt;
    // The store has the last word: if it does not spend the token, no pair is issued.
    if (!_store.spendToken(hash))
        return std::nullopt;
    return issueTokens(found->userId);
}
