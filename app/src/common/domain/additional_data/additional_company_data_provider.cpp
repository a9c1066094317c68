/*
 * Asks the auth service for company records by id, building on the shared look-up settings but
 * replacing their first answer, so that a 500 ends the call instead of being tried again.
 */
#include "common/domain/additional_data/additional_company_data_provider.h"

#include "common/data/url.h"
#include "common/domain/additional_data/lookup_operation.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/no_access_answers.h"
#include "common/domain/support/response_log.h"
#include "platform/http/http_response.h"

namespace {

// A 500 is the server's failure: answered at once, not replaced by an empty list.
std::optional<ProviderReply> answerFirst(const HttpResponse &response)
{
    if (response.statusCode == 500)
        return ProviderReply::status(500);
    // Setting answerFirst below replaces the 403 handler that lookupOperation installs, so it has
    // to be called from here or a 403 would lose its pop-up.
    return NoAccessAnswers::answer403(response);
}

const ProviderOperation &getCompaniesByIdsOperation()
{
    static const ProviderOperation operation = [] {
        ProviderOperation lookup = lookupOperation("getCompaniesByIds", "Retrying getCompaniesByIds due to: ");
        lookup.logResponse = &ResponseLines<"getCompaniesByIds", lcCompanies>::statusAndData;
        lookup.answerFirst = &answerFirst;
        return lookup;
    }();
    return operation;
}

} // namespace

AdditionalCompanyDataProvider::AdditionalCompanyDataProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> AdditionalCompanyDataProvider::getCompaniesByIds(const QList<QString> &companyIds) const
{
    // Not a coroutine: the ids are copied into the query before the task is handed back, so the
    // caller's list is not read later.
    return perform(getCompaniesByIdsOperation(),
                   ProviderRequest{.url = Url::companies(),
                                   .query = repeatedKey(QStringLiteral("company_ids"), companyIds)});
}
