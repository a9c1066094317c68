#pragma once

#include "platform/http/http_headers.h"
#include "platform/http/http_response.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class HttpClient;

// What a tile request ended with after its retries: the last response (any status), or the
// last transport error.
struct TileFetch {
    std::optional<HttpResponse> response;
    QString error;

    bool isImage() const { return response && response->statusCode == 200 && !response->rawBody.isEmpty(); }
};

// The tile service's HTTP client: a response with status 408, 429, 500, 502, 503 or 504 and
// every transport error is tried again, at most five times after the first attempt, waiting
// 300 ms × (n + 1) before retry n (n from 0) on the app-wide clock. A request the client
// cancelled because it is being destroyed is not tried again; a wait before a retry ends,
// and the request with it, when the client goes or the application ends.
class RetryingTileClient {
public:
    static constexpr int maxRetries = 5;
    static constexpr std::chrono::milliseconds retryStep{300};

    RetryingTileClient();
    ~RetryingTileClient();

    static bool isRetriedStatus(int status);

    QCoro::Task<TileFetch> get(QString url, HttpHeaders headers);

private:
    // True when the whole pause passed, false when the client or the application went first.
    static QCoro::Task<bool> pauseBeforeRetry(const HttpClient *client, std::chrono::milliseconds duration);

    std::shared_ptr<bool> _alive;
    std::unique_ptr<HttpClient> _client;
};
