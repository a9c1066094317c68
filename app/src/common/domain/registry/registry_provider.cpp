/*
 * Holds a table of the registry operations and turns each method call into one request for
 * BackendProvider::perform. A method picks its row of the table, builds the address and the query,
 * and returns the pending task without waiting for it. Statuses such as 404 reach the repository
 * as replies, and the repository decides what they mean.
 */
#include "common/domain/registry/registry_provider.h"

#include "common/data/url.h"
#include "common/domain/farm_resources_log.h"
#include "platform/http/http_response.h"

namespace {

const QString registryIdKey = QStringLiteral("registry_id");

// Every registry operation: at most 500 and not 401 accepted, then below 500, the body
// as decoded.
ProviderOperation registryOperation(const char *name, const char *method,
                                              void (*logResponse)(const HttpResponse &) = nullptr)
{
    // logResponse stays null for the operations that pass no logger, such as addRows and
    // updateColumns.
    return ProviderOperation{
        .name = name,
        .method = method,
        .rule = StatusRule::upTo500Except401,
        .body = BodyCheck::unchanged,
        .logResponse = logResponse,
    };
}

// The operations of this provider, as data.
struct RegistryOperations {
    // logResponse is a plain function pointer, so these lambdas must not capture anything; a
    // capturing one would not convert.
    ProviderOperation retrieveRegistry = registryOperation(
        "retrieveRegistry", "GET", [](const HttpResponse &r) { FarmLog::response(lcRegistry, "retrieveRegistry", r); });
    ProviderOperation createRegistry = registryOperation("createRegistry", "POST", [](const HttpResponse &r) {
        FarmLog::debug(lcRegistry, u"createRegistry response.data "_qs + FarmLog::body(r.data));
    });
    ProviderOperation addRows = registryOperation("addRows", "POST");
    // Built by a lambda that is called on the spot, because one field differs from the common
    // shape: the repository expects a 204 here, which has no body to check.
    ProviderOperation deleteRows = [] {
        ProviderOperation operation = registryOperation(
            "deleteRows", "DELETE", [](const HttpResponse &r) { FarmLog::response(lcRegistry, "deleteRows", r); });
        operation.body = BodyCheck::statusOnly;
        return operation;
    }();
    ProviderOperation updateSectorType = registryOperation(
        "updateSectorType", "PUT", [](const HttpResponse &r) { FarmLog::response(lcRegistry, "updateSectorType", r); });
    ProviderOperation updateColumns = registryOperation("updateColumns", "PUT");
    // A refused row (400) comes back as it is, not repeated: the table tells a refusal, which
    // sending again cannot mend, from a failure worth another attempt.
    ProviderOperation updateRow = registryOperation("updateRow", "PUT", [](const HttpResponse &r) {
        FarmLog::response(lcRegistry, "updateRow", r);
        // The request body is a variant. get_if gives a null pointer when it holds something other
        // than JSON, and the line then logs a JSON null instead of dereferencing it.
        const auto *sent = std::get_if<QJsonValue>(&r.request.body);
        FarmLog::debug(lcRegistry, u"updateRow mapper "_qs + FarmLog::body(sent ? *sent : QJsonValue()));
    });
};

const RegistryOperations &registryOperations()
{
    // Shared by all providers and alive until the process ends, so a pending request may keep
    // referring to its operation.
    static const RegistryOperations table;
    return table;
}

// Shared by the calls that change an existing registry: the id is always sent as the "registry_id"
// query item, in addition to being given to the address builder by the caller.
ProviderRequest ofRegistry(QString url, const QString &registryId, QJsonObject body)
{
    return ProviderRequest{.url = std::move(url), .query = {{registryIdKey, registryId}}, .body = body};
}

} // namespace

RegistryProvider::RegistryProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> RegistryProvider::retrieveRegistry(QString growingAreaId) const
{
    // The area id is used twice, for the address and for the query, so it must not be moved into
    // either.
    return perform(registryOperations().retrieveRegistry,
                   ProviderRequest{.url = Url::retrieveRegistry(growingAreaId),
                                   .query = {{QStringLiteral("growing_area_id"), growingAreaId}}});
}

QCoro::Task<ProviderReply> RegistryProvider::createRegistry(QJsonObject body) const
{
    // Creating has no registry id yet, so the request goes without a query and does not use
    // ofRegistry.
    return perform(registryOperations().createRegistry, ProviderRequest{.url = Url::registry(), .body = body});
}

QCoro::Task<ProviderReply> RegistryProvider::addRows(QJsonObject body, QString registryId) const
{
    // Only the body is moved; registryId is still needed for both the address and the query, whose
    // evaluation order is not fixed.
    return perform(registryOperations().addRows, ofRegistry(Url::registryAddRow(registryId), registryId, std::move(body)));
}

QCoro::Task<ProviderReply> RegistryProvider::deleteRows(QJsonObject body, QString registryId) const
{
    return perform(registryOperations().deleteRows,
                   ofRegistry(Url::registryDeleteRows(registryId), registryId, std::move(body)));
}

QCoro::Task<ProviderReply> RegistryProvider::updateSectorType(QJsonObject body, QString registryId) const
{
    return perform(registryOperations().updateSectorType,
                   ofRegistry(Url::registryUpdateSectorType(registryId), registryId, std::move(body)));
}

QCoro::Task<ProviderReply> RegistryProvider::updateColumns(QJsonObject body, QString registryId) const
{
    return perform(registryOperations().updateColumns,
                   ofRegistry(Url::registryAddColumn(registryId), registryId, std::move(body)));
}

QCoro::Task<ProviderReply> RegistryProvider::updateRow(QString registryId, int index, QJsonObject body) const
{
    // Kept in a variable so that the query can be extended before the request is moved into
    // perform.
    ProviderRequest request = ofRegistry(Url::registryUpdateRow(registryId, index), registryId, std::move(body));
    // For index 7 the query holds "registry_id" and then index=7.
    request.query.append({QStringLiteral("index"), QString::number(index)});
    return perform(registryOperations().updateRow, std::move(request));
}
