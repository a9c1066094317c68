/*
 * Turns provider replies about solutions into a recipe or a typed failure. Each method makes the
 * JSON or takes the id, logs it, awaits the provider, and hands the reply to resultOf with the
 * mapping of that operation. The mappings hold the differences between operations: the success
 * status, how a cancellation is recognised and which message a failure gets. They are shared and
 * constant, so the repository's only own state is its provider.
 */
#include "common/domain/solutions/solutions_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/farm_resources_log.h"
#include "common/domain/reply_readers.h"

namespace {

// Set during start-up and copied into the table below on that table's first use, so the first
// repository call has to come after this file's statics are initialised.
const SolutionFailure solutionsCancelled = SolutionFailure::serverError(SolutionFailure::cancelled);

// The repository side of each operation, as data.
struct SolutionsMappings {
    // No cancel test is set because creation accepts no token. A 201 is the success status, so a
    // 200 here falls to createFailed.
    ReplyMapping<SolutionFailure> createSolution{
        .successStatuses = {201},
        .invalidResponse = SolutionFailure::invalidResponse(),
        .otherwise = SolutionFailure::serverError(SolutionFailure::createFailed),
    };
    // Looks for the cancelled mark that the provider's convertMarkCancel leaves on the reply. An
    // unmarked 404, for example, ends as serverError with updateFailed.
    ReplyMapping<SolutionFailure> updateSolution{
        .cancelTest = CancelTest::cancelledMark,
        .cancelled = solutionsCancelled,
        .successStatuses = {200},
        .invalidResponse = SolutionFailure::invalidResponse(),
        .otherwise = SolutionFailure::serverError(SolutionFailure::updateFailed),
    };
    // Recognises a cancellation by status 499 instead of the mark. A 204 has no body, so no result
    // is required and no invalidResponse is given.
    ReplyMapping<SolutionFailure> deleteSolution{
        .cancelTest = CancelTest::status499,
        .cancelled = solutionsCancelled,
        .successStatuses = {204},
        .resultRequired = false,
        .otherwise = SolutionFailure::serverError(u"Ошибка при удалении раствора"),
    };
};

const SolutionsMappings &solutionsMappings()
{
    static const SolutionsMappings table;
    return table;
}

// Used by create and update as the reader of a success body; deletion has nothing to read.
SolutionModel readSolution(const QJsonValue &body)
{
    return SolutionModel::fromJson(ReplyReaders::objectOf(body));
}

void solutionsLogLine(const QString &line)
{
    FarmLog::debug(lcSolutions, line);
}

} // namespace

SolutionsRepository::SolutionsRepository(SolutionsProvider provider)
    : _provider(std::move(provider))
{
}

auto SolutionsRepository::createSolution(CreateSolutionModel model) const -> Outcome<SolutionModel>
{
    // Converted once, so the logged body and the one sent are the same object.
    const QJsonObject body = model.toJson();
    solutionsLogLine(u"solution create model.toJson() "_qs + FarmLog::body(body));
    auto pending = _provider.createSolution(body);
    const ProviderReply reply = co_await std::move(pending);
    solutionsLogLine(u"solution create status "_qs + QString::number(reply.statusCode));
    solutionsLogLine(u"solution create data "_qs + FarmLog::result(reply.result));
    co_return resultOf<SolutionModel>(reply, solutionsMappings().createSolution, readSolution);
}

auto SolutionsRepository::updateSolution(QString solutionId, CreateSolutionModel model,
                                         std::optional<CancelToken> cancelToken) const -> Outcome<SolutionModel>
{
    const QJsonObject body = model.toJson();
    solutionsLogLine(u"solution updateSolution model.toJson() "_qs + FarmLog::body(body));
    auto pending = _provider.updateSolution(solutionId, body, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // A cancelled reply has no server answer worth logging, but it still goes to resultOf below,
    // which makes the failure from it.
    if (!reply.cancelled) {
        solutionsLogLine(u"solution update status "_qs + QString::number(reply.statusCode));
        solutionsLogLine(u"solution update data "_qs + FarmLog::result(reply.result));
    }
    co_return resultOf<SolutionModel>(reply, solutionsMappings().updateSolution, readSolution);
}

auto SolutionsRepository::deleteSolution(QString solutionId, std::optional<CancelToken> cancelToken) const
    -> Outcome<void>
{
    solutionsLogLine(u"deleteSolution solutionId "_qs + solutionId);
    auto pending = _provider.deleteSolution(solutionId, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf(reply, solutionsMappings().deleteSolution);
}
