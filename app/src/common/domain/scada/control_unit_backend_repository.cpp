/*
 * Awaits the provider and translates each raw reply into a Success or a ControlUnitFailure, with
 * the status code as the main switch. The list operations share _parseListResponse, binding and
 * unbinding need no body and share controlUnitBackendStatusOnly, and the two operations that
 * return a single unit do their own branching. Exceptions from reading JSON are caught on the way
 * and become invalidResponse, so callers see them as results. Nothing is retried here; a reply
 * that arrives is final.
 */
#include "common/domain/scada/control_unit_backend_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/list_reply.h"

namespace {

// The text is left empty for all kinds but serverError, whose callers in this file pass one of the
// fixed ControlUnitFailure texts.
ControlUnitFailure controlUnitBackendFailure(ControlUnitFailureKind kind, QStringView text = {})
{
    return ControlUnitFailure(kind, text);
}

// T appears only in the return type, so it cannot be deduced and each caller has to name it.
template<typename T>
Result<T, ControlUnitFailure> controlUnitBackendFailed(ControlUnitFailureKind kind, QStringView text = {})
{
    return Failure<ControlUnitFailure>{controlUnitBackendFailure(kind, text)};
}

// Builds the mapping for operations that yield no value. With {200, 201} and setFailed, a 201 is
// success, a 404 gives notFound, a 403 gives forbiddenAccess and a 500 falls to otherwise,
// serverError with setFailed.
ReplyMapping<ControlUnitFailure> controlUnitBackendStatusOnly(QList<int> successStatuses, QStringView serverErrorText)
{
    // resultRequired is off because success is decided by the status alone; a 204, for one, has no
    // body at all.
    return ReplyMapping<ControlUnitFailure>{
        .successStatuses = std::move(successStatuses),
        .resultRequired = false,
        .statusFailures = {{404, controlUnitBackendFailure(ControlUnitFailureKind::notFound)}, {403, controlUnitBackendFailure(ControlUnitFailureKind::forbiddenAccess)}},
        .otherwise = controlUnitBackendFailure(ControlUnitFailureKind::serverError, serverErrorText),
    };
}

// The invalidResponse returned after this call carries no detail, so this debug line is where the
// cause of a failed read is kept.
void controlUnitBackendLogReadFault(const char *operation, const std::exception &error)
{
    qCDebug(lcScada).noquote() << QString::fromUtf8(operation) + QStringLiteral(" read failed: ")
            + QString::fromUtf8(error.what());
}

} // namespace

// The element type is whatever reader returns for a QJsonObject, so &ControlUnit::fromJson gives a
// QList<ControlUnit>. The body stands in this .cpp, ahead of its uses; code in another translation
// unit cannot instantiate it from the header alone.
template<typename Reader>
auto ControlUnitBackendRepository::_parseListResponse(int status, const std::optional<QJsonValue> &result,
                                                      QStringView serverErrorText, Reader reader)
    -> Result<QList<decltype(reader(QJsonObject()))>, ControlUnitFailure>
{
    // The four failures are given by position and have the same type, so swapping two of them
    // would still compile but report the wrong kind.
    const ListReplyKinds<ControlUnitFailure> kinds{controlUnitBackendFailure(ControlUnitFailureKind::invalidResponse), controlUnitBackendFailure(ControlUnitFailureKind::notFound),
                                                   controlUnitBackendFailure(ControlUnitFailureKind::forbiddenAccess),
                                                   controlUnitBackendFailure(ControlUnitFailureKind::serverError, serverErrorText)};
    return parseListReply(status, result, 200, reader, kinds);
}

ControlUnitBackendRepository::ControlUnitBackendRepository(ControlUnitBackendProvider provider)
    : _provider(std::move(provider))
{
}

QJsonObject ControlUnitBackendRepository::_asMap(const QJsonValue &value)
{
    return JsonMap::asMap(value);
}

// The id is taken by value, here and in the other coroutines, so that it lives in the coroutine
// frame and outlasts the suspension while the provider works with a reference to it.
auto ControlUnitBackendRepository::getControlUnitByGrowingArea(QString growingAreaId) const
    -> Outcome<std::optional<ControlUnit>>
{
    using Value = std::optional<ControlUnit>;
    const ProviderReply reply = co_await _provider.getControlUnitByGrowingArea(growingAreaId);
    if (reply.statusCode == 200) {
        // At 200 a missing body or one that is no object is a broken answer. It must not pass for
        // "no unit", which is a success.
        if (!reply.result || !reply.result->isObject())
            co_return controlUnitBackendFailed<Value>(ControlUnitFailureKind::invalidResponse);
        const QJsonObject body = reply.result->toObject();
        // A missing key reads as undefined, so both {"control_unit": null} and {} end as a Success
        // without a value.
        const QJsonValue unit = body.value(QStringLiteral("control_unit"));
        // A growing area without a unit: the backend answers with a null unit.
        if (unit.isNull() || unit.isUndefined())
            co_return Success<Value>{std::nullopt};
        try {
            // The key was only probed to see whether a unit exists; fromJson receives the whole
            // body, not the value under control_unit.
            co_return Success<Value>{ControlUnit::fromJson(_asMap(*reply.result))};
        } catch (const std::exception &error) {
            controlUnitBackendLogReadFault("getControlUnitByGrowingArea", error);
            co_return controlUnitBackendFailed<Value>(ControlUnitFailureKind::invalidResponse);
        }
    }
    if (reply.statusCode == 404)
        co_return controlUnitBackendFailed<Value>(ControlUnitFailureKind::notFound);
    if (reply.statusCode == 403)
        co_return controlUnitBackendFailed<Value>(ControlUnitFailureKind::forbiddenAccess);
    // Whatever is left, such as a 500 or a failed request, becomes serverError with the fixed
    // text.
    co_return controlUnitBackendFailed<Value>(ControlUnitFailureKind::serverError, ControlUnitFailure::getFailed);
}

