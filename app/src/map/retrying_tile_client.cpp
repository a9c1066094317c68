#include "map/retrying_tile_client.h"

#include "platform/async/clock.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <array>
#include <algorithm>

RetryingTileClient::RetryingTileClient()
    : _alive(std::make_shared<bool>(true))
    , _client(std::make_unique<HttpClient>(HttpClientOptions{.connectTimeout = std::chrono::seconds(10),
                                                              .receiveTimeout = std::chrono::seconds(20)}))
{
}

RetryingTileClient::~RetryingTileClient()
{
    *_alive = false;
}

bool RetryingTileClient::isRetriedStatus(int status)
{
    static constexpr std::array statuses{408, 429, 500, 502, 503, 504};
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

QCoro::Task<TileFetch> RetryingTileClient::get(QString url, HttpHeaders headers)
{
    const std::shared_ptr<bool> alive = _alive;
    HttpClient *client = _client.get();
    TileFetch last;
    for (int attempt = 0;; ++attempt) {
        HttpRequest request{.method = "GET", .url = url, .headers = headers};
        request.acceptStatus = [](int) { return true; };
        last = TileFetch{};
        try {
            last.response = co_await client->send(std::move(request));
        } catch (const HttpError &error) {
            last.error = error.message();
            // Nothing here cancels a tile request: the client is closing.
            if (error.kind() == HttpError::Kind::Cancelled)
                co_return last;
        }
        const bool retried = last.response ? isRetriedStatus(last.response->statusCode) : true;
        if (!retried || attempt == maxRetries)
            co_return last;
        co_await Clock::instance().sleep(retryStep * (attempt + 1));
        if (!*alive)
            co_return last;
    }
}
