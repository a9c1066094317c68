/*
 * Sends growing-area requests through the provider and turns each reply into a typed record or a
 * GrowingAreaFailure. An operation starts its provider call, awaits the reply and hands it to
 * resultOf together with its own entry of one shared mapping table; where the answer carries data,
 * a reader function goes along to build the record. Create, update and sections also log the reply
 * before it is mapped. The table is built on first use and only read afterwards, so operations can
 * overlap without disturbing each other.
 */
#include "common/domain/growing_areas/growing_areas_repository.h"

#include "common/data/api_client.h"
#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/reply_mapping.h"
#include "common/domain/reply_readers.h"
#include "common/models/record_readers.h"

namespace {

// Fixes the kind to serverError so that the table entries differ only in their text.
GrowingAreaFailure growingAreasServerError(QStringView message)
{
    return GrowingAreaFailure(GrowingAreaFailureKind::serverError, message);
}

// The table copies this constant when it is built, so no operation may run before the constants of
// this file are initialised.
const GrowingAreaFailure growingAreasInvalidFormat(GrowingAreaFailureKind::invalidResponse, GrowingAreaFailure::invalidFormat);

// The repository side of each operation, as data.
struct GrowingAreasMappings {
    // Creation succeeds with 201 alone; a 200 falls to the createFailed text, while updates expect
    // exactly 200.
    ReplyMapping<GrowingAreaFailure> createGrowingArea{
        .successStatuses = {201},
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(GrowingAreaFailure::createFailed),
    };
    ReplyMapping<GrowingAreaFailure> updateGrowingArea{
        .successStatuses = {200},
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(GrowingAreaFailure::updateFailed),
    };
    // The status499 test sets a cancelled call apart from a failed one, so that it gets the
    // requestCancelled kind instead of the getFailed text.
    ReplyMapping<GrowingAreaFailure> getGrowingArea{
        .cancelTest = CancelTest::status499,
        .cancelled = GrowingAreaFailure(GrowingAreaFailureKind::requestCancelled, GrowingAreaFailure::requestCancel),
        .successStatuses = {200},
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(GrowingAreaFailure::getFailed),
    };
    ReplyMapping<GrowingAreaFailure> getSections{
        .successStatuses = {200},
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(GrowingAreaFailure::getSectionsFailed),
    };
    // Cancellation is reported here as networkError with requestCancelledCode, not as the
    // requestCancelled kind that getGrowingArea uses. Code that checks only the kind cannot tell
    // it from another networkError.
    ReplyMapping<GrowingAreaFailure> getGrowingAreaMeteoIndicators{
        .cancelTest = CancelTest::status499,
        .cancelled = GrowingAreaFailure(GrowingAreaFailureKind::networkError, GrowingAreaFailure::requestCancelledCode),
        .successStatuses = {200},
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(GrowingAreaFailure::getMeteoIndicatorsFailed),
    };
    // Statuses with a failure of their own are listed, and the rest fall to otherwise. A 403 gives
    // unauthorizedError, a 500 gives serverError, and a 404, which is not listed, gives
    // invalidResponse with the general text.
    ReplyMapping<GrowingAreaFailure> getGrowingAreasByCompany{
        .cancelTest = CancelTest::status499,
        .cancelled = GrowingAreaFailure(GrowingAreaFailureKind::requestCancelled, GrowingAreaFailure::requestCancel),
        .successStatuses = {200},
        .invalidResponse = growingAreasInvalidFormat,
        .statusFailures = {{403, GrowingAreaFailure(GrowingAreaFailureKind::unauthorizedError, u"Доступ к зонам выращивания запрещен")},
                           {500, growingAreasServerError(u"Ошибка при получении зон по компании")}},
        .otherwise = GrowingAreaFailure(GrowingAreaFailureKind::invalidResponse, u"Не удалось получить зоны по компании"),
    };
    // A 204 has no body, so the result is not required and there is no invalidResponse entry to
    // fill.
    ReplyMapping<GrowingAreaFailure> deleteGrowingArea{
        .successStatuses = {204},
        .resultRequired = false,
        .otherwise = growingAreasServerError(u"Ошибка при удалении зоны выращивания"),
    };
    // The result is optional so that a 200 without a body still counts as success and reaches the
    // reader, which then answers with the indicators that were sent.
    ReplyMapping<GrowingAreaFailure> updateGrowingAreaMeteoIndicators{
        .cancelTest = CancelTest::status499,
        .cancelled = GrowingAreaFailure(GrowingAreaFailureKind::networkError, GrowingAreaFailure::requestCancelledCode),
        .successStatuses = {200},
        .resultRequired = false,
        .invalidResponse = growingAreasInvalidFormat,
        .otherwise = growingAreasServerError(u"Ошибка при обновлении метео-индикаторов зоны выращивания"),
    };
    // A 403 has its own text here; a status other than 204 and 403 ends as serverError.
    ReplyMapping<GrowingAreaFailure> requestConsultation{
        .successStatuses = {204},
        .resultRequired = false,
        .statusFailures = {{403, GrowingAreaFailure(GrowingAreaFailureKind::unauthorizedError, u"Доступ к запросу консультации запрещен")}},
        .otherwise = growingAreasServerError(u"Ошибка при отправке запроса консультации"),
    };
};

const GrowingAreasMappings &growingAreasMappings()
{
    // A local static is initialised once, even when several threads arrive together, and lives
    // until the program ends, so the returned reference may be held across a suspension.
    static const GrowingAreasMappings table;
    return table;
}

// The arguments are built before qCDebug checks the category, so a costly text needs a check at
// the caller, as in growingAreasLogReply. Without noquote the text would be printed in quotes with
// its special characters escaped.
void growingAreasRepositoryLogLine(const QString &text, const QString &value)
{
    qCDebug(lcGrowingArea).noquote() << text + value;
}

// The "status" and "data" lines of an operation's reply.
void growingAreasLogReply(const char *operation, const ProviderReply &reply)
{
    // The body's text form costs about as much as reading the body: only for a line written.
    if (!lcGrowingArea().isDebugEnabled())
        return;
    const QString name = QString::fromLatin1(operation);
    // A reply may hold its body as a tape or as a decoded result. The tape wins when present, and
    // a reply with neither is logged as a JSON null.
    const QJsonValue body = reply.tape ? reply.tape->root().toJsonValue() : reply.result.value_or(QJsonValue());
    growingAreasRepositoryLogLine(name + u" status "_qs, QString::number(reply.statusCode));
    growingAreasRepositoryLogLine(name + u" data "_qs, LogRedactor::body(body));
}

// The common reader of create, update and get, which all answer with a single growing area.
GrowingAreaModel readGrowingArea(const QJsonValue &body)
{
    return GrowingAreaModel::fromJson(ReplyReaders::objectOf(body));
}

} // namespace

