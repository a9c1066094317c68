/*
 * Requests pages of varieties for a search text and can cancel the newest request. Each
 * getVarieties call puts a fresh token into a shared slot before sending, replacing the previous
 * one, and cancelRequest cancels the token found there.
 */
#include "common/domain/varieties/varieties_provider.h"

#include "common/data/url.h"

namespace {

const ProviderOperation &getVarietiesOperation()
{
    static const ProviderOperation operation{
        .name = "getVarieties",
        .body = BodyCheck::array,
        .conversion = ReplyConversion::convertPlainCancel,
    };
    return operation;
}

} // namespace

VarietiesProvider::VarietiesProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
    , _latestToken(std::make_shared<std::optional<CancelToken>>())
{
}

QCoro::Task<ProviderReply> VarietiesProvider::getVarieties(QString searchText, int offset) const
{
    // The slot is behind a shared pointer, so this const method can replace its content.
    const CancelToken token;
    *_latestToken = token;
    return perform(getVarietiesOperation(),
                   ProviderRequest{.url = Url::varieties(),
                                   .query = {{QStringLiteral("search_query"), searchText},
                                             {QStringLiteral("limit"), QString::number(pageSize)},
                                             {QStringLiteral("offset"), QString::number(offset)}},
                                   .cancelToken = token});
}

void VarietiesProvider::cancelRequest() const
{
    // The slot is empty until the first getVarieties call; cancelling does nothing then.
    if (*_latestToken)
        (*_latestToken)->cancel(QStringLiteral("Cancelled by user"));
}
