#pragma once

#include <QPointer>
#include <QWidget>

class TaskForDayPageController;

// The tasks of one day, as the day page, the wide journal's day sub-page and the employee's
// tab show them. Wide: the week strip with the date line and the day's table. Narrow: the
// week strip, the date line and the day pager. The form follows the window across 550 px.
class TaskForDayPageContent : public QWidget {
    Q_OBJECT
public:
    explicit TaskForDayPageContent(TaskForDayPageController &controller, QWidget *parent = nullptr);

    bool isWideForm() const { return _wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    QPointer<TaskForDayPageController> _controller;
    QWidget *_body = nullptr;
    bool _wide = false;
    bool _built = false;
};

// The page of "/taskForDayPage" on narrow windows: the app bar with the title, back (to the
// main menu when the main menu opened the page first) and, for all but employees, the add
// action; then the day content.
class TaskForDayPage : public QWidget {
    Q_OBJECT
public:
    explicit TaskForDayPage(TaskForDayPageController &controller, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
