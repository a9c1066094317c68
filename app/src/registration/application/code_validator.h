#pragma once

#include "common/domain/auth/codes_repository.h"
#include "common/domain/auth/users_repository.h"
#include "common/models/company_user_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/controllers/field_focus_controller.h"
#include "common/models/code_states.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <memory>

class ClockTimer;

// The one-time code page: takes four digits, submits them by itself, counts down until a
// new code may be asked for, and completes the sign-in or the account creation.
//
// The page starts once, when it opens: rebuilding or resizing it restarts nothing. One
// submission runs at a time, and one new-code request.
class CodeValidator : public FieldFocusController {
    Q_OBJECT
public:
    static constexpr int codeLength = 4;
    static constexpr int retrySeconds = 20;

    CodeValidator();
    ~CodeValidator() override;

    RegistrationUser registrationUser;
    AuthPageAction authPageAction = AuthPageAction::login;
    // The submit button's label as the opener gave it; empty when it gave none.
    QString buttonText;

    TextEditingController codeController;
    // Digits only, at most four.
    QProperty<QString> enteredCode;
    QProperty<bool> isCodeComplete{false};
    QProperty<TextHelperState> textHelperState{TextHelperState::firstState};
    QProperty<int> secondsLeft{0};
    // A submission runs; the submit button shows its dots.
    QProperty<bool> isLoading{false};
    // A new code is being requested; the link does not take taps meanwhile.
    QProperty<bool> isRequestingCode{false};

    void startRetryTimer();
    void resetRetryTimer();
    void setDefaultObs();
    void checkCodeStatusAndSetNewTimerMessage();
    void checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState();
    void setFirstCodeState();
    void setCheckSpamAndWaitStateCodeState();
    void setCheckSpamOrAskForNewCodeStateCodeState();
    void setErrorStateCodeState();
    void setServerErrorState();

    // The field's change callback after an edit by the user.
    void onCodeChanged(const QString &text);
    void setCodeFocused(bool focused);
    // A tap on the link or on an error text.
    QCoro::Task<> linkRequest();

    QCoro::Task<> trySubmit();
    QCoro::Task<> loginRequest();
    QCoro::Task<> login();
    QCoro::Task<> successLogin();
    QCoro::Task<> codeRegisterRequest();

protected:
    void onInit() override;
    void onClose() override;
    bool fieldHasFocus() const override { return _codeFocused; }

private:
    void _onTyped(const QString &text);
    void _setHelperState(TextHelperState state);
    QCoro::Task<> _submit();

    UsersRepository _usersRepository;
    CodesRepository _codesRepository;
    int _lastTypedLength = 0;
    int _lastChangedLength = 0;
    bool _codeFocused = false;
    bool _submitting = false;
    // The code was exchanged for tokens but the user record did not load: a retry loads the
    // user again instead of sending the spent code.
    bool _codeAccepted = false;
    std::unique_ptr<ClockTimer> _retryTimer;
};
