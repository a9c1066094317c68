#include "common/domain/scada/sensors_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"
#include "common/models/sensor_model.h"

#include <QJsonArray>

namespace {

template<OperationName Name>
ProviderOperation execute(const char *method)
{
    return ProviderOperation{
        .name = Name.text,
        .method = method,
        .rule = StatusRule::upTo502Except401,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::diagnostic,
        .logResponse = &ResponseLines<Name, lcScada>::statusAndData,
    };
}

struct Operations {
    ProviderOperation retrieveSensorsSection =
        execute<"retrieveSensorsSection">("GET");
    ProviderOperation retrieveSensorsGrowingArea =
        execute<"retrieveSensorsGrowingArea">("GET");
    ProviderOperation createSensorsBatch =
        execute<"createSensorsBatch">("POST");
    ProviderOperation deleteSensor = execute<"deleteSensor">("DELETE");
};

const Operations &operations()
{
    static const Operations table;
    return table;
}

const QString indicatorKey = QStringLiteral("indicator");

} // namespace

RetryOptions SensorsProvider::defaultRetryOptions()
{
    RetryOptions options;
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
    return perform(operations().retrieveSensorsSection,
                   ProviderRequest{.url = Url::retrieveSensorsSection(sectionId),
                                   .query = {{QStringLiteral("section_id"), sectionId}, {indicatorKey, indicator}}});
}

QCoro::Task<ProviderReply> SensorsProvider::retrieveSensorsGrowingArea(const QString &growingAreaId,
                                                                       const QString &indicator) const
{
    return perform(operations().retrieveSensorsGrowingArea,
                   ProviderRequest{.url = Url::retrieveSensorsGrowingArea(growingAreaId),
                                   .query = {{QStringLiteral("growing_area_id"), growingAreaId}, {indicatorKey, indicator}}});
}

QCoro::Task<ProviderReply> SensorsProvider::createSensorsBatch(const QList<CreateSensorBatchItem> &items,
                                                               const QString &sectionId) const
{
    QJsonArray body;
    for (const CreateSensorBatchItem &item : items)
        body.append(item.toJson());
    return perform(operations().createSensorsBatch,
                   ProviderRequest{.url = Url::createSensorsBatch(sectionId),
                                   .query = {{QStringLiteral("section_id"), sectionId}},
                                   .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> SensorsProvider::deleteSensor(const QString &sensorId) const
{
    return perform(operations().deleteSensor, ProviderRequest{.url = Url::deleteSensor(sensorId)});
}
