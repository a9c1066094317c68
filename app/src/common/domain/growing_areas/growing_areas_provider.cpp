/*
 * Sends the backend requests for growing areas, with the handling of each reply described as data.
 * A public method builds a ProviderRequest with the address, query, body and cancel token, picks
 * its row from the operations table, and hands both to perform() of the base class. The row says
 * which statuses are accepted, how the body is checked, how failures are converted and what is
 * logged. A change to what is sent therefore belongs in the method, and a change to how the answer
 * is judged belongs in the table.
 */
#include "common/domain/growing_areas/growing_areas_provider.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/url.h"
#include "platform/http/http_response.h"

namespace {

const QString growingAreaQueryKey = QStringLiteral("growing_area_id");

// Text and value are joined with nothing between them, so each label brings its own trailing
// space.
void growingAreasProviderLogLine(const QString &text, const QString &value)
{
    qCDebug(lcGrowingArea).noquote() << text + value;
}

QString growingAreasStatus(const HttpResponse &response)
{
    return QString::number(response.statusCode);
}

// Reads the body through decodedData(), which also works for getSections, whose reply is otherwise
// used as bytes.
QString body(const HttpResponse &response)
{
    return LogRedactor::body(response.decodedData());
}

// The operations of this provider, as data.
struct GrowingAreasOperations {
    // Fields left out of a row keep the defaults of ProviderOperation. Designated initialisers
    // must follow the order in which that struct declares its fields, so a field added to a row
    // has to go in its proper place or the row does not compile.
    ProviderOperation createGrowingArea{
        .name = "createGrowingArea",
        .method = "POST",
        .rule = StatusRule::upTo500Except401,
        .logResponse = [](const HttpResponse &r) { growingAreasProviderLogLine("createGrowingArea response.data ", body(r)); },
    };
    // The one row whose rule sets 400 apart as well as 401.
    ProviderOperation updateGrowingArea{
        .name = "updateGrowingArea",
        .method = "PUT",
        .rule = StatusRule::upTo500Except400And401,
        .logResponse =
            [](const HttpResponse &r) {
                // The rule reaches up to 500, but a 500 is left out of the log: a 404 writes both
                // lines, a 500 writes none.
                if (r.statusCode < 500) {
                    growingAreasProviderLogLine("updateGrowingArea response.statusCode ", growingAreasStatus(r));
                    growingAreasProviderLogLine("updateGrowingArea  response.data ", body(r));
                }
            },
    };
    // Names no method and so uses the default one. Its lines are labelled getGrowingAreaFull, so
    // search the log for that and not for the operation's name.
    ProviderOperation getGrowingArea{
        .name = "getGrowingArea",
        .rule = StatusRule::upTo500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
        .logResponse =
            [](const HttpResponse &r) {
                growingAreasProviderLogLine("getGrowingAreaFull status ", growingAreasStatus(r));
                growingAreasProviderLogLine("getGrowingAreaFull data ", body(r));
            },
    };
    // The inner page's largest reply: read straight from its bytes.
    ProviderOperation getSections{
        .name = "getSections",
        .rule = StatusRule::below500Except401,
        .bodyFromBytes = true,
        .logResponse =
            [](const HttpResponse &r) {
                // The body is decoded for the line only, so only when the line is written.
                if (!lcGrowingArea().isDebugEnabled())
                    return;
                growingAreasProviderLogLine("getSections esponse.statusCode ", growingAreasStatus(r));
                growingAreasProviderLogLine("getSections response.data ", body(r));
            },
    };
    // Has no logResponse, so this row adds no lines of its own about the reply.
    ProviderOperation getGrowingAreaMeteoIndicators{
        .name = "getGrowingAreaMeteoIndicators",
        .rule = StatusRule::below500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
    };
    // The one row that sets withRealUri. It accepts statuses up to 504, as
    // updateGrowingAreaMeteoIndicators does, and these two are also the operations whose methods
    // take a cancel token.
    ProviderOperation getGrowingAreas{
        .name = "getGrowingAreas",
        .rule = StatusRule::upTo504Except401,
        .conversion = ReplyConversion::convertMarkCancel,
        .withRealUri = true,
        .logResponse = [](const HttpResponse &r) { growingAreasProviderLogLine("getGrowingAreas response.data ", body(r) + u' '); },
    };
    // A delete is judged by its status alone, so a reply without a body is still a success.
    ProviderOperation deleteGrowingArea{
        .name = "deleteGrowingArea",
        .method = "DELETE",
        .rule = StatusRule::below500Except401,
        .body = BodyCheck::statusOnly,
    };
    // The body may be a JSON object or empty; an update that is confirmed without content is
    // therefore not an invalid response.
    ProviderOperation updateGrowingAreaMeteoIndicators{
        .name = "updateGrowingAreaMeteoIndicators",
        .method = "PUT",
        .rule = StatusRule::upTo504Except401,
        .body = BodyCheck::objectOrEmpty,
        .conversion = ReplyConversion::convertMarkCancel,
        .logResponse =
            [](const HttpResponse &r) { growingAreasProviderLogLine("updateGrowingAreaMeteoIndicators response.data ", body(r)); },
    };
    ProviderOperation requestConsultation{
        .name = "requestConsultation",
        .method = "POST",
        .rule = StatusRule::below500Except401,
        .body = BodyCheck::statusOnly,
        .logResponse =
            [](const HttpResponse &r) {
                growingAreasProviderLogLine("requestConsultation response.statusCode ", growingAreasStatus(r));
                growingAreasProviderLogLine("requestConsultation response.data ", body(r));
            },
    };
};

const GrowingAreasOperations &growingAreasOperations()
{
    // Built on the first call and shared by all providers; C++ makes this initialisation happen
    // once even when threads race for it. The rows live until the program ends, so a reference to
    // one stays valid while a request is still running.
    static const GrowingAreasOperations table;
    return table;
}

// Makes a request with a single query pair. The callers give the same id to the address builder
// and to the query, so both must be changed together.
ProviderRequest growingAreaRequest(QString url, const QString &key, const QString &id)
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
    // A new area has no id yet, so the request goes without the query that the other operations
    // send.
    return perform(growingAreasOperations().createGrowingArea, ProviderRequest{.url = Url::growingAreas(), .body = body});
}

