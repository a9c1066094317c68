/*
 * Builds the requests for sign-in, registration and the e-mail check and hands each to the
 * inherited perform() together with its entry in a fixed operation table. The entry says how the
 * exchange is run and logged, while the request carries the address, the body and the texts to
 * hide from the log. The public methods are plain functions that return the task of perform(), so
 * their arguments are read before the caller gets the task.
 */
#include "common/domain/auth/users_provider.h"

#include "common/session/app_session.h"
#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

namespace {

const QString otpKey = QStringLiteral("otp");

struct UsersOperations {
    // A 401 is the backend's answer to a rejected one-time code, not an expired session:
    // sign-in and registration take it as their reply and never start a token refresh.
    ProviderOperation login{
        .name = "login",
        .method = "POST",
        .rule = StatusRule::upTo500,
        .body = BodyCheck::unchanged,
        .retryLine = "Retrying login due to: ",
    };
    ProviderOperation postUser{
        .name = "postUser",
        .method = "POST",
        .rule = StatusRule::below500,
        .body = BodyCheck::unchanged,
        .retryLine = "Retrying postUser due to: ",
        .logResponse = [](const HttpResponse &r) { ResponseLog::data(lcAuth(), "postUser response.data ", r); },
    };
    ProviderOperation emailAvailability{
        .name = "emailAvailability",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .body = BodyCheck::unchanged,
        .retryLine = "Retrying emailAvailability due to: ",
        .logResponse = &ResponseLines<"emailAvailability", lcAuth>::statusAndData,
    };
};

const UsersOperations &usersOperations()
{
    // Built on the first call and kept until the program ends, so a task still running can go on
    // referring to its entry.
    static const UsersOperations table;
    return table;
}

// Names the one-time code twice: inside the body that is sent and in logSecrets, which marks it as
// a text to hide. A body without a string under "otp" gives an empty secret.
ProviderRequest withCode(QString url, const QJsonObject &body)
{
    return ProviderRequest{.url = std::move(url),
                           .body = QJsonValue(body),
                           .logSecrets = {body.value(otpKey).toString()}};
}

} // namespace

UsersProvider::UsersProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> UsersProvider::login(QJsonObject body) const
{
    return perform(usersOperations().login, withCode(Url::usersLogin(), body));
}

QCoro::Task<ProviderReply> UsersProvider::postUser(QJsonObject body) const
{
    // The line is written from a copy without the code, while the untouched body goes to
    // withCode(), because the backend still needs "otp".
    QJsonObject shown = body;
    shown.remove(otpKey);
    ResponseLog::line(lcAuth(), QStringLiteral("postUser mapper ") + ResponseLog::body(shown, {body.value(otpKey).toString()}));
    return perform(usersOperations().postUser, withCode(Url::usersRegister(), body));
}

QCoro::Task<ProviderReply> UsersProvider::emailAvailability(const QString &email) const
{
    ProviderRequest request{.url = Url::usersEmailAvailability(), .body = QJsonValue(QJsonObject{{"email", email}})};
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Authorization", "Token " + AppSession::sessionAuthToken().toUtf8());
    return perform(usersOperations().emailAvailability, std::move(request));
}
