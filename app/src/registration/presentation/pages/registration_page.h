#pragma once

#include "login/presentation/widgets/sign_in_page.h"

#include <memory>

class BlackButton;
class CheckBoxPrivateInformation;
class Effect;
class EnterSubmitScope;
class InputField;
class QStackedWidget;
class RegistrationController;

// The registration form: e-mail, phone, name, consent and "Register".
class RegistrationPage : public SignInPage {
    Q_OBJECT
public:
    explicit RegistrationPage(RegistrationController &controller, QWidget *parent = nullptr);
    ~RegistrationPage() override;

    InputField *emailField() const { return _email; }
    InputField *phoneField() const { return _phone; }
    InputField *nameField() const { return _name; }
    CheckBoxPrivateInformation *consent() const { return _consent; }
    BlackButton *submitButton() const { return _submit; }
    // The line under the e-mail: 0 where it is used, 1 the format error, 2 registered already.
    int emailStatusLine() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RegistrationController &_controller;
    QWidget *_strip;
    InputField *_email;
    QStackedWidget *_emailStatus;
    InputField *_phone;
    QWidget *_phoneError;
    InputField *_name;
    CheckBoxPrivateInformation *_consent;
    BlackButton *_submit;
    EnterSubmitScope *_enter;
    std::unique_ptr<Effect> _effect; // last
};
