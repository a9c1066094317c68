#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>

#include <optional>

// One-time codes on the auth service: for sign-in and registration, an e-mail change, a
// password change and the deletion of a company. The sign-in code request repeats failed
// requests and every status but 200, 201 and 403 (three attempts); a 403 shows the
// no-access pop-up. The others send one request.
class CodesProvider : public BackendProvider {
public:
    explicit CodesProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> registration(QJsonObject body) const;
    QCoro::Task<ProviderReply> changeEmail(QJsonObject body) const;
    QCoro::Task<ProviderReply> changePassword(QJsonObject body) const;
    // A cancelled request is {499}.
    QCoro::Task<ProviderReply> companyDeletion(QJsonObject body, std::optional<CancelToken> cancelToken = {}) const;
};
