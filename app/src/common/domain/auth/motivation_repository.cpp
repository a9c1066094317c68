/*
 * Sends the questionnaire through the provider and maps the status of the reply to success or a
 * MotivationFailure with a text.
 */
#include "common/domain/auth/motivation_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

namespace {

const ReplyMapping<MotivationFailure> &mapping()
{
    // 201 succeeds even without a result. 400 and 401 have kinds of their own, while 403 shares
    // serverError with everything unlisted: a 403 gives forbiddenText, a 500 or a 200 gives
    // postFailed.
    static const ReplyMapping<MotivationFailure> table{
        .successStatuses = {201},
        .resultRequired = false,
        .statusFailures = {{400, MotivationFailure(MotivationFailureKind::invalidResponse, MotivationFailure::invalidFormat)},
                           {401, MotivationFailure(MotivationFailureKind::unauthorizedError, MotivationFailure::unauthorizedText)},
                           {403, MotivationFailure(MotivationFailureKind::serverError, MotivationFailure::forbiddenText)}},
        .otherwise = MotivationFailure(MotivationFailureKind::serverError, MotivationFailure::postFailed),
    };
    return table;
}

} // namespace

MotivationRepository::MotivationRepository(MotivationProvider provider)
    : _provider(std::move(provider))
{
}

// The body is taken by value, so the coroutine owns it while the request is under way.
QCoro::Task<Result<void, MotivationFailure>> MotivationRepository::postGoals(QJsonObject body) const
{
    ResponseLog::line(lcAuth(), QStringLiteral("postGoals json = ") + ResponseLog::body(body));
    const ProviderReply reply = co_await _provider.postGoals(body);
    ResponseLog::line(lcAuth(), QStringLiteral("postGoals status = ") + QString::number(reply.statusCode));
    // A reply may have no result, so it is tested before being dereferenced and logged as "null"
    // when absent.
    ResponseLog::line(lcAuth(), QStringLiteral("postGoals data = ")
                                    + (reply.result ? ResponseLog::body(*reply.result) : QStringLiteral("null")));
    co_return resultOf(reply, mapping());
}
