/*
 * Sends the create, replace and delete requests for solutions through the inherited perform().
 * Each method pairs a constant operation record, which fixes the verb and how the reply is judged,
 * with a request built from its arguments. The records sit in one table shared by all provider
 * objects, so nothing that belongs to a single call may be put there.
 */
#include "common/domain/solutions/solutions_provider.h"

#include "common/data/url.h"

namespace {

const QString solutionIdKey = QStringLiteral("solution_id");

// The operations of this provider, as data.
struct SolutionsOperations {
    ProviderOperation createSolution{
        .name = "createSolution",
        .method = "POST",
    };
    // Only this operation sets its own status rule and switches the status check off, so the
    // repository's mapping has to sort the statuses that come through.
    ProviderOperation updateSolution{
        .name = "updateSolution",
        .method = "PUT",
        .rule = StatusRule::upTo504Except401,
        .statusCheck = StatusCheck::none,
        .conversion = ReplyConversion::convertMarkCancel,
    };
    ProviderOperation deleteSolution{
        .name = "deleteSolution",
        .method = "DELETE",
        .body = BodyCheck::statusOnly,
        .conversion = ReplyConversion::convertMarkCancel,
    };
};

const SolutionsOperations &solutionsOperations()
{
    // Built on the first call and kept until the program ends, so a request that is still
    // suspended can go on referring to its record.
    static const SolutionsOperations table;
    return table;
}

} // namespace

SolutionsProvider::SolutionsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> SolutionsProvider::createSolution(QJsonObject body) const
{
    return perform(solutionsOperations().createSolution, ProviderRequest{.url = Url::solutions(), .body = body});
}

QCoro::Task<ProviderReply> SolutionsProvider::updateSolution(QString id, QJsonObject body,
                                                             std::optional<CancelToken> cancelToken) const
{
    // The id goes out twice, once in the address and once as the solution_id query parameter.
    return perform(solutionsOperations().updateSolution, ProviderRequest{.url = Url::solutionsById(id),
                                                                .query = {{solutionIdKey, id}},
                                                                .body = body,
                                                                .cancelToken = std::move(cancelToken)});
}

QCoro::Task<ProviderReply> SolutionsProvider::deleteSolution(QString id, std::optional<CancelToken> cancelToken) const
{
    return perform(solutionsOperations().deleteSolution, ProviderRequest{.url = Url::solutionsById(id),
                                                                .query = {{solutionIdKey, id}},
                                                                .cancelToken = std::move(cancelToken)});
}
