/*
 * Posts the registration questionnaire and hands back the reply for MotivationRepository to
 * interpret, logging the body before sending and the response after it.
 */
#include "common/domain/auth/motivation_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_answers.h"
#include "common/domain/support/response_log.h"

namespace {

// No status check or conversion is set, so the defaults of ProviderOperation apply. A 403 is
// answered first, which is where the pop-up comes from.
const ProviderOperation postGoalsOperation{
    .name = "postGoals",
    .method = "POST",
    .rule = StatusRule::upTo500Except401,
    .body = BodyCheck::unchanged,
    .retryLine = "Retrying postGoals due to: ",
    .logResponse =
        [](const HttpResponse &r) {
            ResponseLog::status(lcAuth(), "postGoals response.statusCode ", r);
            ResponseLog::data(lcAuth(), "postGoals response.data ", r);
        },
    .answerFirst = &NoAccessAnswers::answer403,
};

} // namespace

// Static because the constructor's default argument calls it, before any object exists.
RetryOptions MotivationProvider::defaultRetryOptions()
{
    RetryOptions options;
    // Just the base wait is changed; the other options keep their defaults.
    options.delayFactor = std::chrono::milliseconds(3000);
    return options;
}

MotivationProvider::MotivationProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> MotivationProvider::postGoals(QJsonObject body) const
{
    ResponseLog::line(lcAuth(), QStringLiteral("postGoals data ") + ResponseLog::body(body));
    return perform(postGoalsOperation, ProviderRequest{.url = Url::usersMotivation(), .body = QJsonValue(body)});
}
