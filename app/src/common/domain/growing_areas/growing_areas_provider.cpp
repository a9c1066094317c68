#include "common/domain/growing_areas/growing_areas_provider.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/url.h"
#include "platform/http/http_response.h"

namespace {

const QString growingAreaIdKey = QStringLiteral("growing_area_id");

void logLine(const QString &text, const QString &value)
{
    qCDebug(lcGrowingArea).noquote() << text + value;
}

QString status(const HttpResponse &response)
{
    return QString::number(response.statusCode);
}

QString body(const HttpResponse &response)
{
    return LogRedactor::body(response.data);
}

// The operations of this provider, as data.
struct Operations {
    ProviderOperation createGrowingArea{
        .name = "createGrowingArea",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .logResponse = [](const HttpResponse &r) { logLine("createGrowingArea response.data ", body(r)); },
    };
    ProviderOperation updateGrowingArea{
        .name = "updateGrowingArea",
        .method = "PUT",
        .rule = StatusRule::upTo500Except400And401,
        .logResponse =
            [](const HttpResponse &r) {
                if (r.statusCode < 500) {
                    logLine("updateGrowingArea response.statusCode ", status(r));
                    logLine("updateGrowingArea  response.data ", body(r));
                }
            },
    };
    ProviderOperation getGrowingArea{
        .name = "getGrowingArea",
        .rule = StatusRule::upTo500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
        .logResponse =
            [](const HttpResponse &r) {
                logLine("getGrowingAreaFull status ", status(r));
                logLine("getGrowingAreaFull data ", body(r));
            },
    };
    ProviderOperation getSections{
        .name = "getSections",
        .rule = StatusRule::below500Except401,
        .logResponse =
            [](const HttpResponse &r) {
                logLine("getSections esponse.statusCode ", status(r));
                logLine("getSections response.data ", body(r));
            },
    };
    ProviderOperation getGrowingAreaMeteoIndicators{
        .name = "getGrowingAreaMeteoIndicators",
        .rule = StatusRule::below500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
    };
    ProviderOperation getGrowingAreas{
        .name = "getGrowingAreas",
        .rule = StatusRule::upTo504Except401,
        .conversion = ReplyConversion::convertMarkCancel,
        .withRealUri = true,
        .logResponse = [](const HttpResponse &r) { logLine("getGrowingAreas response.data ", body(r) + u' '); },
    };
    ProviderOperation deleteGrowingArea{
        .name = "deleteGrowingArea",
        .method = "DELETE",
        .rule = StatusRule::below500Except401,
        .body = BodyCheck::statusOnly,
    };
    ProviderOperation updateGrowingAreaMeteoIndicators{
        .name = "updateGrowingAreaMeteoIndicators",
        .method = "PUT",
        .rule = StatusRule::upTo504Except401,
        .body = BodyCheck::objectOrEmpty,
        .conversion = ReplyConversion::convertMarkCancel,
        .logResponse =
            [](const HttpResponse &r) { logLine("updateGrowingAreaMeteoIndicators response.data ", body(r)); },
    };
    ProviderOperation requestConsultation{
        .name = "requestConsultation",
        .method = "POST",
        .rule = StatusRule::below500Except401,
        .body = BodyCheck::statusOnly,
        .logResponse =
            [](const HttpResponse &r) {
                logLine("requestConsultation response.statusCode ", status(r));
                logLine("requestConsultation response.data ", body(r));
            },
    };
};

const Operations &operations()
{
    static const Operations table;
    return table;
}

ProviderRequest byId(QString url, const QString &key, const QString &id)
{
    return ProviderRequest{.url = std::move(url), .query = {{key, id}}};
}

} // namespace

GrowingAreasProvider::GrowingAreasProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> GrowingAreasProvider::createGrowingArea(QJsonObject body) const
{
    return perform(operations().createGrowingArea, ProviderRequest{.url = Url::growingAreas(), .body = body});
}

QCoro::Task<ProviderReply> GrowingAreasProvider::updateGrowingArea(const QString &id, QJsonObject body) const
{
    ProviderRequest request = byId(Url::growingAreasById(id), growingAreaIdKey, id);
    request.body = body;
    return perform(operations().updateGrowingArea, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingArea(const QString &id) const
{
    return perform(operations().getGrowingArea, byId(Url::growingAreasById(id), growingAreaIdKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getSections(const QString &id) const
{
    return perform(operations().getSections, byId(Url::growingAreasSectionsById(id), growingAreaIdKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingAreaMeteoIndicators(const QString &id) const
{
    return perform(operations().getGrowingAreaMeteoIndicators,
                   byId(Url::growingAreasMeteoIndicators(id), growingAreaIdKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingAreas(const QString &companyId,
                                                                 std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = byId(Url::growingAreasByCompanyId(companyId), QStringLiteral("company_id"), companyId);
    request.cancelToken = std::move(cancelToken);
    return perform(operations().getGrowingAreas, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::deleteGrowingArea(const QString &id) const
{
    return perform(operations().deleteGrowingArea, byId(Url::growingAreasById(id), growingAreaIdKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::updateGrowingAreaMeteoIndicators(
    const QString &id, QJsonObject body, std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = byId(Url::growingAreasMeteoIndicators(id), growingAreaIdKey, id);
    request.body = body;
    request.cancelToken = std::move(cancelToken);
    return perform(operations().updateGrowingAreaMeteoIndicators, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::requestConsultation(const QString &id) const
{
    return perform(operations().requestConsultation, byId(Url::requestConsultation(id), growingAreaIdKey, id));
}
