#pragma once

#include "login/presentation/widgets/sign_in_page.h"

#include <memory>

class BlackButton;
class Effect;
class EmailValidator;
class EnterSubmitScope;
class InputField;
class QStackedWidget;

// The first step of signing in: the e-mail of an existing account.
class EmailInputPage : public SignInPage {
    Q_OBJECT
public:
    explicit EmailInputPage(EmailValidator &controller, QWidget *parent = nullptr);
    ~EmailInputPage() override;

    InputField *emailField() const { return _field; }
    BlackButton *submitButton() const { return _submit; }
    // Which line shows under the field: 0 none, 1 the format error, 2 the server error,
    // 3 "not registered".
    int errorLine() const;

private:
    EmailValidator &_controller;
    InputField *_field;
    QStackedWidget *_errorLine;
    BlackButton *_submit;
    EnterSubmitScope *_enter;
    std::unique_ptr<Effect> _effect; // last
};
