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

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

#include <array>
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

    QString shownKey() const override;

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
    QString shownKey() const override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Fades the date line out (or back in) and sets the bottom border, without a rebuild.
    void showScrolled(bool scrolled, bool animated);

    QPointer<TaskForDayPageController> _controller;
    int _weeks = 1;
    QPointer<QWidget> _line;
    QPointer<QPropertyAnimation> _fade;
    QPropertyNotifier _scrolledWatch;
};

// The rows of one day (the selected one without a date) in one vertical scroll made once:
// the filters, then a skeleton while loading, the empty state, or the rows as a list (narrow)
// or a table (wide). The rows are kept by their identity, so a tick or a saved task changes
// only its own row and the scroll stays where it was.
class TaskForDayContent : public QWidget {
    Q_OBJECT
public:
    TaskForDayContent(TaskForDayPageController &controller, std::optional<QDate> day, bool wide, QWidget *parent = nullptr);
    QScrollArea *scroll() const { return _scroll; }

private:
    QScrollArea *_scroll;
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
// looks the user up, once per container) and, for everybody but an employee, the support
// icon. The name, the avatar and the icon open the contact dialog, for every role.
class ExecutorContainer : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int gap = 4;                // avatar to name
        int supportLeft = 4;        // support icon insets
        int supportRight = 0;
        bool expand = false;        // the name takes the free width
    };
    ExecutorContainer(TaskForDayPageController &controller, std::optional<QString> assigneeId,
                      std::optional<QString> subtitle, Look look, QWidget *parent = nullptr);

    QString shownName() const { return _name; }
    bool showsSupportIcon() const { return _support != nullptr; }
    void setSubtitle(const std::optional<QString> &subtitle);
    void openContact();

private:
    QCoro::Task<> load();
    void showIdentity();

    QPointer<TaskForDayPageController> _controller;
    std::optional<QString> _assigneeId;
    std::optional<QString> _subtitle;
    Look _look;
    bool _loaded = false;
    std::optional<AdditionalUserDataShort> _user;
    QString _name = QStringLiteral("—");
    QWidget *_support = nullptr;
};

class CustomCheckBox;

// What a day row shows besides its check box and executor; a kept row builds its texts again
// only when this changed.
struct DayRowLook {
    QString section;
    QString description;
    TaskPriority priority = TaskPriority::medium;
    bool closed = false;
    bool overdue = false;
    QString closing;
    bool isLast = false;
    bool offersAdd = false;
    friend bool operator==(const DayRowLook &, const DayRowLook &) = default;
};

// What both forms of a day row share: the day task it shows, its check box (a tap only asks
// the controller; the box shows what the list holds), its executor, and a tap on the row that
// opens the day task.
class DayTaskRowBase : public TapArea {
    Q_OBJECT
public:
    const DayTask &dayTask() const { return _row; }

protected:
    DayTaskRowBase(TaskForDayPageController &controller, const DayTask &row, const QString &namePrefix, QWidget *parent);
    // Takes the day task as it is now and what it shows; true when that changed.
    bool take(const DayTask &row, const DayRowLook &look);

    QPointer<TaskForDayPageController> _controller;
    DayTask _row;
    CustomCheckBox *_check;
    ExecutorContainer *_executor = nullptr;
    std::optional<DayRowLook> _look;
};

// A row of the wide day table: check box, section with the overdue dot, priority, executor,
// description. setRow() feeds a kept row its day task as it is now.
class DayTaskTableRow : public DayTaskRowBase {
    Q_OBJECT
public:
    DayTaskTableRow(TaskForDayPageController &controller, const DayTask &row, QWidget *parent = nullptr);
    void setRow(const DayTask &row);

private:
    void showLook(const DayRowLook &look);

    QHBoxLayout *_cells;
    std::array<QWidget *, 3> _texts{}; // the section, priority and description cells, once shown
};

// An element of the narrow day list: the section title, the check box beside the description,
// the executor with the closing time or the priority, the overdue mark, then the rule or the
// add chip of the last element.
class DayTaskListElement : public DayTaskRowBase {
    Q_OBJECT
public:
    DayTaskListElement(TaskForDayPageController &controller, const DayTask &row, bool isLast, int padding, QWidget *parent = nullptr);
    void setRow(const DayTask &row, bool isLast);

private:
    void showLook(const DayRowLook &look);

    QVBoxLayout *_sectionSlot;
    QVBoxLayout *_descriptionSlot;
    QHBoxLayout *_trailingSlot;
    QVBoxLayout *_overdueSlot;
    QVBoxLayout *_footerSlot;
    int _padding;
};

QWidget *buildDayTasksTableHeader();
