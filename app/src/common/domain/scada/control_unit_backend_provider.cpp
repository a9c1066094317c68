/*
 * Sends the control unit requests by pairing a constant operation record with a request built for
 * the call, and handing both to the inherited perform. The record holds what is the same for every
 * call (name, status rules, log line, early answers), the request what changes (URL, query, body,
 * cancel token). Neither part reads a unit or a list out of the reply; the raw ProviderReply goes
 * to ControlUnitBackendRepository, whose status branches depend on the answers chosen here. The
 * records sit in one shared table that is built on first use and never changed afterwards.
 */
#include "common/domain/scada/control_unit_backend_provider.h"

#include "common/data/url.h"
#include "common/domain/scada/scada_operation.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_answers.h"
#include "common/domain/support/response_log.h"
#include "common/models/control_unit_model.h"
#include "platform/http/http_response.h"

namespace {

// Shared by the requests that repeat the growing area id in the query although their URL is
// already built from it.
const QString unitGrowingAreaQueryKey = QStringLiteral("growing_area_id");

// The shared wrapper of most operations, as data: a 403 opens the no-access pop-up.
template<OperationName Name>
ProviderOperation controlUnitBackendExecute(const char *method)
{
    // Name is a template argument, so each operation gets its own instantiation of scadaOperation,
    // while the HTTP method stays an ordinary argument.
    return scadaOperation<Name>(method, &NoAccessAnswers::popupOn403);
}

// One record per operation. The first two are written out because they retry and have statuses of
// their own to answer; the remaining six differ only in name and HTTP method and come from
// controlUnitBackendExecute.
struct ControlUnitBackendOperations {
    // No method is set here, so the default of ProviderOperation applies. Only 200 passes the
    // status check, which is why the statuses that are real answers, 404 and 403, have to be
    // picked out in answerFirst.
    ProviderOperation getControlUnitByGrowingArea{
        .name = "getControlUnitByGrowingArea",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::retryAllButCancel,
        .retryLine = "Retrying getControlUnitByGrowingArea due to: ",
        .logResponse =
            &ResponseLines<"getControlUnitByGrowingArea", lcScada>::statusAndData,
        .answerFirst = [](const HttpResponse &r) -> std::optional<ProviderReply> {
            // A 404 is an answer about the growing area and not a fault to retry. It is passed on
            // as a bare status, without the body, and the repository turns it into notFound.
            if (r.statusCode == 404)
                return ProviderReply::status(404);
            return NoAccessAnswers::answer403(r);
        },
    };
    // Both 200 and 201 count as created, and the repository accepts the same pair; change the two
    // places together.
    ProviderOperation createControlUnit{
        .name = "createControlUnit",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .statusCheck = StatusCheck::exactly200Or201,
        .body = BodyCheck::unchanged,
        .conversion = ReplyConversion::retryAllButCancel,
        .retryLine = "Retrying createControlUnit due to: ",
        .logResponse = &ResponseLines<"createControlUnit", lcScada>::statusAndData,
        .answerFirst = [](const HttpResponse &r) -> std::optional<ProviderReply> {
            // A 409 means the unit is already registered, so repeating the request could not help.
            // The repository maps this status to controlUnitExists.
            if (r.statusCode == 409) {
                ProviderReply reply = ProviderReply::status(409);
                // Unlike the 404 above, the conflict keeps the response data, so a caller of the
                // provider can still read what the backend said.
                reply.result = r.data;
                return reply;
            }
            return NoAccessAnswers::answer403(r);
        },
    };
    // POST here, DELETE in unsetControlUnit and the read in getControlUnitByGrowingArea all go to
    // the URL from Url::retrieveControlUnit; the method alone tells binding, unbinding and reading
    // apart.
    ProviderOperation setControlUnit = controlUnitBackendExecute<"setControlUnit">("POST");
    ProviderOperation retrieveAvailableChannels =
        controlUnitBackendExecute<"retrieveAvailableChannels">("GET");
    ProviderOperation listControlUnits = controlUnitBackendExecute<"listControlUnits">("GET");
    ProviderOperation retrieveAvailableZones =
        controlUnitBackendExecute<"retrieveAvailableZones">("GET");
    ProviderOperation retrieveAvailableSensors =
        controlUnitBackendExecute<"retrieveAvailableSensors">("GET");
    ProviderOperation unsetControlUnit = controlUnitBackendExecute<"unsetControlUnit">("DELETE");
};

const ControlUnitBackendOperations &controlUnitBackendOperations()
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together. It then stays in place, so a reference to one of its records remains valid while a
    // request is suspended.
    static const ControlUnitBackendOperations table;
    return table;
}

} // namespace

