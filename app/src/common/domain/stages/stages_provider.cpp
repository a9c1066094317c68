/*
 * Sends the stage save as one PUT through the inherited perform(), after logging the patch and the
 * stage id. With passCancel a cancellation leaves as an exception instead of a reply, so whoever
 * awaits the task must be ready to catch it.
 */
#include "common/domain/stages/stages_provider.h"

#include "common/data/url.h"
#include "common/domain/farm_resources_log.h"

namespace {

const ProviderOperation &updateStageOperation()
{
    // The log hook captures nothing, so this one record can serve every provider object and call.
    static const ProviderOperation operation{
        .name = "updateStage",
        .method = "PUT",
        .rule = StatusRule::upTo500Except401,
        .conversion = ReplyConversion::passCancel,
        .logResponse = [](const HttpResponse &r) { FarmLog::response(lcStages, "updateStage", r); },
    };
    return operation;
}

} // namespace

StagesProvider::StagesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> StagesProvider::updateStage(QString id, QJsonObject patch,
                                                       std::optional<CancelToken> cancelToken) const
{
    // This method is no coroutine itself, so both lines are logged during the call, before the
    // returned task is awaited.
    FarmLog::debug(lcStages, u"updateStage mapper "_qs + FarmLog::body(patch));
    FarmLog::debug(lcStages, u"updateStage stageId "_qs + id);
    return perform(updateStageOperation(), ProviderRequest{.url = Url::stages(id),
                                                           .query = {{QStringLiteral("stage_id"), id}},
                                                           .body = patch,
                                                           .cancelToken = std::move(cancelToken)});
}
