#pragma once

#include "common/widgets/swipe_pager.h"

#include <QDate>
#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <optional>

class QScrollArea;
class TaskForDayPageController;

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
