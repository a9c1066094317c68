#pragma once

#include "common/models/task_model.h"
#include "common/widgets/containers/tap_area.h"

#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class ExecutorContainer;
class QHBoxLayout;
class QVBoxLayout;
class TaskForDayPageController;

// The wide day table's columns: check, section, priority, executor, description.
constexpr std::array<int, 5> dayColumnWidths{34, 240, 34, 240, 532};
constexpr int dayTableWidth = 34 + 240 + 34 + 240 + 532;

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

// How tall a day row is at a width, from what it shows, without making it.
int dayRowHeight(const DayRowLook &look, bool wide, int width, int padding);
DayRowLook dayRowLook(const DayTask &row, QString section, bool isLast);

QWidget *buildDayTasksTableHeader();