ControlUnitBackendProvider::ControlUnitBackendProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

// Like its siblings, this is no coroutine: it builds the request from its reference parameters at
// once and returns the task that perform gives it.
QCoro::Task<ProviderReply> ControlUnitBackendProvider::getControlUnitByGrowingArea(const QString &growingAreaId) const
{
    return perform(controlUnitBackendOperations().getControlUnitByGrowingArea,
                   ProviderRequest{.url = Url::retrieveControlUnit(growingAreaId)});
}

QCoro::Task<ProviderReply> ControlUnitBackendProvider::setControlUnit(const QString &zoneId,
                                                                      const QString &growingAreaId,
                                                                      const QString &mac) const
{
    // The body carries the unit's mac and the zone, while the growing area travels in the URL and
    // the query. The field is called externalZoneId, but it is filled from the plain zoneId
    // parameter.
    const SetControlUnitRequest body{.mac = mac, .externalZoneId = zoneId};
    return perform(controlUnitBackendOperations().setControlUnit,
                   ProviderRequest{.url = Url::retrieveControlUnit(growingAreaId),
                                   .query = {{unitGrowingAreaQueryKey, growingAreaId}},
                                   .body = QJsonValue(body.toJson())});
}

QCoro::Task<ProviderReply> ControlUnitBackendProvider::retrieveAvailableChannels(const QString &growingAreaId) const
{
    return perform(controlUnitBackendOperations().retrieveAvailableChannels,
                   ProviderRequest{.url = Url::retrieveAvailableChannels(growingAreaId),
                                   .query = {{unitGrowingAreaQueryKey, growingAreaId}}});
}

QCoro::Task<ProviderReply> ControlUnitBackendProvider::createControlUnit(const CreateControlUnitRequest &request) const
{
    // The registration key is named in logSecrets because it belongs to a request whose traffic is
    // logged; the repository's promise that the key is never logged rests on this entry.
    return perform(controlUnitBackendOperations().createControlUnit,
                   ProviderRequest{.url = Url::controlUnits(),
                                   .body = QJsonValue(request.toJson()),
                                   .logSecrets = {request.registrationKey}});
}

QCoro::Task<ProviderReply> ControlUnitBackendProvider::listControlUnits(const QString &companyId) const
{
    return perform(controlUnitBackendOperations().listControlUnits,
                   ProviderRequest{.url = Url::listControlUnits(companyId),
                                   .query = {{QStringLiteral("company_id"), companyId}}});
}

// The lookup goes by the unit's mac and not by a growing area, hence the different query key.
QCoro::Task<ProviderReply> ControlUnitBackendProvider::retrieveAvailableZones(const QString &mac) const
{
    return perform(controlUnitBackendOperations().retrieveAvailableZones,
                   ProviderRequest{.url = Url::retrieveAvailableZones(mac),
                                   .query = {{QStringLiteral("mac_address"), mac}}});
}

QCoro::Task<ProviderReply> ControlUnitBackendProvider::retrieveAvailableSensors(const QString &growingAreaId) const
{
    return perform(controlUnitBackendOperations().retrieveAvailableSensors,
                   ProviderRequest{.url = Url::retrieveAvailableSensors(growingAreaId),
                                   .query = {{unitGrowingAreaQueryKey, growingAreaId}}});
}

// The one operation of this class that can be cancelled by its caller. An empty optional sends the
// request without a token.
QCoro::Task<ProviderReply> ControlUnitBackendProvider::unsetControlUnit(std::optional<CancelToken> cancelToken,
                                                                        const QString &growingAreaId) const
{
    return perform(controlUnitBackendOperations().unsetControlUnit,
                   ProviderRequest{.url = Url::retrieveControlUnit(growingAreaId),
                                   .query = {{unitGrowingAreaQueryKey, growingAreaId}},
                                   .cancelToken = std::move(cancelToken)});
}
