#pragma once

#include "platform/async/shared_result.h"
#include "platform/http/http_interceptor.h"
#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

class HttpClient;
class QUrl;

struct ApiClientOptions {
    // The limits of the shared client and of the refresh request alike.
    std::chrono::milliseconds connectTimeout{50000};
    std::chrono::milliseconds receiveTimeout{50000};
};

// The one HTTP client of the backend. Every request through httpClient() passes its
// interceptor, which
// - adds "Authorization: Bearer <access token>" when a token is held, the request sets no
//   "Authorization" of its own, and the request goes to the backend's origin (scheme, host
//   and port of the backend address): addresses of other hosts (pictures, files) never get
//   the token;
// - logs one line per request and per response, without query values and without the
//   "Authorization" value;
// - on a refused 401 from the backend (not a replay, not the refresh address itself)
//   refreshes the tokens once for every request that meets a 401 while the refresh runs,
//   then sends each of them again with the new token and the extra value "isRetry"; the
//   replay's outcome is the request's outcome. When no tokens are held or the refresh
//   fails, the requests fail with their 401 and the session ends once.
//
// The refresh is one shared run: refreshNow() and the 401 handling join a running refresh
// instead of spending the refresh token twice.
class ApiClient : public QObject, public AppWideService<ApiClient, ApiClient> {
    Q_OBJECT
public:
    // The session end after a refresh that cannot succeed; the application installs its
    // sign-out at start. Without one the session cannot end (a warning says so).
    using SessionEnd = std::function<QCoro::Task<>()>;

    explicit ApiClient(ApiClientOptions options = {}, QObject *parent = nullptr);
    ~ApiClient() override;

    // Providers take it when they are built and keep it.
    HttpClient &httpClient() const { return *_httpClient; }

    // Exchanges the refresh token for new tokens and stores them; false on any failure,
    // never throws. Joins a refresh that is already running.
    QCoro::Task<bool> tryRefreshToken();
    // For screens after a change of company membership: the same shared refresh.
    QCoro::Task<bool> refreshNow();

    void setSessionEnd(SessionEnd step);

    bool isRefreshing() const { return _refresh.isRunning(); }
    bool isLogoutScheduled() const { return _signOut.isRunning(); }

    // Whether the address has the backend's scheme, host and port.
    static bool isBackendAddress(const QUrl &address);
    static bool isRefreshAddress(const QUrl &address);

private:
    class Interceptor;

    QCoro::Task<ErrorStep> _handleError(HttpError error);
    QCoro::Task<bool> _exchangeRefreshToken();
    // Schedules the session end unless one is scheduled or running.
    void _scheduleLogoutOnce();
    QCoro::Task<> _signOutOnce();
    QCoro::Task<> _endSessionOnNextTurn();

    HttpClient *_httpClient;
    HttpClient *_refreshClient;
    SharedResult<bool> _refresh;
    SharedResult<void> _signOut;
    SessionEnd _sessionEnd;
    // Counts the sign-outs asked for, so a request that waited for a refresh can tell that
    // the session ended meanwhile.
    quint64 _signOutsAsked = 0;
};
