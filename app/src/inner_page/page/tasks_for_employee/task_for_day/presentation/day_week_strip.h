#pragma once

#include "common/widgets/containers/tap_area.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QDate>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPropertyNotifier>
#include <QWidget>

#include <functional>

class QVBoxLayout;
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
