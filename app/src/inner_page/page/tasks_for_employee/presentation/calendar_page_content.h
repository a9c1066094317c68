#pragma once

#include <QPointer>
#include <QProperty>
#include <QWidget>

class JournalPageController;
class MonthList;

// The month calendar sub-page: on wide windows a 550 px column with a right border, on
// narrow ones the calendar alone. The days' dots follow the journal's task list.
class CalendarPageContent : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPageContent(JournalPageController &journal, QWidget *parent = nullptr);

    MonthList *calendar() const { return _calendar; }

private:
    QPointer<JournalPageController> _journal;
    MonthList *_calendar;
    QPropertyNotifier _tasksNotifier;
};
