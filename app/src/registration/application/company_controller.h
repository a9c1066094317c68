#pragma once

#include "common/domain/companies/companies_repository.h"
#include "registration/application/base_company_creation_controller.h"

// The first organisation of a new or role-less user: creates it, renews the tokens, loads
// the user into the main menu and opens it.
class CompanyController : public BaseCompanyCreationController {
    Q_OBJECT
public:
    CompanyController();

    CompaniesRepository companiesRepository;
    // The e-mail of the user who creates the organisation; empty when the route gave none.
    QString email;

    QCoro::Task<> successLogin();

protected:
    void onInit() override;
    QCoro::Task<> submitCompanyCreation() override;
};
