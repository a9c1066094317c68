#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QString>

#include <memory>
#include <optional>

// The variety search of the farm service, page by page. Each search makes a new cancel
// token and keeps it as the latest one (copies of the provider share that slot), so
// cancelRequest reaches the search that started last. A cancelled search answers 499, so
// the caller can tell a superseded search from a failed one.
class VarietiesProvider : public BackendProvider {
public:
    static constexpr int pageSize = 20;

    explicit VarietiesProvider(HttpClient &client, RetryOptions retryOptions = {});

    // offset: the number of varieties already loaded, sent unchanged.
    QCoro::Task<ProviderReply> getVarieties(QString searchText, int offset) const;
    // Cancels the latest search with the reason "Cancelled by user"; nothing before the
    // first search, and nothing for a search that already ended.
    void cancelRequest() const;

private:
    std::shared_ptr<std::optional<CancelToken>> _latestToken;
};
