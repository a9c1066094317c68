/*
 * Adds nothing to CompanyForm but the fixed choice of its second argument, true.
 */
#include "registration/add_company/add_company_page.h"

#include "registration/add_company/add_company_page_controller.h"

AddCompanyPage::AddCompanyPage(AddCompanyPageController &controller, QWidget *parent)
    : CompanyForm(controller, true, parent)
{
}
