#pragma once

class JournalPageController;
class TaskForDayPageController;
class OverlayEntry;
class QWidget;

// The journal's pickers and dialogs: the stage picker (a drop-down under the field on wide
// windows, a wheel rising from the bottom on narrow ones), the executor filter dialog and the
// confirmation that starts generating tasks from the maps.
namespace JournalDialogs {

void openStagePicker(JournalPageController &journal, QWidget *anchor);
OverlayEntry *showExecutorDialog(JournalPageController &journal);
// The same filter dialog over the day list's executors.
OverlayEntry *showExecutorDialog(TaskForDayPageController &dayTasks);
OverlayEntry *showGenerateDialog(JournalPageController &journal);

} // namespace JournalDialogs
