#pragma once

#include "common/models/code_states.h"
#include "common/models/company_user_model.h"
#include "common/widgets/text/text_editing_controller.h"
#include "company_form/company_repositories.h"
#include "platform/async/countdown.h"
#include "platform/async/retry.h"
#include "platform/controllers/field_focus_controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

// The second step of a company's deletion ("/companyConfirmationCodePage", argument
// "meRoleEntry"): the owner types the code the backend e-mailed and deletes the company.
// A new code may be asked for 20 seconds after the last one.
class CompanyDeleteConfirmPageController : public FieldFocusController {
    Q_OBJECT
public:
    explicit CompanyDeleteConfirmPageController(RetryOptions retryOptions = {});
    ~CompanyDeleteConfirmPageController() override;

    static constexpr int codeLength = 4;
    static constexpr int retrySeconds = 20;

    QString userEmail;
    MeRoleEntry meRoleEntry;
    TextEditingController codeController;
    QProperty<QString> code;
    QProperty<bool> isCodeComplete{false};
    QProperty<TextHelperState> textHelperState{TextHelperState::firstState};
    QProperty<bool> isLoading{false};
    QProperty<int> secondsLeft{0};
    int previousCodeLength = 0;

    // The countdown: 20 seconds, then the request-again link.
    void startRetryTimer();
    void resetRetryTimer();
    bool isRetryTimerRunning() const;
    void setDefaultObs() { isLoading = false; }
    void setFirstCodeState() { setState(TextHelperState::firstState); }
    void setCheckSpamAndWaitStateCodeState() { setState(TextHelperState::checkSpamAndWaitState); }
    void setCheckSpamOrAskForNewCodeStateCodeState() { setState(TextHelperState::checkSpamOrAskForNewCodeState); }
    void setServerErrorState() { setState(TextHelperState::serverErrorState); }
    void checkCodeStatusAndSetNewTimerMessage();
    void checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState();

    void onCodeChanged(const QString &text);
    QCoro::Task<> trySubmit();
    // Asks the backend for a new code, then starts the countdown again.
    QCoro::Task<> linkRequest();

    // 20 → "0:20", 75 → "1:15".
    static QString formatSeconds(int seconds);

protected:
    void onInit() override;
    void onClose() override;

private:
    void setState(TextHelperState state);
    QCoro::Task<> deleteCompanyRequest();
    QCoro::Task<> successDelete();

    CompanyRepositories _repositories;
    Countdown _countdown;
};
