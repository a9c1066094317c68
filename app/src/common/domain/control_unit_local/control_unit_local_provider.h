#pragma once

#include "platform/async/retry.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class HttpClient;
struct HttpRequest;
struct WifiConnectionRequest;

// What an operation on the unit completes with.
struct ControlUnitLocalReply {
    // The unit's status; 500 when no acceptable answer came within the attempts.
    int statusCode = 500;
    // The decoded body of a success; absent when the unit sent none.
    std::optional<QJsonValue> result{};
    // The whole command reached the unit, which then closed the connection without
    // answering: a unit that takes a new Wi-Fi network leaves its access point at once.
    bool sentWithoutAnswer = false;
};

// Where the unit is and whom it is trusted by. The defaults are the build's settings.
struct ControlUnitLocalSettings {
    // "host:port" of the unit on its own access point; spoken to over HTTPS.
    QString address{};
    // PEM file (a ":/" resource or a path) of the one root the unit's certificate must
    // chain to; the system's roots are not trusted.
    QString rootCertificate{};
    std::chrono::milliseconds timeout{40000};
    // 3 attempts, waits of 2 s × 2^n (±25 %), at most 30 s.
    RetryOptions retryOptions = defaultRetryOptions();

    static ControlUnitLocalSettings fromBuild();
    static RetryOptions defaultRetryOptions();
};

// The control unit's own HTTPS interface, reached while the computer is on the unit's
// access point, not through the backend: its registration key, the Wi-Fi networks it sees,
// and the command to join one of them. The provider has its own client, which trusts only
// the unit's root certificate and verifies the unit's address against its certificate;
// certificate errors are never ignored. The certificate is loaded when the provider is
// built, before any request can go out.
//
// Every attempt that gets no usable answer is repeated, up to three attempts with waits of
// about 4 s and 8 s; a 403 shows the no-access pop-up and ends the operation at once.
class ControlUnitLocalProvider {
public:
    ControlUnitLocalProvider();
    explicit ControlUnitLocalProvider(ControlUnitLocalSettings settings);
    ~ControlUnitLocalProvider();
    ControlUnitLocalProvider(ControlUnitLocalProvider &&) noexcept;
    ControlUnitLocalProvider &operator=(ControlUnitLocalProvider &&) noexcept;

    // {200, body}, {403} or {500}. The key is never logged.
    QCoro::Task<ControlUnitLocalReply> getRegistrationKey() const;
    // {200, body}, {403} or {500}.
    QCoro::Task<ControlUnitLocalReply> getWlans() const;
    // {200/201/204, body}, {403}, a reply sent without answer, or {500}. The password is
    // never logged, whatever the unit answers.
    QCoro::Task<ControlUnitLocalReply> postWifiConnection(WifiConnectionRequest request) const;

    QString addressOf(const QString &path) const;

private:
    struct Read;
    QCoro::Task<ControlUnitLocalReply> _read(const Read &read) const;

    ControlUnitLocalSettings _settings;
    std::shared_ptr<HttpClient> _client;
};
