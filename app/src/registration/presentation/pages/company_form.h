/*
 * Declares a form page that borrows its controller and keeps plain pointers to the widgets it
 * builds, and a thin subclass that opens the same form without the mobile app bar.
 */
#pragma once

#include "login/presentation/widgets/sign_in_page.h"

#include <memory>

class BaseCompanyCreationController;
class BlackButton;
class Effect;
class EnterSubmitScope;
class InputField;

// The organisation-name form, bound to whichever creation controller its page registers.
class CompanyForm : public SignInPage {
    Q_OBJECT
public:
    CompanyForm(BaseCompanyCreationController &controller, bool showMobileAppBar, QWidget *parent = nullptr);
    ~CompanyForm() override;

    InputField *nameField() const { return _field; }
    BlackButton *nextButton() const { return _next; }

private:
    BaseCompanyCreationController &_controller;
    InputField *_field;
    BlackButton *_next;
    EnterSubmitScope *_enter;
    // Being declared last, it is destroyed first, so its callback cannot run on members already
    // gone.
    std::unique_ptr<Effect> _effect; // last
};

// "/companyPage": the first organisation.
class CompanyPage : public CompanyForm {
    Q_OBJECT
public:
    explicit CompanyPage(BaseCompanyCreationController &controller, QWidget *parent = nullptr);
};
