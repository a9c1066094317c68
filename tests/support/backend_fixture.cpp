/*
 * Connects the API client to a test backend with its own preferences file and secret store, and
 * records requests and session ends. The address and the stores are set before the client is
 * installed, so it never runs without them.
 */
#include "backend_fixture.h"

#include "async_test.h"
#include "widget_helpers.h"

#include "common/session/preferences.h"
#include "common/data/token_storage.h"
#include "platform/http/http_client.h"


namespace {

QCoro::Task<> countSessionEnd(int *counter)
{
    ++*counter;
    co_return;
}

} // namespace

QCoro::Task<RequestStep> SentRequestJournal::onRequest(HttpRequest request)
{
    // Only the path is kept, without the query. The entry is made before the request is moved on,
    // unchanged.
    sent.append(SentRequest{.path = QUrl(request.url).path(),
                            .authorization = request.headers.value("Authorization"),
                            .isRetry = request.extra.value(QStringLiteral("isRetry")).toBool()});
    co_return RequestStep(std::move(request));
}

BackendFixture::BackendFixture(ApiClientOptions options)
{
    qputenv("ZELVANE_BACKEND_URL", backend.baseUrl().toUtf8());
    Preferences::useFile(appDir.path() + QStringLiteral("/preferences.ini"));
    TokenStorage::useSecretStore(secrets);
    ApiClient::install(std::make_unique<ApiClient>(options));
    // Holds the counter's address; the destructor removes the client while the counter still
    // exists.
    api().setSessionEnd([counter = &sessionEnds] { return countSessionEnd(counter); });
    api().httpClient().addInterceptor(journal);
}

BackendFixture::~BackendFixture()
{
    // Let queued steps (a scheduled session end) run out before their objects go.
    widget_helpers::settle();
    ApiClient::install(nullptr);
    // An empty store, so no token reaches the next test.
    TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
    qunsetenv("ZELVANE_BACKEND_URL");
}

void BackendFixture::signIn(const QString &accessToken, const QString &refreshToken)
{
    runTask(TokenStorage::setToken(accessToken));
    runTask(TokenStorage::setRefreshToken(refreshToken));
}
