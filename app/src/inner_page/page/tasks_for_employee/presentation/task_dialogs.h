#pragma once

#include "common/widgets/staff/select_executor_dialog_body.h"

#include <QString>

#include <functional>
#include <optional>

class ExecutorPickerState;
class OverlayEntry;
class QObject;
struct LayerCloser;
class TextEditingController;

// The dialogs that the task pages (the journal, the day list, a task's detail and its dates)
// show alike; each returns its layer.
namespace TaskDialogs {

// What an executor dialog of one page does: its search field, its actions (their cancel and
// confirm texts are the same everywhere) and what its list shows, read again whenever what it
// reads changes (nothing once the page is gone: the list stays as it is).
struct ExecutorDialogParts {
    TextEditingController *search = nullptr;
    SelectExecutorDialogBody::Actions actions;
    std::function<std::optional<SelectExecutorDialogBody::State>()> state;
};

// The executor dialog, 500 wide and as high as its list; `parts` is given the dialog's closer.
OverlayEntry *showExecutorDialog(const QString &objectName,
                                 const std::function<ExecutorDialogParts(const LayerCloser &close)> &parts);
// The staff the picker lists, and whether it is still loading; nobody ticked.
SelectExecutorDialogBody::State executorListOf(const ExecutorPickerState &picker);
// Ticks the one person chosen, if any.
std::function<bool(const Me &)> ticksOne(const std::optional<Me> &chosen);

// What deleting a task from one page does. Each is called only while the page's owner lives.
struct DeleteTaskQuestion {
    QString objectName;
    QString varietyName;
    // The page saves or deletes: the confirm waits (and does nothing when tapped).
    std::function<bool()> isBusy;
    // Cancel calls a running deletion off, before the dialog closes.
    std::function<void()> onCancel;
    std::function<void(const LayerCloser &close)> onDelete;
};

// The red "Delete task?" naming the task's variety; its confirm loads while `isBusy` holds.
OverlayEntry *showDeleteTaskDialog(QObject &owner, DeleteTaskQuestion question);

} // namespace TaskDialogs
