/*
 * Sends the automation zone requests and evens out how they end. Each request method builds a
 * ProviderRequest, hands it to perform with a description from one shared table, and wraps the
 * pending task in classified, which turns a transport failure into a plain status. The two saves
 * also log their body before the request is made.
 */
#include "common/domain/scada/automation_zones_provider.h"

#include "common/data/url.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"
#include "platform/http/http_response.h"

namespace {

// A 403 is an answer like any other: the repository names the refusal, and the screen shows it.
template<OperationName Name>
ProviderOperation zoneOperation(const char *method)
{
    // The name is a template argument so that it becomes part of the logging function's type: a
    // plain function pointer can then be stored here, with nothing to capture.
    return ProviderOperation{
        .name = Name.text,
        .method = method,
        .rule = StatusRule::upTo504Except401,
        .statusCheck = StatusCheck::none,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::diagnostic,
        .logResponse = &ResponseLines<Name, lcScada>::statusAndData,
    };
}

struct AutomationZonesOperations {
    ProviderOperation updateIndicator = zoneOperation<"updateIndicator">("PUT");
    ProviderOperation updateAirCirculation = zoneOperation<"updateAirCirculation">("PUT");
    ProviderOperation retrieveAutomationZones = zoneOperation<"retrieveAutomationZones">("GET");
};

const AutomationZonesOperations &automationZonesOperations()
{
    // Built on the first call and kept until the program exits, so a reference to an entry stays
    // valid however long a request takes.
    static const AutomationZonesOperations table;
    return table;
}

// A request that failed in the HTTP client becomes {0}, with a line naming the failure.
QCoro::Task<ProviderReply> classified(QCoro::Task<ProviderReply> pending, QString name)
{
    // Both parameters are taken by value and so live in the coroutine's frame; references to the
    // caller's temporaries would dangle once this suspends.
    ProviderReply reply = co_await std::move(pending);
    // Tested before transportError, so a cancelled reply that also carries an error text keeps its
    // 499 and is not turned into a network failure.
    if (reply.statusCode == 499) {
        ResponseLog::line(lcScada(), name + QStringLiteral(" request cancelled"));
    } else if (reply.transportError) {
        ResponseLog::line(lcScada(), name + QStringLiteral(" request failed: ") + *reply.transportError);
        // Replaces the whole reply, dropping its old status, body and error text; the log line
        // above must therefore read the text first.
        reply = ProviderReply::status(AutomationZonesProvider::requestFailedStatus);
    }
    co_return reply;
}

} // namespace

AutomationZonesProvider::AutomationZonesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> AutomationZonesProvider::updateIndicator(const QString &zoneId, QJsonObject body,
                                                                    std::optional<CancelToken> cancelToken,
                                                                    const QString &indicatorCode) const
{
    ResponseLog::line(lcScada(), QStringLiteral("updateIndicator body ") + ResponseLog::body(body));
    return classified(perform(automationZonesOperations().updateIndicator,
                              ProviderRequest{.url = Url::updateIndicator(zoneId, indicatorCode),
                                              .body = QJsonValue(body),
                                              .cancelToken = std::move(cancelToken)}),
                      QStringLiteral("updateIndicator"));
}

QCoro::Task<ProviderReply> AutomationZonesProvider::updateAirCirculation(const QString &zoneId, QJsonObject body,
                                                                         std::optional<CancelToken> cancelToken) const
{
    ResponseLog::line(lcScada(), QStringLiteral("updateAirCirculation body ") + ResponseLog::body(body));
    return classified(perform(automationZonesOperations().updateAirCirculation,
                              ProviderRequest{.url = Url::updateAirCirculation(zoneId),
                                              .body = QJsonValue(body),
                                              .cancelToken = std::move(cancelToken)}),
                      QStringLiteral("updateAirCirculation"));
}

QCoro::Task<ProviderReply> AutomationZonesProvider::retrieveAutomationZones(const QString &growingAreaId) const
{
    // Takes no cancel token, unlike the saves, so a caller has no token with which to stop this
    // read.
    return classified(perform(automationZonesOperations().retrieveAutomationZones,
                              ProviderRequest{.url = Url::retrieveAutomationZones(growingAreaId)}),
                      QStringLiteral("retrieveAutomationZones"));
}
