#pragma once

#include <functional>

class OverlayEntry;
class QString;
class TaskDetailPageController;

// The confirmations of the task detail; each returns its layer.
namespace TaskDetailDialogs {

// "Make a copy?": its button closes the dialog and opens the editor with the copy.
OverlayEntry *showCopyDialog(std::function<void()> onCopy);
// Red; its confirm loads while the detail saves or deletes, Cancel calls the deletion off.
OverlayEntry *showDeleteDialog(TaskDetailPageController &controller, const QString &cropName);

} // namespace TaskDetailDialogs
