/*
 * Sends a tile request through its own HttpClient in a loop, until the answer needs no retry, the
 * attempts are used up or the client goes away. An HttpError is folded into the returned TileFetch
 * instead of reaching the caller. The coroutine can outlive the object, so it holds a shared flag
 * that the destructor clears.
 */
#include "map/retrying_tile_client.h"

#include "platform/async/endable_sleep.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QCoreApplication>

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
        // Without this reset, a 503 followed by a transport error would leave the old response in
        // place beside the new error.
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
        // Attempts count from 0, so the sixth send is the last and its result is returned even if
        // it is a 503. The pauses before it add up to 300 + 600 + 900 + 1200 + 1500 = 4500 ms.
        if (!retried || attempt == maxRetries)
            co_return last;
        if (const bool slept = co_await pauseBeforeRetry(client, retryStep * (attempt + 1)); !slept || !*alive)
            co_return last;
    }
}

QCoro::Task<bool> RetryingTileClient::pauseBeforeRetry(const HttpClient *client, std::chrono::milliseconds duration)
{
    // The app-wide provider's client is never destroyed, so a pause that waited only for it
    // would still be suspended when the process ends; the application's end ends it too.
    EndableSleep sleep(duration);
    // Declared after `sleep` and so destroyed before it, which disconnects the lambdas while the
    // `sleep` they refer to still exists.
    QObject context;
    QObject::connect(client, &QObject::destroyed, &context, [&sleep] { sleep.end(); });
    if (const QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QObject::destroyed, &context, [&sleep] { sleep.end(); });
    co_return co_await sleep.wait();
}
