#pragma once

#include "common/domain/companies/companies_repository.h"
#include "platform/async/retry.h"
#include "registration/application/base_company_creation_controller.h"

#include <optional>

// A further company of a signed-in user ("/addCompanyPage"): creates it with the user's
// e-mail, renews the tokens so they carry the new role, selects the company in the main
// menu and returns to the page below.
class AddCompanyPageController : public BaseCompanyCreationController {
    Q_OBJECT
public:
    explicit AddCompanyPageController(RetryOptions retryOptions = {});

    CompaniesRepository companiesRepository;
    // The company this page created. Once it exists a new press repeats only the steps
    // after the creation: a second press must never make a second company.
    std::optional<CompanyBase> createdCompany;

protected:
    QCoro::Task<> submitCompanyCreation() override;

private:
    QCoro::Task<> _handleSuccess(CompanyBase company);
};
