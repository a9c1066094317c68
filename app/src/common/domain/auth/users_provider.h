#pragma once

#include "common/data/backend_provider.h"

#include <QJsonObject>
#include <QString>

// Sign-in, registration and the e-mail check on the auth service. One request per call;
// every failure becomes {500}. The one-time code of a body never reaches the log.
class UsersProvider : public BackendProvider {
public:
    explicit UsersProvider(HttpClient &client, RetryOptions retryOptions = {});

    // {"email", "otp"}; statuses up to 500 but 401 are replies.
    QCoro::Task<ProviderReply> login(QJsonObject body) const;
    // {"email", "name", "phone", "otp"} and perhaps "attribution".
    QCoro::Task<ProviderReply> postUser(QJsonObject body) const;
    // Sent with "Authorization: Token <the session's access token>", which keeps
    // ApiClient's bearer off this request.
    QCoro::Task<ProviderReply> emailAvailability(const QString &email) const;
};
