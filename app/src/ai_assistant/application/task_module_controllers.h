#pragma once

#include "platform/async/clock.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QDate>
#include <QProperty>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// "/taskModulePage": from which day the assistant is to schedule the tasks. The choice is
// collected; its confirmation leads nowhere yet.
class TaskModulePageController : public Controller {
    Q_OBJECT
public:
    enum Option { today = 0, tomorrow = 1, chooseDate = 2 };
    // The date wheel offers today up to this many days ahead.
    static constexpr int dateRangeDays = 365;

    QProperty<std::optional<int>> selectedOption;
    QProperty<std::optional<QDate>> selectedDate;
    QProperty<bool> isDateDialogVisible{false};
    QProperty<bool> isLoading{false};
    QProperty<bool> isButtonEnabled{false};

    // Option 2 opens the date wheel at once (the view does, on dateDialogRequested).
    void setSelectedObject(int option);
    // The wheel opens: today becomes the date when none is chosen yet.
    void buildDateDialog();
    // Every stop of the wheel.
    void setSelectedDate(const QDate &date);
    void setIsDialogVisible();
    void confirm();
    void back();

    // The wheel's range, from the app clock's today.
    static QDate firstDate();
    static QDate lastDate();

signals:
    void dateDialogRequested();

private:
    void _recalcEnabled();
};

// "/taskModuleLoadingPage": the assistant preparing the schedule, as a timeline on the app
// clock: the logo at 500 ms, the caption at 900 ms, then step i shown at 2000 + 1200·i ms and
// done 500 ms later; the last step keeps turning (nothing finishes the preparation yet).
class TaskModuleLoadingPageController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds logoDelay{500};
    static constexpr std::chrono::milliseconds titleDelay{900};
    static constexpr std::chrono::milliseconds stepsDelay{1300};
    static constexpr std::chrono::milliseconds stepShowDelay{700};
    static constexpr std::chrono::milliseconds stepDoneDelay{500};

    TaskModuleLoadingPageController();
    ~TaskModuleLoadingPageController() override;

    QProperty<bool> isLogoVisible{false};
    QProperty<bool> isTitleVisible{false};
    QProperty<int> activeStep{-1};
    QProperty<int> completedStep{-1};
    QProperty<bool> isFinished{false};

    const QStringList &steps() const { return _steps; }
    const CancelToken &cancelToken() const { return _cancelToken; }
    void startStepAnimation();
    void back();

protected:
    void onInit() override;
    void onClose() override;

private:
    QStringList _steps;
    CancelToken _cancelToken;
    std::unique_ptr<ClockTimer> _logoTimer;
    std::unique_ptr<ClockTimer> _titleTimer;
    std::unique_ptr<ClockTimer> _stepsTimer;
    std::vector<std::unique_ptr<ClockTimer>> _stepTimers;
};