GrowingAreasRepository::GrowingAreasRepository()
    : GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient()))
{
}

// The provider is taken by value and moved in, so the repository owns the one it calls.
GrowingAreasRepository::GrowingAreasRepository(GrowingAreasProvider provider)
    : _provider(std::move(provider))
{
}

auto GrowingAreasRepository::createGrowingArea(CreateGrowingAreaModel model) const -> Outcome<GrowingAreaModel>
{
    // One JSON object serves both the log line and the request: the log gets the form LogRedactor
    // returns, the request gets the full body.
    const QJsonObject body = model.toJson();
    growingAreasRepositoryLogLine(u"createGrowingArea model "_qs, LogRedactor::body(body));
    auto pending = _provider.createGrowingArea(body);
    const ProviderReply reply = co_await std::move(pending);
    growingAreasLogReply("createGrowingArea", reply);
    // The reply has to be logged before this point, since co_return ends the coroutine.
    co_return resultOf<GrowingAreaModel>(reply, growingAreasMappings().createGrowingArea, readGrowingArea);
}

// The id and the model are taken by value so that they live in the coroutine frame. The provider
// takes the id by reference, and a reference to a caller's temporary would dangle once the
// coroutine suspends.
auto GrowingAreasRepository::updateGrowingArea(QString id, CreateGrowingAreaModel model) const
    -> Outcome<GrowingAreaModel>
{
    const QJsonObject body = model.toJson();
    growingAreasRepositoryLogLine(u"updateGrowingArea model "_qs, LogRedactor::body(body));
    auto pending = _provider.updateGrowingArea(id, body);
    const ProviderReply reply = co_await std::move(pending);
    growingAreasLogReply("updateGrowingArea", reply);
    co_return resultOf<GrowingAreaModel>(reply, growingAreasMappings().updateGrowingArea, readGrowingArea);
}

// Unlike create and update, this operation writes no log lines for its reply.
auto GrowingAreasRepository::getGrowingArea(QString id) const -> Outcome<GrowingAreaModel>
{
    auto pending = _provider.getGrowingArea(id);
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf<GrowingAreaModel>(reply, growingAreasMappings().getGrowingArea, readGrowingArea);
}

