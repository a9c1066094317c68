#pragma once

#include "common/widgets/text_fields/growing_text_edit.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class JournalPageController;
class OverlayEntry;
struct Task;
class TaskDetailPageController;

// The confirmations of the task detail; each returns its layer.
namespace TaskDetailDialogs {

// "Make a copy?": its button closes the dialog and opens the editor with the copy.
OverlayEntry *showCopyDialog(std::function<void()> onCopy);
// Red; its confirm loads while the detail saves or deletes, Cancel calls the deletion off.
OverlayEntry *showDeleteDialog(TaskDetailPageController &controller, const QString &cropName);

} // namespace TaskDetailDialogs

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
