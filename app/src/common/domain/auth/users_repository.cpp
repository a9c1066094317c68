/*
 * Turns the replies of the users provider into results, so callers see a success or a UserFailure
 * instead of status codes. Sign-in and registration build a JSON body from the user and the code,
 * await the provider and pass the reply to the shared storeTokens(), which checks the tokens
 * before it saves them. The e-mail check stores nothing and reads a single boolean from its reply.
 */
#include "common/domain/auth/users_repository.h"

#include "common/data/token_storage.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"
#include "registration_session_recovery/registration_attribution_service.h"

#include <QJsonObject>

namespace {

Result<void, UserFailure> usersFailed(UserFailureKind kind)
{
    return Failure<UserFailure>{UserFailure(kind)};
}

// Keeps "no text" apart from "empty text": a missing key, a null or a number gives nullopt, while
// "" gives a present, empty string.
std::optional<QString> textAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// What a sign-in or registration reply gives: the tokens stored, or the failure.
QCoro::Task<Result<void, UserFailure>> storeTokens(ProviderReply reply)
{
    if ((reply.statusCode == 200 || reply.statusCode == 201) && reply.result && reply.result->isObject()) {
        const QJsonObject body = reply.result->toObject();
        const std::optional<QString> access = textAt(body, QStringLiteral("access_token"));
        // Checked before the first write, so a token such as "  " leaves the stored ones as they
        // were. Trimming serves the check only; the token is stored as received.
        if (!access || access->trimmed().isEmpty())
            co_return usersFailed(UserFailureKind::serverError);
        // A missing refresh token does not fail the sign-in; nullopt is then handed on to the
        // storage.
        const std::optional<QString> refresh = textAt(body, QStringLiteral("refresh_token"));
        try {
            co_await TokenStorage::setToken(access);
            co_await TokenStorage::setRefreshToken(refresh);
        } catch (const std::exception &error) {
            ResponseLog::line(lcAuth(), QStringLiteral("storing the tokens failed: ") + QString::fromUtf8(error.what()));
            co_return usersFailed(UserFailureKind::serverError);
        }
        co_return Result<void, UserFailure>::ok();
    }
    // Reached as well by a 200 or 201 without a JSON object, which ends as serverError below.
    if (reply.statusCode == 401)
        co_return usersFailed(UserFailureKind::invalidCredentials);
    co_return usersFailed(UserFailureKind::serverError);
}

} // namespace

UsersRepository::UsersRepository(UsersProvider provider)
    : _provider(std::move(provider))
{
}

auto UsersRepository::login(RegistrationUser user, QString otp) const -> Outcome<void>
{
    const QJsonObject body = user.toLoginJsonWithOtp(otp);
    const ProviderReply reply = co_await _provider.login(body);
    co_return co_await storeTokens(reply);
}

auto UsersRepository::registerUser(RegistrationUser user, QString otp) const -> Outcome<void>
{
    // Awaited before the body is built because the attribution is part of it. _provider is used
    // after this wait, so the repository must still exist then.
    const std::optional<RegistrationAttributionModel> attribution =
        co_await RegistrationAttributionService::buildRegistrationAttribution();
    const QJsonObject body = user.toRegistrationJsonWithOtp(otp, attribution);
    const ProviderReply reply = co_await _provider.postUser(body);
    co_return co_await storeTokens(reply);
}

auto UsersRepository::isEmailAvailable(QString email) const -> Outcome<bool>
{
    const ProviderReply reply = co_await _provider.emailAvailability(email);
    ResponseLog::line(lcAuth(), QStringLiteral("isEmailAvailable statusCode ") + QString::number(reply.statusCode));
    ResponseLog::line(lcAuth(), QStringLiteral("isEmailAvailable data ")
                                    + (reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null")));
    if (reply.statusCode == 201 && reply.result && reply.result->isObject()) {
        const QJsonValue available = reply.result->toObject().value(QStringLiteral("is_available"));
        // No conversion is tried: a 201 with "is_available": "true" holds a string and falls
        // through to serverError, as does a 200 with a proper boolean.
        if (available.isBool())
            co_return Success<bool>{available.toBool()};
    }
    co_return Failure<UserFailure>{UserFailure(UserFailureKind::serverError)};
}
