#pragma once

#include "registration/presentation/pages/company_form.h"

class AddCompanyPageController;

// "/addCompanyPage": the organisation form of the sign-up, with a back control, for a
// further company.
class AddCompanyPage : public CompanyForm {
    Q_OBJECT
public:
    explicit AddCompanyPage(AddCompanyPageController &controller, QWidget *parent = nullptr);
};
