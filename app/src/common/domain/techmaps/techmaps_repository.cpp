/*
 * Turns provider replies about technological maps into Success or Failure values. Copy, read and
 * patch share one path: mapMapping names the accepted status and the failure text, and mapResult
 * awaits the call and reads the map. The two stage queries run on top of getTechmapDetails and
 * pick one list out of its result. The selection of maps has its own path in fetchTechmaps, which
 * tells a reply without a list from a list that cannot be read.
 */
#include "common/domain/techmaps/techmaps_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/guarded_reply.h"
#include "common/domain/read_guard.h"
#include "common/domain/reply_readers.h"
#include "common/models/json_read.h"

#include <QJsonArray>

namespace {

TechmapFailure techmapsServerError(QStringView message)
{
    return TechmapFailure(TechmapFailureKind::serverError, message);
}

const TechmapFailure techmapsCancelled(TechmapFailureKind::requestCancelled, TechmapFailure::requestCancelledText);
const TechmapFailure techmapsInvalidFormat(TechmapFailureKind::invalidResponse, u"Неверный формат ответа от сервера");
constexpr QStringView patchFailed = u"Ошибка при обновлении техкарты";
constexpr QStringView listFailed = u"Ошибка при получении техкарт";

// A map operation: the one success status, and the server error that every other reply,
// every raised failure but the cancellation and every unreadable map give.
ReplyMapping<TechmapFailure> mapMapping(int successStatus, QStringView failedText)
{
    // Both failure slots get the same value, so a caller cannot tell a bad status from an
    // unreadable map by kind or text. For a copy the success status is 201, so a reply of 200
    // gives the copyFailed server error.
    return ReplyMapping<TechmapFailure>{
        .successStatuses = {successStatus},
        .invalidResponse = techmapsServerError(failedText),
        .otherwise = techmapsServerError(failedText),
    };
}

// The awaited call of a map operation, converted.
QCoro::Task<Result<TechmapModel, TechmapFailure>> mapResult(QCoro::Task<ProviderReply> pending, ReplyMapping<TechmapFailure> mapping)
{
    auto guarded = GuardedReply::of(std::move(pending));
    const GuardedReply outcome = co_await std::move(guarded);
    // Tested before the missing reply, so that a cancellation keeps its own kind and isn't
    // reported as a server error.
    if (outcome.cancelled)
        co_return Failure<TechmapFailure>{techmapsCancelled};
    // No reply means that the call raised something else. The dereference relies on otherwise
    // being set, as mapMapping does.
    if (!outcome.reply)
        co_return Failure<TechmapFailure>{*mapping.otherwise};
    co_return resultOf<TechmapModel>(*outcome.reply, mapping, [](const QJsonValue &body) {
        return TechmapModel::fromJson(ReplyReaders::objectOf(body));
    });
}

// The recipes or the task templates of one stage of the map read.
template<typename Entry>
QCoro::Task<Result<QList<Entry>, TechmapFailure>> stageEntries(QCoro::Task<Result<TechmapModel, TechmapFailure>> reading,
                                                               QString stageId, QList<Entry> StageModel::*entries)
{
    const Result<TechmapModel, TechmapFailure> map = co_await std::move(reading);
    // A failed read is passed on unchanged, so a stage query fails with the kind and text of
    // getTechmapDetails.
    if (map.isFailure())
        co_return Failure<TechmapFailure>{map.failure()};
    // An absent stage list counts as empty. The first stage with the id wins, and the member
    // pointer picks the list: with &StageModel::solutions the recipes are returned.
    for (const StageModel &stage : map.value().stages.value_or(QList<StageModel>()))
        if (stage.id == stageId)
            co_return Success<QList<Entry>>{stage.*entries};
    co_return Success<QList<Entry>>{QList<Entry>()};
}

// The list under "techmaps"; a missing or null list is no answer at all (nullopt).
std::optional<QList<SimpleTechmapModel>> readSelection(const QJsonValue &body)
{
    const QJsonValue list = ReplyReaders::objectOf(body).value(QStringLiteral("techmaps"));
    // Kept apart from an empty list: {"techmaps": null} gives nullopt, while {"techmaps": []}
    // gives a list with no maps, which fetchTechmaps answers as Success.
    if (JsonRead::isAbsent(list))
        return std::nullopt;
    if (!list.isArray())
        JsonRead::fail(QStringLiteral("techmaps"), QStringLiteral("a list"));
    QList<SimpleTechmapModel> maps;
    for (const QJsonValue &element : list.toArray())
        maps.append(SimpleTechmapModel::fromJson(JsonRead::objectElement(element, QStringLiteral("techmaps"))));
    return maps;
}

} // namespace

