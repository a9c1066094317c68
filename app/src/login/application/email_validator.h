#pragma once

#include "common/widgets/text/text_editing_controller.h"
#include "platform/controllers/field_focus_controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

// The e-mail sign-in page: checks the address's format, asks the backend whether it is
// registered, requests a one-time code for a registered one and opens the code page.
class EmailValidator : public FieldFocusController {
    Q_OBJECT
public:
    EmailValidator();
    ~EmailValidator() override;

    // The address of the last change or submission, trimmed.
    QString email;
    TextEditingController emailController;

    // Left alike: each sign-in form has its own flags for its e-mail field, read by its own page.
    // The backend answered that no account has the address.
    QProperty<bool> emailNotExists{false};
    // The registration test or the code request failed.
    QProperty<bool> isServerError{false};
    // The format error may be shown.
    QProperty<bool> showEmailError{false};
    QProperty<bool> isEmailFocused{false};
    // A submission runs.
    QProperty<bool> isLoading{false};
    QProperty<bool> isEmailNotEmpty{false};

    void cleanError();
    void catchError();
    void setServerError(bool value);
    // The format test; also decides whether the format error may show.
    bool isEmailValid(const QString &text);
    // The field's validator: never a message.
    QString emailValidator(const QString &text);
    void onEmailChanged(const QString &text);
    // The field gained or lost the focus.
    void emailFocusNodeChanged(bool hasFocus);
    // The submit button and the Enter key.
    void sendCodeToEmail();
    QCoro::Task<> linkRequest();
    QCoro::Task<> checkIsEmailRegistered();
    QCoro::Task<> loginRequest();
    // The "Register" link: the registration form takes this page's place.
    void openRegistrationPage();

protected:
    void onInit() override;
    bool fieldHasFocus() const override { return isEmailFocused.value(); }

private:
    // The address of the running submission; later edits of the field do not change it.
    QString _submittedEmail;
};
