/*
 * Turns sensor replies into typed results. The three calls that return lists share
 * _parseListResponse, which differs between them only in the record reader and the expected
 * status, while deletion uses a status mapping because it has no record to read. Each method
 * awaits the provider once and keeps no state between calls.
 */
#include "common/domain/scada/sensors_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/list_reply.h"

namespace {

SensorBackendFailure sensorsFailure(SensorBackendFailureKind kind)
{
    return SensorBackendFailure(kind);
}

} // namespace

// The element type follows from what the reader returns: BackendSensorSummary::fromJson gives a
// list of BackendSensorSummary. As the template body stands in this source file, another source
// file can't instantiate it from the header alone.
template<typename Reader>
auto SensorsRepository::_parseListResponse(const std::optional<QJsonValue> &body, Reader reader, int status,
                                           int expectedStatusCode)
    -> Result<QList<decltype(reader(QJsonObject()))>, SensorBackendFailure>
{
    // The kinds are given by position: invalid response, not found, forbidden, server error. This
    // is not the enum's order, and since all four have the same type, a swapped pair would still
    // compile and report the wrong failure.
    const ListReplyKinds<SensorBackendFailure> kinds{sensorsFailure(SensorBackendFailureKind::invalidResponse), sensorsFailure(SensorBackendFailureKind::notFound),
                                                     sensorsFailure(SensorBackendFailureKind::forbidden), sensorsFailure(SensorBackendFailureKind::serverError)};
    return parseListReply(status, body, expectedStatusCode, reader, kinds);
}

SensorsRepository::SensorsRepository(SensorsProvider provider)
    : _provider(std::move(provider))
{
}

QJsonObject SensorsRepository::_asMap(const QJsonValue &value)
{
    return JsonMap::asMap(value);
}

auto SensorsRepository::retrieveSensorsSection(QString indicator, QString sectionId) const
    -> Outcome<QList<BackendSensor>>
{
    // Both strings are by-value parameters, so they outlive the suspension although the provider
    // takes them by reference.
    const ProviderReply reply = co_await _provider.retrieveSensorsSection(indicator, sectionId);
    co_return _parseListResponse(reply.result, &BackendSensor::fromJson, reply.statusCode);
}

auto SensorsRepository::retrieveSensorsGrowingArea(QString growingAreaId, QString indicator) const
    -> Outcome<QList<BackendSensorSummary>>
{
    const ProviderReply reply = co_await _provider.retrieveSensorsGrowingArea(growingAreaId, indicator);
    co_return _parseListResponse(reply.result, &BackendSensorSummary::fromJson, reply.statusCode);
}

auto SensorsRepository::createSensorsBatch(QList<CreateSensorBatchItem> items, QString sectionId) const
    -> Outcome<QList<BackendSensor>>
{
    const ProviderReply reply = co_await _provider.createSensorsBatch(items, sectionId);
    // The 201 replaces the default of 200, so a creation answered with 200 does not count as a
    // success.
    co_return _parseListResponse(reply.result, &BackendSensor::fromJson, reply.statusCode, 201);
}

auto SensorsRepository::deleteSensor(QString sensorId) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.deleteSensor(sensorId);
    // A 204 has no body, hence no result is required. Statuses 403 and 404 get their own kinds and
    // other refusals, such as 500, become serverError; invalidResponse is not used because nothing
    // is read from the body.
    const ReplyMapping<SensorBackendFailure> mapping{
        .successStatuses = {200, 204},
        .resultRequired = false,
        .statusFailures = {{403, sensorsFailure(SensorBackendFailureKind::forbidden)}, {404, sensorsFailure(SensorBackendFailureKind::notFound)}},
        .otherwise = sensorsFailure(SensorBackendFailureKind::serverError),
    };
    co_return resultOf(reply, mapping);
}
