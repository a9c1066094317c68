#pragma once

#include <QPointer>
#include <QWidget>

class CalendarDatePickerPageController;
class MonthCalendar;
class OverlayEntry;
struct TaskCreate;

namespace CalendarDatePickerViews {

// One person for the days picked from now on, from the selected company's staff.
OverlayEntry *showSelectExecutorDialog(CalendarDatePickerPageController &controller);

} // namespace CalendarDatePickerViews

// The picker's body at either width: on a wide window its own header ("Task due dates" and
// Done), then the weekday row, the endless month calendar and the executor for new days.
class CalendarDatePickerPageContent : public QWidget {
    Q_OBJECT
public:
    CalendarDatePickerPageContent(CalendarDatePickerPageController &controller, bool wide, QWidget *parent = nullptr);

    MonthCalendar *calendar() const { return _calendar; }

private:
    QPointer<CalendarDatePickerPageController> _controller;
    MonthCalendar *_calendar = nullptr;
};

// The route "/calendarDatePickerPage": "Select dates" with back (which saves changes as Done
// does) and Done over the content.
class CalendarDatePickerPage : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDatePickerPage(CalendarDatePickerPageController &controller, QWidget *parent = nullptr);
};

// The side sheet "calendar" from the left: a new picker controller for the task, registered
// while the sheet is open; a tap beside it closes the picker as its back arrow does. Opened
// beside the editor's or the detail's sheet, it fills the room that sheet leaves.
CalendarDatePickerPageController *showCalendarSheet(const TaskCreate &task, bool fillAvailableSpace = false);
