#pragma once

#include "common/data/backend_provider.h"

#include <QList>
#include <QString>

// The short records of users given by their ids, on the auth service. A 403 shows the
// no-access pop-up and ends the call; a failed request and any status but 200 and 201 are
// tried again (three attempts, waits of about 8 s and 16 s).
class AdditionalUsersProvider : public BackendProvider {
public:
    explicit AdditionalUsersProvider(HttpClient &client, RetryOptions retryOptions = {});

    // "user_ids" once per id.
    QCoro::Task<ProviderReply> getUsersByIds(const QList<QString> &userIds) const;
};
