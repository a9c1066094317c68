/*
 * Sends the four one-time code requests as POSTs with a JSON body. Each method picks its entry
 * from one table of operations, adds the address and body, and leaves sending, checking and
 * logging to perform. The entries differ in which statuses count as replies, in what is answered
 * before those checks and in how failures are converted. What a status means to the user is
 * decided later, in CodesRepository.
 */
#include "common/domain/auth/codes_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_answers.h"
#include "common/domain/support/response_log.h"
#include "platform/http/http_response.h"

namespace {

struct CodesOperations {
    // The one entry here that sets retryAllButCancel. The 403 is answered first because the status
    // check accepts just 200 and 201 and would otherwise treat it as a failure to repeat.
    ProviderOperation registration{
        .name = "registration",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200Or201,
        .body = BodyCheck::statusOnly,
        .conversion = ReplyConversion::retryAllButCancel,
        .logResponse = [](const HttpResponse &r) { ResponseLog::status(lcAuth(), "registration response.statusCode ", r); },
        .answerFirst = &NoAccessAnswers::answer403,
    };
    // The wider status check lets refusals such as 403 come back as plain replies, which the
    // repository needs in order to map them to ForbiddenAccess.
    ProviderOperation changeEmail{
        .name = "changeEmail",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::upTo500,
        .body = BodyCheck::statusOnly,
        .logResponse = [](const HttpResponse &r) { ResponseLog::data(lcAuth(), "changeEmail ", r); },
    };
    // No answerFirst here: the repository gives a 403 no meaning of its own for this request, so
    // it needs no telling apart.
    ProviderOperation changePassword{
        .name = "changePassword",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200Or201,
        .body = BodyCheck::statusOnly,
        .logResponse =
            [](const HttpResponse &r) {
                ResponseLog::data(lcAuth(), "changePassword response.data ", r);
                ResponseLog::status(lcAuth(), "changePassword response.statusCode ", r);
            },
    };
    // convertPlainCancel is what gives a cancelled request its {499} reply, the status that the
    // repository's cancel test looks for.
    ProviderOperation companyDeletion{
        .name = "companyDeletion",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200Or201,
        .body = BodyCheck::statusOnly,
        .conversion = ReplyConversion::convertPlainCancel,
        // An unknown company is told apart from a server failure.
        .answerFirst = [](const HttpResponse &r) -> std::optional<ProviderReply> {
            // Has to come before the status check, which accepts just 200 and 201; the repository
            // then maps this 404 to InvalidResponse.
            if (r.statusCode == 404)
                return ProviderReply::status(404);
            // No early answer: the response goes on to the usual checks.
            return std::nullopt;
        },
    };
};

const CodesOperations &codesOperations()
{
    // Built once, on first use, and never changed, so all providers share it and references to its
    // entries stay valid across suspended requests.
    static const CodesOperations table;
    return table;
}

} // namespace

CodesProvider::CodesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> CodesProvider::registration(QJsonObject body) const
{
    return perform(codesOperations().registration, ProviderRequest{.url = Url::otpLogin(), .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CodesProvider::changeEmail(QJsonObject body) const
{
    ResponseLog::line(lcAuth(), QStringLiteral("changeEmail mapper ") + ResponseLog::body(body));
    return perform(codesOperations().changeEmail, ProviderRequest{.url = Url::codesOtp(), .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CodesProvider::changePassword(QJsonObject body) const
{
    ResponseLog::line(lcAuth(), QStringLiteral("changePassword mapper ") + ResponseLog::body(body));
    return perform(codesOperations().changePassword, ProviderRequest{.url = Url::codesOtp(), .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> CodesProvider::companyDeletion(QJsonObject body, std::optional<CancelToken> cancelToken) const
{
    // With no token given the optional stays empty and the request can't be cancelled through it.
    return perform(codesOperations().companyDeletion, ProviderRequest{.url = Url::otpCompanyDeletion(),
                                                                 .body = QJsonValue(body),
                                                                 .cancelToken = std::move(cancelToken)});
}
