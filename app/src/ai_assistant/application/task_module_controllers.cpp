/*
 * Backs the choice of a start day and the timed loading page that follows a schedule's
 * preparation. The first controller recomputes the button's state after each change of option or
 * date, and asks the view for the date wheel by a signal. The second lays its whole animation out
 * as single-shot timers on the app clock, which only set properties for the page to follow;
 * closing the page drops those timers.
 */
#include "ai_assistant/application/task_module_controllers.h"

#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcAiTasks, "zelvane.ai")

QDate clockToday()
{
    return Clock::instance().now().toLocalTime().date();
}

} // namespace

void TaskModulePageController::setSelectedObject(int option)
{
    selectedOption = option;
    if (option == chooseDate)
        buildDateDialog();
    _recalcEnabled();
}

void TaskModulePageController::buildDateDialog()
{
    isDateDialogVisible = true;
    // Today is filled in before the button is recomputed, so "choose date" can be confirmed even
    // if the wheel is never turned. A date picked earlier is kept.
    if (!selectedDate.value())
        selectedDate = clockToday();
    _recalcEnabled();
    emit dateDialogRequested();
}

void TaskModulePageController::setSelectedDate(const QDate &date)
{
    // Dates outside the range move to its nearest end: yesterday becomes today, and a day 400 days
    // ahead becomes the one 365 days ahead.
    selectedDate = std::clamp(date, firstDate(), lastDate());
    _recalcEnabled();
}

void TaskModulePageController::setIsDialogVisible()
{
    isDateDialogVisible = false;
}

void TaskModulePageController::confirm()
{
}

void TaskModulePageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}

QDate TaskModulePageController::firstDate()
{
    return clockToday();
}

QDate TaskModulePageController::lastDate()
{
    return clockToday().addDays(dateRangeDays);
}

void TaskModulePageController::_recalcEnabled()
{
    const std::optional<int> option = selectedOption.value();
    // No option disables the button, today and tomorrow enable it at once, and "choose date" also
    // needs a date.
    isButtonEnabled = option && (*option != chooseDate || selectedDate.value().has_value());
}

// The order matters: `activeStep` and `completedStep` are indexes into this list.
TaskModuleLoadingPageController::TaskModuleLoadingPageController()
    : _steps{translate(QStringLiteral("access_tech_map")),        translate(QStringLiteral("access_tasks")),
             translate(QStringLiteral("access_stage_start")),     translate(QStringLiteral("enable_pro_agronomist")),
             translate(QStringLiteral("enable_experienced_farmer")), translate(QStringLiteral("enable_manager")),
             translate(QStringLiteral("consider_stage_duration")), translate(QStringLiteral("schedule_tasks_by_days"))}
{
}

TaskModuleLoadingPageController::~TaskModuleLoadingPageController() = default;

void TaskModuleLoadingPageController::onInit()
{
    Clock &clock = Clock::instance();
    _logoTimer = clock.startSingleShot(logoDelay, [this] { isLogoVisible = true; });
    _titleTimer = clock.startSingleShot(titleDelay, [this] { isTitleVisible = true; });
    _stepsTimer = clock.startSingleShot(stepsDelay, [this] { startStepAnimation(); });
}

void TaskModuleLoadingPageController::startStepAnimation()
{
    // Every step as timers of its own, counted from now: the controller owns them, so a page
    // closed halfway leaves nothing waiting.
    Clock &clock = Clock::instance();
    for (int i = 0; i < int(_steps.size()); ++i) {
        // Step 0 shows at 700 ms and is done at 1200; step 1 shows at 700 + 1200 = 1900 and is
        // done at 2400. Each step thus starts 700 ms after the one before it is done.
        const auto shown = stepShowDelay + (stepShowDelay + stepDoneDelay) * i;
        _stepTimers.push_back(clock.startSingleShot(shown, [this, i] { activeStep = i; }));
        _stepTimers.push_back(clock.startSingleShot(shown + stepDoneDelay, [this, i] { completedStep = i; }));
    }
}

void TaskModuleLoadingPageController::onClose()
{
    qCDebug(lcAiTasks) << "AI FORM onClose";
    _logoTimer.reset();
    _titleTimer.reset();
    // Closed before the steps begin, this timer must go or it would still create the step timers;
    // closed later, the list below holds the ones to drop.
    _stepsTimer.reset();
    _stepTimers.clear();
    _cancelToken.cancel(QStringLiteral("Страница закрыта"));
}

void TaskModuleLoadingPageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
