#pragma once

#include "common/widgets/text/text_editing_controller.h"
#include "platform/controllers/field_focus_controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QProperty>
#include <QString>

#include <optional>

// The registration form: e-mail, phone, name and consent; checks that the e-mail is free,
// has a registration code sent and opens the code page with the entered data.
class RegistrationController : public FieldFocusController {
    Q_OBJECT
public:
    RegistrationController();
    ~RegistrationController() override;

    TextEditingController emailController;
    TextEditingController phoneController;
    TextEditingController nameController;

    QProperty<QString> emailText;
    QString phoneText;
    QString nameText;
    // No focus of the name or the phone field has been seen yet (analytics only).
    bool isFirstFieldFocus = true;
    std::optional<QDateTime> codeRequestStartedAt;

    QProperty<bool> emailError{false};
    QProperty<bool> isEmailFocused{false};
    // The last availability check found the e-mail free, or none ran since the last edit
    // (or the last one could not tell).
    QProperty<bool> isEmailAvailable{true};
    QProperty<bool> phoneError{false};
    // The failure strip: a code request or an availability check failed.
    QProperty<bool> serverError{false};
    QProperty<bool> isSubmitting{false};
    QProperty<bool> isCheckingEmail{false};
    QProperty<bool> canSubmit{false};
    QProperty<bool> isConsentGiven{false};

    void onEmailChanged(const QString &text);
    void onPhoneChanged(const QString &text);
    void onUsernameChanged(const QString &text);
    void setConsent(bool given);
    void setValid();
    bool areFieldsNotEmpty();
    static bool isEmailContainsSpecialSymbols(const QString &text);
    bool isEmailValid(const QString &text);
    void setServerMailError();
    void catchError();
    static bool isPhoneContainsSpecialSymbols(const QString &text);
    bool isPhoneValid(const QString &text);
    void setServerPhoneError(bool value);
    void setServerError(bool value);

    QCoro::Task<> emailFocusNodeChanged(bool hasFocus);
    void phoneFocusNodeChanged(bool hasFocus);
    void usernameFocusNodeChanged(bool hasFocus);

    QCoro::Task<> trySubmit();
    QCoro::Task<> registrationRequest();
    void sendRegistrationAnalyticReport();
    // The "Log in" link of an e-mail that has an account.
    void userExistsErrorTextClick();

protected:
    void onInit() override;
    // The e-mail field takes the focus unless one of the three holds it.
    bool fieldHasFocus() const override { return isEmailFocused.value() || _phoneFocused || _nameFocused; }

private:
    QCoro::Task<bool> _checkEmailAvailabilityBeforeSubmit();
    // The availability answer: the flag, or absent when the backend could not tell.
    QCoro::Task<std::optional<bool>> _askAvailability(QString email);
    bool _validateForm();
    void _mechanicalChangeEvent(const QString &action);

    bool _phoneFocused = false;
    bool _nameFocused = false;
    bool _requestRunning = false;
};