TechmapsRepository::TechmapsRepository(TechmapsProvider provider)
    : _provider(std::move(provider))
{
}

auto TechmapsRepository::copyTechmap(QString techmapId, QString companyId, std::optional<CancelToken> cancelToken) const
    -> Outcome<TechmapModel>
{
    return mapResult(_provider.copyTechmap(techmapId, companyId, std::move(cancelToken)),
                     mapMapping(201, TechmapFailure::copyFailed));
}

auto TechmapsRepository::getTechmapDetails(QString techmapId) const -> Outcome<TechmapModel>
{
    return mapResult(_provider.getTechmapDetails(techmapId), mapMapping(200, TechmapFailure::getFailed));
}

auto TechmapsRepository::getStageSolutions(QString techmapId, QString stageId) const -> Outcome<QList<SolutionModel>>
{
    return stageEntries(getTechmapDetails(std::move(techmapId)), std::move(stageId), &StageModel::solutions);
}

auto TechmapsRepository::getStageTaskTemplates(QString techmapId, QString stageId) const -> Outcome<QList<TaskTemplateModel>>
{
    return stageEntries(getTechmapDetails(std::move(techmapId)), std::move(stageId), &StageModel::taskTemplates);
}

auto TechmapsRepository::patchTechmapDetails(QString techmapId, std::optional<CancelToken> cancelToken,
                                             TechmapPatchModel patch) const -> Outcome<TechmapModel>
{
    return mapResult(_provider.patchTechmap(techmapId, patch.toJson(), std::move(cancelToken)),
                     mapMapping(200, patchFailed));
}

auto TechmapsRepository::fetchTechmaps(std::optional<QString> companyId, std::optional<QString> cropId,
                                       std::optional<QString> varietyId) const -> Outcome<QList<SimpleTechmapModel>>
{
    // The ids are set by field name: they share one type and come in a different order from the
    // parameters, so positional values could be swapped unnoticed.
    const TechmapQueryModel query{.cropId = cropId, .varietyId = varietyId, .companyId = companyId};
    auto guarded = GuardedReply::of(_provider.fetchTechmaps(query.toQuery()));
    const GuardedReply outcome = co_await std::move(guarded);
    if (outcome.cancelled)
        co_return Failure<TechmapFailure>{techmapsCancelled};
    if (!outcome.reply)
        co_return Failure<TechmapFailure>{techmapsServerError(listFailed)};

    // Anything but 200 with a body, and a body without its list, is an invalid answer;
    // a list that cannot be read is the server error.
    const ReplyMapping<TechmapFailure> mapping{.successStatuses = {200}, .invalidResponse = techmapsInvalidFormat, .otherwise = techmapsInvalidFormat};
    // The status is settled before the list is read: a 404 gives techmapsInvalidFormat here,
    // whereas getTechmapDetails answers the same status with a server error.
    if (std::optional<TechmapFailure> failed = failureOf(*outcome.reply, mapping))
        co_return Failure<TechmapFailure>{std::move(*failed)};
    auto read = readGuarded<std::optional<QList<SimpleTechmapModel>>, TechmapFailure>(
        *outcome.reply, readSelection, [](const QString &) { return techmapsServerError(listFailed); });
    if (read.isFailure())
        co_return Failure<TechmapFailure>{read.failure()};
    // The result wraps an optional: a failed read has already returned above, and an empty
    // optional means the list was missing or null.
    if (!read.value())
        co_return Failure<TechmapFailure>{techmapsInvalidFormat};
    co_return Success<QList<SimpleTechmapModel>>{*read.value()};
}
