/*
 * Builds the day-tasks view in two layers: a page with the app bar and its actions, and a content
 * widget that arranges the day's widgets in a wide or a narrow form. The content widget keeps one
 * body and replaces it whole when the window crosses the width limit. Both layers work on the same
 * TaskForDayPageController, which is held weakly wherever it is used after construction.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_task_rows.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/day_week_strip.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/executor_container.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_content.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QVBoxLayout>

TaskForDayPageContent::TaskForDayPageContent(TaskForDayPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("TaskForDayPageContent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The form has to be known before the first rebuild(), which reads _wide to choose the
    // widgets.
    _wide = CustomSizeSelection::isMoreThen550(this);
    rebuild();
}

void TaskForDayPageContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds when the form flips, not on each resize: going from 700 to 600 px keeps the body,
    // while 600 to 500 px replaces it once.
    if (CustomSizeSelection::isMoreThen550(this) != _wide) {
        _wide = !_wide;
        rebuild();
    }
}

// Replaces the whole body for the current _wide. The widgets of the old form go with their parent,
// so state held in them does not carry over; what has to survive must live in the controller.
void TaskForDayPageContent::rebuild()
{
    if (_body) {
        // deleteLater() leaves the old body alive until control returns to the event loop. Hiding
        // it first takes it out of the layout's reckoning, so the two bodies never share the
        // space.
        _body->hide();
        _body->deleteLater();
    }
    _body = new QWidget;
    layout()->addWidget(_body);
    // With the controller gone the body stays empty, since the widgets below take it by reference.
    if (!_controller)
        return;
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_wide) {
        column->addWidget(new WeeklyScrollerLarge(*_controller));
        // No date means the selected day, so this one widget serves whichever day is picked. The
        // stretch of 1 gives it the height left under the strip.
        column->addWidget(new TaskForDayContent(*_controller, std::nullopt, true), 1);
        return;
    }
    column->addWidget(new WeeklyScroller(*_controller));
    auto *dateLine = new DateDisplayWidget(*_controller);
    column->addWidget(dateLine);
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #F1F1F1;"));
    column->addWidget(rule);
    column->addWidget(new CircularPageView(*_controller), 1);
}

TaskForDayPage::TaskForDayPage(TaskForDayPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskForDayPage"));
    // Without this the Window colour set below would not be painted as this child widget's
    // background.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The button and back callbacks capture this weak pointer instead of the reference, so a click
    // that comes after the controller is destroyed does nothing.
    QPointer<TaskForDayPageController> owner(&controller);
    QList<QWidget *> actions;
    if (!JournalHooks::currentIsEmployee()) {
        auto *add = new JournalButton(JournalButton::Kind::lavender, JournalButton::Icon::plus, QString(), [owner] {
            // selectedDate is read at the click, so the new task gets the day selected then and
            // not the one shown when the page was built.
            if (owner)
                launch(owner->toAddNewTask(owner->selectedDate.value()), QStringLiteral("toAddNewTask"));
        });
        add->setObjectName(QStringLiteral("AddDayTaskAction"));
        actions.append(add);
    }
    auto *title = new OfflineAppBarTitle(translate(QStringLiteral("tasks_for_day")), KitText::style(KitColors::black, 16, 400));
    layout->addWidget(new CustomAppBarWithTitle(title, true, [owner] {
        if (owner)
            owner->closeTaskForDayPage();
    }, actions));
    layout->addWidget(new TaskForDayPageContent(controller), 1);
}

void TaskForDayPage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child widget accepted arrives here, so pressing an empty part of the page
    // takes the focus from a text field.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
