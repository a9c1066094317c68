#pragma once

#include "common/widgets/text_fields/growing_text_edit.h"

#include <QPointer>
#include <QWidget>

class JournalPageController;
struct Task;
class TaskDetailPageController;

// The side sheet's inline editor: the header "View task" with the save state, the fields
// (description, section, stage, dates, priority), a band, the author, the instruction and the
// photos, and delete and copy at the bottom. Every committed change saves itself.
class TaskDetailPageLarge : public QWidget {
    Q_OBJECT
public:
    explicit TaskDetailPageLarge(TaskDetailPageController &controller, QWidget *parent = nullptr);

    GrowingTextEdit *descriptionField() const { return _description; }
    GrowingTextEdit *instructionField() const { return _instruction; }

private:
    QPointer<TaskDetailPageController> _controller;
    GrowingTextEdit *_description = nullptr;
    GrowingTextEdit *_instruction = nullptr;
};

// The side sheet "detailTask" from the right: a new detail controller for the task, registered
// while the sheet is open (an older one is deleted first); a tap beside the sheet asks to leave.
TaskDetailPageController *showTaskDetailSheet(JournalPageController *journal, const Task &task);
