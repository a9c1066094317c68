#pragma once

#include "common/data/result.h"
#include "common/domain/companies/companies_provider.h"
#include "common/domain/companies/company_failure.h"
#include "common/models/company_user_model.h"
#include "common/models/universal_file.h"

#include <QList>
#include <QString>

#include <optional>

// Companies and their staff as results. Never throws, except that updateStaffProfile
// passes the cancellation of its request on to its caller (HttpError of kind Cancelled).
class CompaniesRepository {
public:
    explicit CompaniesRepository(CompaniesProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, CompanyFailure>>;

    Outcome<CompanyBase> getCompany(QString companyId) const;
    // The entries of "items" that are JSON objects, in the reply's order.
    Outcome<QList<CompanyStaffItem>> getCompanyStaff(QString companyId) const;
    // The company with its staff as its role entries; with its own entries when the staff
    // cannot be read.
    Outcome<CompanyBase> getCompanyWithStaff(QString companyId) const;
    Outcome<void> updateRole(QString userId, QString companyId, CompanyStaffRoleUpdate update) const;
    Outcome<CompanyStaffProfile> getStaffProfile(QString companyId, QString userId) const;
    Outcome<void> updateStaffProfile(QString userId, QString companyId, CompanyStaffProfileUpdate update,
                                     std::optional<CancelToken> cancelToken = {}) const;
    Outcome<CompanyBase> createCompany(RegistrationCompany company) const;
    Outcome<CompanyBase> updateCompany(RegistrationCompany company, QString companyId) const;
    // After the upload the logo's address is removed from the image cache; a cache that
    // cannot remove it is logged and does not fail the upload.
    Outcome<CompanyBase> uploadCompanyLogo(std::optional<UniversalFile> file, QString companyId) const;
    Outcome<void> deleteCompany(DeleteCompanyMapper mapper) const;
    Outcome<void> deleteUserFromCompany(QString companyId, QString userId) const;

private:
    CompaniesProvider _provider;
};