// Like the other methods here this is not a coroutine: id is read while the request is being
// built, before the task is returned. The body is set before the request is moved into perform().
QCoro::Task<ProviderReply> GrowingAreasProvider::updateGrowingArea(const QString &id, QJsonObject body) const
{
    ProviderRequest request = growingAreaRequest(Url::growingAreasById(id), growingAreaQueryKey, id);
    request.body = body;
    return perform(growingAreasOperations().updateGrowingArea, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingArea(const QString &id) const
{
    return perform(growingAreasOperations().getGrowingArea, growingAreaRequest(Url::growingAreasById(id), growingAreaQueryKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getSections(const QString &id) const
{
    return perform(growingAreasOperations().getSections, growingAreaRequest(Url::growingAreasSectionsById(id), growingAreaQueryKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingAreaMeteoIndicators(const QString &id) const
{
    return perform(growingAreasOperations().getGrowingAreaMeteoIndicators,
                   growingAreaRequest(Url::growingAreasMeteoIndicators(id), growingAreaQueryKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::getGrowingAreas(const QString &companyId,
                                                                 std::optional<CancelToken> cancelToken) const
{
    // The list is chosen by company, so the query key is company_id in place of growing_area_id.
    ProviderRequest request = growingAreaRequest(Url::growingAreasByCompanyId(companyId), QStringLiteral("company_id"), companyId);
    request.cancelToken = std::move(cancelToken);
    return perform(growingAreasOperations().getGrowingAreas, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::deleteGrowingArea(const QString &id) const
{
    return perform(growingAreasOperations().deleteGrowingArea, growingAreaRequest(Url::growingAreasById(id), growingAreaQueryKey, id));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::updateGrowingAreaMeteoIndicators(
    const QString &id, QJsonObject body, std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = growingAreaRequest(Url::growingAreasMeteoIndicators(id), growingAreaQueryKey, id);
    request.body = body;
    // An empty optional is passed on as it is, which leaves the request without a token to cancel
    // it by.
    request.cancelToken = std::move(cancelToken);
    return perform(growingAreasOperations().updateGrowingAreaMeteoIndicators, std::move(request));
}

QCoro::Task<ProviderReply> GrowingAreasProvider::requestConsultation(const QString &id) const
{
    // A POST without a body: the id in the address and the query is all that the request says.
    return perform(growingAreasOperations().requestConsultation, growingAreaRequest(Url::requestConsultation(id), growingAreaQueryKey, id));
}
