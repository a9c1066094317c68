#pragma once

#include "common/data/result.h"
#include "common/domain/additional_data/additional_company_data_provider.h"
#include "common/domain/companies/company_failure.h"
#include "common/models/company_user_model.h"

#include <QList>
#include <QString>

// Companies looked up by id as a result; never throws. Only 200 is a success.
class AdditionalCompanyDataRepository {
public:
    explicit AdditionalCompanyDataRepository(AdditionalCompanyDataProvider provider);

    QCoro::Task<Result<QList<AdditionalCompanyDataShort>, CompanyFailure>> getCompaniesByIds(
        QList<QString> companyIds) const;

private:
    AdditionalCompanyDataProvider _provider;
};
