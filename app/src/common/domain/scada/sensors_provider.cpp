/*
 * Sends the sensor requests of the SCADA service. A table built once holds the fixed side of each
 * operation (name, method, status rule, logging), and each method adds the varying side (URL,
 * query, body) and passes both to the base class's perform. Reply handling is therefore the same
 * for all four operations, and a change to scadaOperation affects every one of them.
 */
#include "common/domain/scada/sensors_provider.h"

#include "common/data/url.h"
#include "common/domain/scada/scada_operation.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"
#include "common/models/sensor_model.h"

#include <QJsonArray>

namespace {

// The template argument supplies both the operation's name and the label of its log lines. No
// entry passes answerFirst, so no reply is answered ahead of the common handling.
struct SensorsOperations {
    ProviderOperation retrieveSensorsSection =
        scadaOperation<"retrieveSensorsSection">("GET");
    ProviderOperation retrieveSensorsGrowingArea =
        scadaOperation<"retrieveSensorsGrowingArea">("GET");
    ProviderOperation createSensorsBatch =
        scadaOperation<"createSensorsBatch">("POST");
    ProviderOperation deleteSensor = scadaOperation<"deleteSensor">("DELETE");
};

const SensorsOperations &sensorsOperations()
{
    // Built on the first call and kept until the program ends, so a reference to an entry stays
    // valid while a request is still pending.
    static const SensorsOperations table;
    return table;
}

const QString indicatorKey = QStringLiteral("indicator");

} // namespace

RetryOptions SensorsProvider::defaultRetryOptions()
{
    RetryOptions options;
    // Sets the factor only; the number of attempts keeps the default of RetryOptions.
    options.delayFactor = std::chrono::milliseconds(2000);
    return options;
}

SensorsProvider::SensorsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> SensorsProvider::retrieveSensorsSection(const QString &indicator,
                                                                   const QString &sectionId) const
{
    // The section id is used twice, for the URL and as the section_id query item, so both must
    // come from the same argument.
    return perform(sensorsOperations().retrieveSensorsSection,
                   ProviderRequest{.url = Url::retrieveSensorsSection(sectionId),
                                   .query = {{QStringLiteral("section_id"), sectionId}, {indicatorKey, indicator}}});
}

QCoro::Task<ProviderReply> SensorsProvider::retrieveSensorsGrowingArea(const QString &growingAreaId,
                                                                       const QString &indicator) const
{
    return perform(sensorsOperations().retrieveSensorsGrowingArea,
                   ProviderRequest{.url = Url::retrieveSensorsGrowingArea(growingAreaId),
                                   .query = {{QStringLiteral("growing_area_id"), growingAreaId}, {indicatorKey, indicator}}});
}

QCoro::Task<ProviderReply> SensorsProvider::createSensorsBatch(const QList<CreateSensorBatchItem> &items,
                                                               const QString &sectionId) const
{
    // The items keep their order in the array. An empty list is not stopped here: it is sent as an
    // empty JSON array.
    QJsonArray body;
    for (const CreateSensorBatchItem &item : items)
        body.append(item.toJson());
    // The array is wrapped explicitly as a QJsonValue, which makes the request body a bare array
    // and not an object around it.
    return perform(sensorsOperations().createSensorsBatch,
                   ProviderRequest{.url = Url::createSensorsBatch(sectionId),
                                   .query = {{QStringLiteral("section_id"), sectionId}},
                                   .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> SensorsProvider::deleteSensor(const QString &sensorId) const
{
    return perform(sensorsOperations().deleteSensor, ProviderRequest{.url = Url::deleteSensor(sensorId)});
}
