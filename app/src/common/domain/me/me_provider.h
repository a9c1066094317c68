#pragma once

#include "common/data/backend_provider.h"
#include "common/models/universal_file.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class FormData;

// The signed-in user on the auth service. One request per call; reading the user shows
// the no-access pop-up on 403; the avatar upload tries a picture it cannot read again
// (three attempts) before answering {500}.
class MeProvider : public BackendProvider {
public:
    explicit MeProvider(HttpClient &client, RetryOptions retryOptions = {});

    // 403 (pop-up) and any status but 200 and 201 are answered with the status alone;
    // 200 and 201 with a JSON object body.
    QCoro::Task<ProviderReply> getMe() const;
    QCoro::Task<ProviderReply> putMe(QJsonObject body) const;
    QCoro::Task<ProviderReply> uploadAvatarMobile(UniversalFile file) const;
    QCoro::Task<ProviderReply> _sendAvatarRequest(FormData form) const;
    // The code travels in the query ("change_email_code") and never reaches the log.
    QCoro::Task<ProviderReply> changeEmail(QJsonObject body, QString code) const;
    QCoro::Task<ProviderReply> changePassword(QJsonObject body, QString code) const;
    // A cancelled request is {499}; the reply carries the address that answered.
    QCoro::Task<ProviderReply> leaveCompany(QString companyId, std::optional<CancelToken> cancelToken = {}) const;
};
