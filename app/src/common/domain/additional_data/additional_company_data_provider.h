#pragma once

#include "common/data/backend_provider.h"

#include <QList>
#include <QString>

// The short records of companies given by their ids, on the auth service. A 403 shows the
// no-access pop-up and ends the call, so does a 500 (a server failure, answered {500} at
// once); a failed request and any other status but 200 and 201 are tried again (three
// attempts, waits of about 8 s and 16 s).
class AdditionalCompanyDataProvider : public BackendProvider {
public:
    explicit AdditionalCompanyDataProvider(HttpClient &client, RetryOptions retryOptions = {});

    // "company_ids" once per id.
    QCoro::Task<ProviderReply> getCompaniesByIds(const QList<QString> &companyIds) const;
};
