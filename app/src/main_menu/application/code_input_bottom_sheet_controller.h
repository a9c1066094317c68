#pragma once

#include "common/models/company_user_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "common/models/code_states.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ClockTimer;
class TextEditingController;

// The confirmation of an e-mail or password change with the four-digit code the backend
// sent: the digits typed into one hidden input, a 20-second countdown before a new code
// may be asked for, and the confirmation request, sent at once when the fourth digit comes.
class CodeInputBottomSheetController : public Controller {
    Q_OBJECT
public:
    // Without arguments the route's "authPageAction" and "email" are read at start.
    explicit CodeInputBottomSheetController(RetryOptions retryOptions = {});
    CodeInputBottomSheetController(std::optional<AuthPageAction> action, std::optional<QString> email,
                                   RetryOptions retryOptions = {});
    ~CodeInputBottomSheetController() override;

    static constexpr int codeLength = 4;
    static constexpr int retrySeconds = 20;

    TextEditingController &textController() const { return *_textController; }
    QProperty<QString> code;
    QProperty<bool> isCodeComplete{false};
    QProperty<bool> isFocused{false};
    QProperty<TextHelperState> hintState{TextHelperState::firstState};
    QProperty<int> secondsLeft{0};
    QProperty<bool> isLoading{false};
    int previousLength = 0;
    std::optional<AuthPageAction> authPageAction;
    std::optional<QString> email;
    RegistrationUser user;

    // -1 without the focus; otherwise the box of the next digit (the last box when full).
    int visualActiveIndex() const;

    void startRetryTimer();
    void resetRetryTimer();
    void checkCodeStatusAndSetNewTimerMessage();
    void setDefaultObs() { isLoading = false; }
    void setFirstCodeState() { hintState = TextHelperState::firstState; }
    void setCheckSpamAndWaitStateCodeState() { hintState = TextHelperState::checkSpamAndWaitState; }
    void setCheckSpamOrAskForNewCodeStateCodeState() { hintState = TextHelperState::checkSpamOrAskForNewCodeState; }
    void setErrorStateCodeState() { hintState = TextHelperState::errorState; }
    void setServerErrorState() { hintState = TextHelperState::serverErrorState; }

    QCoro::Task<> trySubmit();
    QCoro::Task<> codeChangePasswordRequest();
    QCoro::Task<> codeChangeEmailRequest();
    void updateUserData(const QString &newEmail);
    QCoro::Task<> linkRequest();
    // The view tells the controller when the hidden input gains or loses the focus.
    void setFocused(bool focused);
    void focusAndShowKeyboard();
    // A confirmation request is running (a second submission waits for it).
    bool isRequestRunning() const { return _requestRunning; }

signals:
    // The view gives its hidden input the focus (and clears it) on these.
    void focusRequested();
    void unfocusRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    void _onTextChanged();
    void _popRoutes(int count);
    QCoro::Task<> _confirm(bool changeEmail);

    RetryOptions _retryOptions;
    TextEditingController *_textController;
    std::unique_ptr<ClockTimer> _retryTimer;
    bool _requestRunning = false;
};
