/*
 * Sends the four technological map requests: copy, read, patch and selection. A table built once
 * describes each operation's method, cancellation handling and logging; each provider method
 * assembles a ProviderRequest and hands it to perform of the base class with its table entry.
 * These methods are plain functions rather than coroutines, so the request is complete before the
 * caller gets the task to await.
 */
#include "common/domain/techmaps/techmaps_provider.h"

#include "common/data/url.h"
#include "common/domain/farm_resources_log.h"
#include "platform/http/http_response.h"

namespace {

const QString techmapIdKey = QStringLiteral("techmap_id");

// The operations of this provider, as data.
struct TechmapsOperations {
    ProviderOperation copyTechmap{
        .name = "copyTechmap",
        .method = "POST",
        .conversion = ReplyConversion::passCancel,
        .logResponse = [](const HttpResponse &r) { FarmLog::response(lcTechmaps, "copyTechmap", r); },
    };
    // No method is named here or in fetchTechmaps, so both use the default of ProviderOperation.
    ProviderOperation getTechmapDetails{
        .name = "getTechmapDetails",
        .conversion = ReplyConversion::passCancel,
        .logResponse =
            [](const HttpResponse &r) {
                FarmLog::console(lcTechmaps, u"getTechmapDetails response.data "_qs + FarmLog::body(r.data));
                FarmLog::console(lcTechmaps, u"getTechmapDetails response.statusCode "_qs + QString::number(r.statusCode));
            },
    };
    ProviderOperation patchTechmap{
        .name = "patchTechmap",
        .method = "PUT",
        .conversion = ReplyConversion::passCancel,
        .logResponse =
            [](const HttpResponse &r) {
                // The request body is a variant, and get_if gives null when it holds something
                // other than a QJsonValue; a null JSON value is logged then, so that no null
                // pointer is dereferenced.
                const auto *sent = std::get_if<QJsonValue>(&r.request.body);
                FarmLog::debug(lcTechmaps, u"patchTechmap mapper "_qs + FarmLog::body(sent ? *sent : QJsonValue()));
                FarmLog::response(lcTechmaps, "patchTechmap", r);
            },
    };
    ProviderOperation fetchTechmaps{
        .name = "fetchTechmaps",
        .conversion = ReplyConversion::passCancel,
        .logResponse = [](const HttpResponse &r) { FarmLog::debug(lcTechmaps, u"fetchTechmaps data "_qs + FarmLog::body(r.data)); },
    };
};

const TechmapsOperations &techmapsOperations()
{
    // Built on the first call and kept until the program ends, so a reference to an entry outlives
    // the provider method that passed it on.
    static const TechmapsOperations table;
    return table;
}

ProviderRequest techmapRequest(QString url, const QString &id)
{
    // The id goes out as techmap_id in the query although the callers also build the address from
    // it; for id "7" the query is techmap_id=7.
    return ProviderRequest{.url = std::move(url), .query = {{techmapIdKey, id}}};
}

} // namespace

TechmapsProvider::TechmapsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> TechmapsProvider::copyTechmap(QString id, QString companyId,
                                                         std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = techmapRequest(Url::techmapByIdCopy(id), id);
    request.body = QJsonObject{{QStringLiteral("company_id"), companyId}};
    request.cancelToken = std::move(cancelToken);
    return perform(techmapsOperations().copyTechmap, std::move(request));
}

QCoro::Task<ProviderReply> TechmapsProvider::getTechmapDetails(QString id) const
{
    return perform(techmapsOperations().getTechmapDetails, techmapRequest(Url::techmapById(id), id));
}

QCoro::Task<ProviderReply> TechmapsProvider::patchTechmap(QString id, QJsonObject body,
                                                          std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = techmapRequest(Url::techmapById(id), id);
    request.body = body;
    request.cancelToken = std::move(cancelToken);
    return perform(techmapsOperations().patchTechmap, std::move(request));
}

QCoro::Task<ProviderReply> TechmapsProvider::fetchTechmaps(QList<std::pair<QString, QString>> query) const
{
    // The query pairs go out as given, without techmap_id.
    return perform(techmapsOperations().fetchTechmaps,
                   ProviderRequest{.url = Url::techmapsSelection(), .query = std::move(query)});
}