auto GrowingAreasRepository::getSections(QString id) const -> Outcome<QList<SectionModel>>
{
    auto pending = _provider.getSections(id);
    const ProviderReply reply = co_await std::move(pending);
    growingAreasLogReply("getSections", reply);
    // The sections come as the tape read them from the reply's bytes (decoded when the tape
    // refused them), so the read takes them from the reply.
    auto read = [&reply](const QJsonValue &) {
        // The item is generic because its type depends on whether the sections come from the tape
        // or from decoded JSON. The outer lambda holds the reply by reference, which is sound
        // because resultOf uses it while this frame is alive.
        return ReplyReaders::listUnder(reply, u"sections"_qs, [](const auto &item) { return RecordReaders::section(item); });
    };
    // This only records why the read failed; what the caller receives is still decided by the
    // mapping.
    auto onReadFailure = [](const QString &error) { qCInfo(lcGrowingArea).noquote() << u"getSections "_qs + error; };
    auto result = resultOf<QList<SectionModel>>(reply, growingAreasMappings().getSections, read, onReadFailure);
    // Only a success leaves this line, so its absence after the status line points to a failure.
    if (result.isSuccess())
        qCInfo(lcGrowingArea).noquote() << "getSections";
    co_return result;
}

auto GrowingAreasRepository::getGrowingAreaMeteoIndicators(QString id) const -> Outcome<GrowingAreaMeteoIndicators>
{
    auto pending = _provider.getGrowingAreaMeteoIndicators(id);
    const ProviderReply reply = co_await std::move(pending);
    co_return resultOf<GrowingAreaMeteoIndicators>(reply, growingAreasMappings().getGrowingAreaMeteoIndicators,
                                                   [](const QJsonValue &body) {
                                                       return GrowingAreaMeteoIndicators::fromJson(
                                                           ReplyReaders::objectOf(body));
                                                   });
}

auto GrowingAreasRepository::getGrowingAreasByCompany(QString companyId, std::optional<CancelToken> cancelToken) const
    -> Outcome<QList<SimpleGrowingAreaModel>>
{
    // The token is moved because nothing here needs it after the call; cancellation comes back
    // through the reply and the mapping.
    auto pending = _provider.getGrowingAreas(companyId, std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // This list is read from the decoded body rather than from the reply, so each item is a plain
    // QJsonObject. A body with two objects under "growing_areas" gives two models.
    auto read = [](const QJsonValue &body) {
        return ReplyReaders::listUnder(body, u"growing_areas"_qs,
                                       [](const QJsonObject &item) { return SimpleGrowingAreaModel::fromJson(item); });
    };
    co_return resultOf<QList<SimpleGrowingAreaModel>>(reply, growingAreasMappings().getGrowingAreasByCompany, read);
}

auto GrowingAreasRepository::deleteGrowingArea(QString id) const -> Outcome<void>
{
    auto pending = _provider.deleteGrowingArea(id);
    const ProviderReply reply = co_await std::move(pending);
    // Without a reader the status alone decides: 204 is success, and even a 200 becomes the
    // deletion failure.
    co_return resultOf(reply, growingAreasMappings().deleteGrowingArea);
}

auto GrowingAreasRepository::updateGrowingAreaMeteoIndicators(QString id, GrowingAreaMeteoIndicators indicators,
                                                              std::optional<CancelToken> cancelToken) const
    -> Outcome<GrowingAreaMeteoIndicators>
{
    // The JSON must be taken before the reader below moves the indicators away; swapping the two
    // steps would send a moved-from model.
    auto pending = _provider.updateGrowingAreaMeteoIndicators(id, indicators.toJson(), std::move(cancelToken));
    const ProviderReply reply = co_await std::move(pending);
    // An empty answer confirms the indicators that were sent.
    auto read = [sent = std::move(indicators)](const QJsonValue &body) {
        // A missing body and {} both return the sent values. An object with at least one key is
        // parsed, and so is a body that is not an object, such as [].
        if (JsonRead::isAbsent(body) || (body.isObject() && body.toObject().isEmpty()))
            return sent;
        return GrowingAreaMeteoIndicators::fromJson(ReplyReaders::objectOf(body));
    };
    co_return resultOf<GrowingAreaMeteoIndicators>(reply, growingAreasMappings().updateGrowingAreaMeteoIndicators, read);
}

auto GrowingAreasRepository::requestConsultation(QString id) const -> Outcome<void>
{
    auto pending = _provider.requestConsultation(id);
    const ProviderReply reply = co_await std::move(pending);
    // As with deletion, no body is read; a 403 comes back as unauthorizedError, so callers can
    // tell a refusal from a server fault.
    co_return resultOf(reply, growingAreasMappings().requestConsultation);
}