auto ControlUnitBackendRepository::setControlUnit(QString zoneId, QString growingAreaId, QString mac) const
    -> Outcome<void>
{
    // The three arguments are all QStrings, so a changed order would compile unnoticed; it has to
    // match the provider's zone, growing area, mac.
    const ProviderReply reply = co_await _provider.setControlUnit(zoneId, growingAreaId, mac);
    co_return resultOf(reply, controlUnitBackendStatusOnly({200, 201}, ControlUnitFailure::setFailed));
}

auto ControlUnitBackendRepository::retrieveAvailableChannels(QString growingAreaId) const
    -> Outcome<QList<AvailableControlUnitChannel>>
{
    const ProviderReply reply = co_await _provider.retrieveAvailableChannels(growingAreaId);
    // The list operations differ just in the provider call, the serverError text and the reader.
    // Passing fromJson by address lets Reader be deduced from it.
    co_return _parseListResponse(reply.statusCode, reply.result, ControlUnitFailure::channelsFailed,
                                 &AvailableControlUnitChannel::fromJson);
}

auto ControlUnitBackendRepository::createControlUnit(QString growingAreaId, QString registrationKey) const
    -> Outcome<ControlUnit>
{
    // The provider takes the request by reference, so it is kept as a local of the coroutine,
    // which lives across the co_await.
    const CreateControlUnitRequest request{.registrationKey = registrationKey, .growingAreaId = growingAreaId};
    const ProviderReply reply = co_await _provider.createControlUnit(request);
    // A 200 or 201 without a body skips this block, matches neither 409 nor 403 and ends as
    // serverError with createFailed. An unreadable body ends as invalidResponse instead.
    if ((reply.statusCode == 200 || reply.statusCode == 201) && reply.result) {
        try {
            co_return Success<ControlUnit>{ControlUnit::fromJson(_asMap(*reply.result))};
        } catch (const std::exception &error) {
            controlUnitBackendLogReadFault("createControlUnit", error);
            co_return controlUnitBackendFailed<ControlUnit>(ControlUnitFailureKind::invalidResponse);
        }
    }
    // The provider also passes on the body of the 409, but the status alone is enough for this
    // failure.
    if (reply.statusCode == 409)
        co_return controlUnitBackendFailed<ControlUnit>(ControlUnitFailureKind::controlUnitExists);
    if (reply.statusCode == 403)
        co_return controlUnitBackendFailed<ControlUnit>(ControlUnitFailureKind::forbiddenAccess);
    co_return controlUnitBackendFailed<ControlUnit>(ControlUnitFailureKind::serverError, ControlUnitFailure::createFailed);
}

auto ControlUnitBackendRepository::listControlUnits(QString companyId) const -> Outcome<QList<ControlUnit>>
{
    const ProviderReply reply = co_await _provider.listControlUnits(companyId);
    co_return _parseListResponse(reply.statusCode, reply.result, ControlUnitFailure::listFailed, &ControlUnit::fromJson);
}

auto ControlUnitBackendRepository::retrieveAvailableZones(QString mac) const -> Outcome<QList<AvailableControlUnitZone>>
{
    const ProviderReply reply = co_await _provider.retrieveAvailableZones(mac);
    co_return _parseListResponse(reply.statusCode, reply.result, ControlUnitFailure::zonesFailed,
                                 &AvailableControlUnitZone::fromJson);
}

auto ControlUnitBackendRepository::retrieveAvailableSensors(QString growingAreaId) const
    -> Outcome<QList<AvailableControlUnitSensor>>
{
    const ProviderReply reply = co_await _provider.retrieveAvailableSensors(growingAreaId);
    co_return _parseListResponse(reply.statusCode, reply.result, ControlUnitFailure::sensorsFailed,
                                 &AvailableControlUnitSensor::fromJson);
}

auto ControlUnitBackendRepository::unsetControlUnit(std::optional<CancelToken> cancelToken,
                                                    QString growingAreaId) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.unsetControlUnit(std::move(cancelToken), growingAreaId);
    // Only 204 counts as unbound; a 200 would end as serverError with unsetFailed.
    ReplyMapping<ControlUnitFailure> mapping = controlUnitBackendStatusOnly({204}, ControlUnitFailure::unsetFailed);
    // This is the one operation here that takes a cancel token, so the shared mapping is extended
    // on the spot. A 499 then gives serverError with requestCancelled, which lets a caller tell a
    // cancelled request from a failed one by its text.
    mapping.cancelTest = CancelTest::status499;
    mapping.cancelled = controlUnitBackendFailure(ControlUnitFailureKind::serverError, ControlUnitFailure::requestCancelled);
    co_return resultOf(reply, mapping);
}
