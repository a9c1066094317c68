/*
 * Sends the section requests of the farm service. As with the other table-driven providers, the
 * fixed side of each operation sits in a table built once, while the methods supply URL, query,
 * body and cancel token and hand both to perform. Requests about an existing section go through
 * sectionRequest, which adds the section id to the query.
 */
#include "common/domain/sections/sections_provider.h"

#include "common/data/backend_log.h"
#include "common/data/log_redactor.h"
#include "common/data/url.h"
#include "platform/http/http_response.h"

namespace {

const QString sectionQueryKey = QStringLiteral("section_id");

// The operations of this provider, as data.
struct SectionsOperations {
    // The status rule reaches up to 504, while the other three operations stop below 500. A 502
    // therefore counts as an answer here and as a failed request there.
    ProviderOperation updateSection{
        .name = "updateSection",
        .method = "PUT",
        .rule = StatusRule::upTo504Except401,
        .statusCheck = StatusCheck::none,
        .conversion = ReplyConversion::convertMarkCancel,
        .logResponse =
            [](const HttpResponse &r) {
                // This is the only operation here with response logging; the body passes through
                // LogRedactor before it is written.
                qCDebug(lcSections).noquote() << "updateSection response.data " + LogRedactor::body(r.data);
                qCDebug(lcSections).noquote() << "updateSection response.statusCode " + QString::number(r.statusCode);
            },
    };
    // The conversion marks a cancelled request in the reply, and the repository relies on that
    // mark to report "cancelled".
    ProviderOperation copyTechmapFromSection{
        .name = "copyTechmapFromSection",
        .method = "POST",
        .rule = StatusRule::below500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
    };
    ProviderOperation createSection{
        .name = "createSection",
        .method = "POST",
        .rule = StatusRule::below500Except401,
        .conversion = ReplyConversion::convertMarkCancel,
    };
    // Only the status matters for a deletion, so the body is not examined. No conversion is named,
    // which leaves the default of ProviderOperation in force.
    ProviderOperation deleteSection{
        .name = "deleteSection",
        .method = "DELETE",
        .rule = StatusRule::below500Except401,
        .body = BodyCheck::statusOnly,
    };
};

const SectionsOperations &sectionsOperations()
{
    // One const instance serves all providers and lives until the program ends, so pending
    // requests can refer to its entries.
    static const SectionsOperations table;
    return table;
}

// Leaves the body unset; an operation that sends one must add it afterwards. Without a token
// argument the request can't be cancelled through this path.
ProviderRequest sectionRequest(QString url, const QString &id, std::optional<CancelToken> cancelToken = {})
{
    return ProviderRequest{.url = std::move(url), .query = {{sectionQueryKey, id}}, .cancelToken = std::move(cancelToken)};
}

} // namespace

SectionsProvider::SectionsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> SectionsProvider::updateSection(const QString &id, QJsonObject body,
                                                           std::optional<CancelToken> cancelToken) const
{
    ProviderRequest request = sectionRequest(Url::sectionsById(id), id, std::move(cancelToken));
    // Must come before the request is moved into perform on the next line.
    request.body = body;
    return perform(sectionsOperations().updateSection, std::move(request));
}

QCoro::Task<ProviderReply> SectionsProvider::copyTechmapFromSection(const QString &id,
                                                                    std::optional<CancelToken> cancelToken) const
{
    // The section is named by the URL and query alone; no body is sent.
    return perform(sectionsOperations().copyTechmapFromSection,
                   sectionRequest(Url::sectionsCopyTechmap(id), id, std::move(cancelToken)));
}

QCoro::Task<ProviderReply> SectionsProvider::createSection(QJsonObject body) const
{
    // A new section has no id yet, so sectionRequest is bypassed and no section_id goes into the
    // query.
    return perform(sectionsOperations().createSection, ProviderRequest{.url = Url::sections(), .body = body});
}

QCoro::Task<ProviderReply> SectionsProvider::deleteSection(const QString &id) const
{
    return perform(sectionsOperations().deleteSection, sectionRequest(Url::sectionsById(id), id));
}
