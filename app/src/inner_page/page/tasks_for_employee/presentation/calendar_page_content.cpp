/*
 * Wires a month list to the journal controller and places it according to the window's width. The
 * list pulls its titles, dots and today mark through callbacks held in its look, while a tap goes
 * the other way and toggles the marked date on the controller. A change of the task list only
 * triggers a repaint, which asks for the dots again.
 */
#include "inner_page/page/tasks_for_employee/presentation/calendar_page_content.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/month_list.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CalendarPageContent::CalendarPageContent(JournalPageController &journal, QWidget *parent)
    : QWidget(parent)
    , _journal(&journal)
{
    setObjectName(QStringLiteral("CalendarPageContent"));
    // The dot callback holds this guarded pointer, so a paint after the controller has gone gives
    // no dot instead of reading a dead object.
    QPointer<JournalPageController> owner(&journal);
    MonthList::Look look;
    look.title = [](const QDate &firstDay) { return JournalRules::monthTitle(firstDay); };
    look.titleInset = [](int column, double width, double titleWidth) { return JournalRules::monthTitleInset(column, width, titleWidth); };
    look.dot = [owner](const QDate &day) -> std::optional<QColor> { return owner ? owner->getColoredTaskByDate(day) : std::nullopt; };
    look.isToday = [](const QDate &day) { return day == journalToday(); };
    _calendar = new MonthList(journalToday(), look);
    _calendar->setObjectName(QStringLiteral("NavigationCalendarForContent"));
    connect(_calendar, &MonthList::dayTapped, this, [this](const QDate &day) {
        if (_journal)
            _journal->toggleMarkedDate(day);
    });
    // The dots follow the task list for as long as this page lives.
    _tasksNotifier = journal.tasks.addNotifier([this] { _calendar->update(); });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The width is asked once, here, so one instance keeps its arrangement for life.
    if (CustomSizeSelection::isMoreThen550()) {
        auto *column = new QWidget;
        column->setFixedWidth(550);
        column->setStyleSheet(QStringLiteral("border-right: 1px solid #DCDCDC;"));
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(_calendar);
        layout->addWidget(column);
        // The stretch takes all width beyond 550, which keeps the column at the left.
        layout->addStretch(1);
    } else {
        // The weekday header stands above the pager (AdditionalListHeader).
        layout->addWidget(_calendar, 1);
    }
}
