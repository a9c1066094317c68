/*
 * Sends the requests about the signed-in user: profile, avatar, email, password and leaving a
 * company. A constant table holds the rules of each operation, and the methods add address, query
 * and body before calling perform. The avatar takes a longer path: a coroutine first builds the
 * picture form and only then sends it through _sendAvatarRequest.
 */
#include "common/domain/me/me_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_answers.h"
#include "common/domain/support/picture_upload_form.h"
#include "common/domain/support/response_log.h"
#include "platform/http/http_response.h"

namespace {

struct MeOperations {
    // The built-in status check is off because answerFirst judges the status itself.
    ProviderOperation getMe{
        .name = "getMe",
        .rule = StatusRule::below600Except401,
        .statusCheck = StatusCheck::none,
        .logResponse = &ResponseLines<"getMe", lcMe>::statusAndData,
        .answerFirst = [](const HttpResponse &r) -> std::optional<ProviderReply> {
            // The 403 test must come first: 403 is also neither 200 nor 201, so the next test
            // would otherwise reduce it to a bare status.
            if (auto forbidden = NoAccessAnswers::answer403(r))
                return forbidden;
            // A 404, for example, is answered as status 404 without its body. Returning nullopt
            // for 200 and 201 leaves the reply to the usual handling.
            if (r.statusCode != 200 && r.statusCode != 201)
                return ProviderReply::status(r.statusCode);
            return std::nullopt;
        },
    };
    ProviderOperation putMe{
        .name = "putMe",
        .method = "PUT",
        .rule = StatusRule::clientDefault,
        .statusCheck = StatusCheck::exactly200Or201,
    };
    // The operation is named after the public method uploadAvatarMobile, not after this field.
    ProviderOperation sendAvatar{
        .name = "uploadAvatarMobile",
        .method = "PUT",
        .rule = StatusRule::below500,
        .statusCheck = StatusCheck::exactly200Or201,
    };
    // Only the status of the answer matters for this operation and for changePassword.
    ProviderOperation changeEmail{
        .name = "changeEmail",
        .method = "PUT",
        .rule = StatusRule::below500,
        .body = BodyCheck::statusOnly,
    };
    ProviderOperation changePassword{
        .name = "changePassword",
        .method = "PUT",
        .rule = StatusRule::below500,
        .body = BodyCheck::statusOnly,
    };
    // The one operation here that takes a cancel token, hence its own conversion rule for
    // cancellation.
    ProviderOperation leaveCompany{
        .name = "leaveCompany",
        .method = "DELETE",
        .rule = StatusRule::below500,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::convertPlainCancel,
        .withRealUri = true,
        .retryLine = "Retrying leaveCompany due to: ",
    };
};

const MeOperations &meOperations()
{
    static const MeOperations table;
    return table;
}

// Provider and file are parameters by value, so the coroutine frame owns them. With references, an
// upload still running after the caller's provider is gone would read freed memory.
QCoro::Task<ProviderReply> uploadWith(MeProvider provider, UniversalFile file)
{
    const QString retryLine = QStringLiteral("Retrying uploadAvatarMobile due to: ");
    // Building the form follows the provider's own retry options, and its retries are logged under
    // the same name as the request.
    auto building = PictureUploadForm::build(file.path(), provider.retryOptions(), retryLine);
    std::optional<FormData> form = co_await std::move(building);
    // If no form could be built, nothing is sent and the caller sees a 500, just like a server
    // failure.
    if (!form)
        co_return ProviderReply::status(500);
    // The form is moved out of the optional, so it can be sent only once from here.
    ProviderReply reply = co_await provider._sendAvatarRequest(std::move(*form));
    co_return reply;
}

} // namespace

MeProvider::MeProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> MeProvider::getMe() const
{
    return perform(meOperations().getMe, ProviderRequest{.url = Url::me()});
}

QCoro::Task<ProviderReply> MeProvider::putMe(QJsonObject body) const
{
    return perform(meOperations().putMe, ProviderRequest{.url = Url::me(), .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> MeProvider::uploadAvatarMobile(UniversalFile file) const
{
    // The running upload keeps its own copy of the provider.
    return uploadWith(*this, std::move(file));
}

QCoro::Task<ProviderReply> MeProvider::_sendAvatarRequest(FormData form) const
{
    return perform(meOperations().sendAvatar, ProviderRequest{.url = Url::meAvatar(), .body = std::move(form)});
}

QCoro::Task<ProviderReply> MeProvider::changeEmail(QJsonObject body, QString code) const
{
    // The confirmation code travels in the query and is also listed in logSecrets, so that logging
    // knows which value to hide. A new secret parameter needs the same entry.
    return perform(meOperations().changeEmail, ProviderRequest{.url = Url::meEmail(),
                                                             .query = {{QStringLiteral("change_email_code"), code}},
                                                             .body = QJsonValue(body),
                                                             .logSecrets = {code}});
}

QCoro::Task<ProviderReply> MeProvider::changePassword(QJsonObject body, QString code) const
{
    // This line is written before the request starts, so it needs the code passed as a secret on
    // its own; the logSecrets below apply only to the request.
    ResponseLog::line(lcMe(), QStringLiteral("changePassword mapper ") + ResponseLog::body(body, {code}));
    return perform(meOperations().changePassword, ProviderRequest{.url = Url::mePassword(),
                                                                .query = {{QStringLiteral("change_password_code"), code}},
                                                                .body = QJsonValue(body),
                                                                .logSecrets = {code}});
}

QCoro::Task<ProviderReply> MeProvider::leaveCompany(QString companyId, std::optional<CancelToken> cancelToken) const
{
    // The company id is sent twice, in the address and as a query value.
    return perform(meOperations().leaveCompany, ProviderRequest{.url = Url::specificMyCompany(companyId),
                                                              .query = {{QStringLiteral("company_id"), companyId}},
                                                              .cancelToken = std::move(cancelToken)});
}
