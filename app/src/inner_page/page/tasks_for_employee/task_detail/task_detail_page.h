#pragma once

#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>
#include <QWidget>

class TaskDetailPageController;

// The read view of one task: priority (and the done badge), the description, the section, the
// dates (grey and struck through once closed), then the instruction and the photos behind a
// band when there are any, and delete and copy at the bottom.
class TaskDetailReadContent : public JournalPart {
    Q_OBJECT
public:
    explicit TaskDetailReadContent(TaskDetailPageController &controller, QWidget *parent = nullptr);

protected:
    void read() override;
    void build(QVBoxLayout *layout) override;

private:
    QPointer<TaskDetailPageController> _controller;
};

// The route "/taskDetail": the app bar "Task" with back and edit over the read view, in a
// card 550 wide on a wide window.
class TaskDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit TaskDetailPage(TaskDetailPageController &controller, QWidget *parent = nullptr);
};
