#pragma once

#include "common/models/company_user_model.h"
#include "common/models/task_model.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/swipe_pager.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QProperty>
#include <QPropertyAnimation>
#include <QPropertyNotifier>
#include <QWidget>

#include <optional>

class TaskForDayPageController;

// The date line: ["Today, "] weekday day month year "yr.".
QString dayTaskDateLineText(const QDate &day, const QDate &today);

// One day of a week strip: the short weekday over the number in its 30 px box, coloured by
// today, selection, weekend and overdue. An overdue day carries a tooltip on wide strips.
class DayCell : public TapArea {
    Q_OBJECT
public:
    struct Marks {
        bool selected = false;
        bool today = false;
        bool overdue = false;
    };
    DayCell(const QDate &day, Marks marks, bool withTooltip, std::function<void()> onTap, QWidget *parent = nullptr);

    QDate day() const { return _day; }
    Marks marks() const { return _marks; }
    QSize sizeHint() const override { return {40, 56}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate _day;
    Marks _marks;
};

// The date line of the selected day.
class DateDisplayWidget : public JournalPart {
    Q_OBJECT
public:
    explicit DateDisplayWidget(TaskForDayPageController &controller, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<TaskForDayPageController> _controller;
};

// The narrow strip: one week of cells; a swipe moves the week and the selected day with it.
class WeeklyScroller : public JournalPart {
    Q_OBJECT
public:
    explicit WeeklyScroller(TaskForDayPageController &controller, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<TaskForDayPageController> _controller;
};

// The wide strip: arrows around one week (two above 1200 px), the date line below.
class WeeklyScrollerLarge : public JournalPart {
    Q_OBJECT
public:
    explicit WeeklyScrollerLarge(TaskForDayPageController &controller, QWidget *parent = nullptr);
    static int weeksShown(const QWidget *context);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Fades the date line out (or back in) and sets the bottom border, without a rebuild.
    void showScrolled(bool scrolled, bool animated);

    QPointer<TaskForDayPageController> _controller;
    int _weeks = 1;
    QPointer<QWidget> _line;
    QPointer<QPropertyAnimation> _fade;
    QPropertyNotifier _scrolledWatch;
};

// The rows of one day (the selected one without a date): filters, then a skeleton while
// loading, the empty state, or the rows as a list (narrow) or a table (wide).
class TaskForDayContent : public JournalPart {
    Q_OBJECT
public:
    TaskForDayContent(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<TaskForDayPageController> _controller;
    std::optional<QDate> _day;
    bool _wide;
};

// The narrow day pager: the day before, the day, the day after; a swipe selects the
// neighbour (moving the week when it leaves the strip) and the pager centres again.
class CircularPageView : public QWidget {
    Q_OBJECT
public:
    explicit CircularPageView(TaskForDayPageController &controller, QWidget *parent = nullptr);
    SwipePager *pager() const { return _pager; }

private:
    void fill();

    QPointer<TaskForDayPageController> _controller;
    QPointer<SwipePager> _pager;
    QPropertyNotifier _dayNotifier;
};

// The executor of a row: the avatar and name from the user cache (a placeholder while it
// looks the user up, once per assignee) and, for everybody but an employee, the support
// icon. Both open the contact dialog.
class ExecutorContainer : public QWidget {
    Q_OBJECT
public:
    ExecutorContainer(TaskForDayPageController &controller, std::optional<QString> assigneeId,
                      std::optional<QString> subtitle, bool expand, QWidget *parent = nullptr);

    QString shownName() const { return _name; }
    bool showsSupportIcon() const { return _support != nullptr; }
    void openContact();

private:
    QCoro::Task<> load();
    void showIdentity(const std::optional<AdditionalUserDataShort> &user);

    QPointer<TaskForDayPageController> _controller;
    std::optional<QString> _assigneeId;
    std::optional<QString> _subtitle;
    bool _expand;
    QString _name = QStringLiteral("—");
    QWidget *_support = nullptr;
};

QWidget *buildDayTaskListElement(TaskForDayPageController &controller, const DayTask &row, bool isLast, QWidget *context);
QWidget *buildDayTasksTableHeader();
QWidget *buildDayTaskTableRow(TaskForDayPageController &controller, const DayTask &row);
