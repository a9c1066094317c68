#pragma once

#include "common/data/backend_provider.h"
#include "common/models/universal_file.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct DeleteCompanyMapper;

// Companies and their staff on the auth service. One request per call: every failure
// becomes {500}; only the staff-profile update raises, and only its cancellation
// (HttpError of kind Cancelled). No pop-up on 403.
class CompaniesProvider : public BackendProvider {
public:
    explicit CompaniesProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> getCompany(const QString &companyId) const;
    QCoro::Task<ProviderReply> getCompanyStaff(const QString &companyId) const;
    QCoro::Task<ProviderReply> updateRole(QJsonObject body, const QString &userId, const QString &companyId) const;
    // A body that is not a JSON object is taken as an empty one.
    QCoro::Task<ProviderReply> getStaffProfile(const QString &companyId, const QString &userId) const;
    QCoro::Task<ProviderReply> updateStaffProfile(QJsonObject body, const QString &userId, const QString &companyId,
                                                  std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> createCompany(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateCompany(QJsonObject body, const QString &companyId) const;
    // A picture it cannot read is tried again (three attempts), then {500}.
    QCoro::Task<ProviderReply> uploadCompanyLogo(UniversalFile file, const QString &companyId) const;
    // The deletion code travels in the query and never reaches the log.
    QCoro::Task<ProviderReply> deleteCompany(const DeleteCompanyMapper &mapper) const;
    QCoro::Task<ProviderReply> deleteUserFromCompany(const QString &companyId, const QString &userId) const;
};
