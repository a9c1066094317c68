#pragma once

#include "common/data/backend_provider.h"

#include <QJsonObject>

// The registration questionnaire on the auth service: one request; a 403 shows the
// no-access pop-up.
class MotivationProvider : public BackendProvider {
public:
    // Waits of 3 s × 2^n.
    static RetryOptions defaultRetryOptions();

    explicit MotivationProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    // {"about_me": text, "features": list of texts}
    QCoro::Task<ProviderReply> postGoals(QJsonObject body) const;
};
