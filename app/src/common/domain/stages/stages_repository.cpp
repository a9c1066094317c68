/*
 * Saves a stage and turns the outcome into the saved stage or a typed failure. The provider call
 * runs inside GuardedReply, which reduces it to three cases: cancelled, no reply, or a reply to be
 * mapped. The first two are answered at once; only a real reply is logged and passed to resultOf.
 */
#include "common/domain/stages/stages_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/guarded_reply.h"
#include "common/domain/reply_readers.h"

namespace {

// Serves both the missing reply and any status the mapping does not name, so callers cannot tell
// these two apart.
const StageFailure stagesServerError(StageFailureKind::serverError, StageFailure::updateFailed);

const ReplyMapping<StageFailure> &updateStageMapping()
{
    static const ReplyMapping<StageFailure> mapping{
        .successStatuses = {200},
        .invalidResponse = StageFailure(StageFailureKind::invalidResponse, StageFailure::invalidFormat),
        .otherwise = stagesServerError,
    };
    return mapping;
}

} // namespace

StagesRepository::StagesRepository(StagesProvider provider)
    : _provider(std::move(provider))
{
}

QCoro::Task<Result<StageModel, StageFailure>> StagesRepository::updateStage(QString stageId, StageModel stage,
                                                                            std::optional<CancelToken> cancelToken) const
{
    const QJsonObject patch = stage.toPatch();
    auto guarded = GuardedReply::of(_provider.updateStage(stageId, patch, std::move(cancelToken)));
    const GuardedReply outcome = co_await std::move(guarded);
    // Tested before the missing reply, so that a cancellation is not reported as a server error.
    if (outcome.cancelled)
        co_return Failure<StageFailure>{StageFailure(StageFailureKind::requestCancelled, StageFailure::requestCancelledText)};
    if (!outcome.reply)
        co_return Failure<StageFailure>{stagesServerError};

    // Refers into outcome, which lives in the coroutine frame until the method returns.
    const ProviderReply &reply = *outcome.reply;
    FarmLog::debug(lcStages, u"updateStage model.toPatch() "_qs + FarmLog::body(patch) + u' ');
    FarmLog::console(lcStages, u"updateStage status "_qs + QString::number(reply.statusCode) + u' ');
    FarmLog::console(lcStages, u"updateStage data "_qs + FarmLog::result(reply.result) + u' ');
    co_return resultOf<StageModel>(reply, updateStageMapping(), [](const QJsonValue &body) {
        return StageModel::fromJson(ReplyReaders::objectOf(body));
    });
}
