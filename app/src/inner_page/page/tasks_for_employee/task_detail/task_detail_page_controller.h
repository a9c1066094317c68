#pragma once

#include "common/domain/tasks/tasks_repository.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"
#include "platform/async/clock.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"
#include "platform/overlay/overlay_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class JournalPageController;

// One save of the shown task: the form to send, or why it cannot be sent (a section chosen
// without a stage), which the lane answers as a failure without a request.
struct TaskDetailEdit {
    std::optional<TaskCreate> body = {};
    QString unsendable = {};
};
using TaskDetailSaveLane = SaveLane<TaskDetailEdit, Result<TaskUpdateResult, TaskFailure>>;

// One photo change: the photos as the form holds them, the server ones kept and the files new.
struct TaskPhotosEdit {
    QString taskId = {};
    QList<TaskPhoto> form = {};
};
using TaskPhotosLane = SaveLane<TaskPhotosEdit, Result<QList<TaskPhoto>, TaskFailure>>;

// What an opener hands the detail directly (the side sheet). A route detail gets none of them
// and reads the route's "task".
struct TaskDetailArguments {
    std::optional<Task> task = {};
    // The detail lives in the side sheet "detailTask" and saves itself.
    bool sideSheet = false;
    QPointer<JournalPageController> journal = {};
    std::optional<RetryOptions> retryOptions = {};
};

// The detail of one task of the open growing area. On a narrow window it is a read view with
// an edit button (the route "/taskDetail"); in the wide side sheet it is a form that saves
// itself: every committed change asks for a save after a 250 ms pause, photos go to the images
// resource after a 500 ms pause. Both go by the task's save lanes, which the journal keeps: one
// request of each at a time, the newest change waiting behind it; closing the sheet hands them
// over, so what waits is still sent, and a sheet opened again on the task joins them. The
// journal and the day list follow every change of the shown task.
class TaskDetailPageController : public Controller {
    Q_OBJECT
public:
    explicit TaskDetailPageController(TaskDetailArguments arguments = {});

    static inline const QString cancelledByUser = QStringLiteral("Cancelled by user");
    static constexpr std::chrono::milliseconds saveDelay{250};
    static constexpr std::chrono::milliseconds photoSyncDelay{500};
    static constexpr std::chrono::milliseconds savedVisibleFor{2000};
    static constexpr std::chrono::milliseconds editedToastInterval{1400};

    // --- the shown task; present from onInit on ---
    QProperty<Task> task;
    std::optional<TaskCreate> taskSnapshot;
    bool hasTask() const { return _hasTask; }
    bool isSideSheet() const { return _sideSheet; }

    // --- the form ---
    QProperty<QString> description;
    QProperty<QString> instruction;
    QProperty<TaskPriority> priority{TaskPriority::medium};
    QProperty<QList<TaskPhoto>> photos;
    QProperty<QList<TaskDeadline>> schedule;
    QProperty<std::optional<SectionModel>> selectedSection;
    QProperty<std::optional<SimpleStage>> selectedStage;
    QProperty<bool> sectionPickerOpen{false};
    QProperty<bool> stagePickerOpen{false};
    // The view tells which text field holds the focus: a reply never replaces its text.
    bool descriptionFocused = false;
    bool instructionFocused = false;

    // --- save state (the header reads these) ---
    QProperty<bool> isSaving{false};
    QProperty<bool> photosUploading{false};
    QProperty<bool> savedVisible{false};
    QProperty<bool> errorVisible{false};
    int saveGeneration() const { return _saveGeneration; }
    bool saveBusy() const { return _lane && _lane->isSending(); }

    // The open growing area's sections and the area itself, read live from the inner page.
    QList<SectionModel> sections() const;
    std::optional<GrowingAreaModel> growingArea() const;

    // --- the form's operations ---
    void setPriority(TaskPriority value);
    void updateSelectedSection(const std::optional<SectionModel> &section);
    void updateSelectedStage(const SimpleStage &stage);
    // A text field lost the focus: its text is sent when it differs from the shown task's.
    void descriptionEditingFinished();
    void instructionEditingFinished();
    QCoro::Task<> pickPhotos();
    void removePhoto(int index);
    bool isPhotoUploading(int index) const;
    void openPhotoViewer(int index) const;
    bool showSecondPartOfDetails() const;

    // --- saving ---
    void updateTaskRequest();
    void retrySave();
    // The form as the task to send; throws std::runtime_error for a section without a stage.
    TaskCreate buildTaskCreate() const;
    bool hasUnsavedChanges() const;
    bool hasScheduleChanges() const;
    bool hasPhotosChanges() const;

    // --- the shown task changed elsewhere ---
    void updateTask(const Task &changed);
    void applyUpdateResult(const TaskUpdateResult &result);
    // The date picker replaced the schedule before its own save; `revert` undoes it.
    void applyPickedSchedule(const QList<TaskDeadline> &picked);

    // --- leaving, editing, copying, deleting ---
    void back();
    QCoro::Task<> toEditTaskPage();
    void duplicateTask();
    void toDuplicateTask();
    void deleteTaskDialog();
    // `onSuccess` closes the confirmation once the task is gone.
    QCoro::Task<> deleteTask(std::function<void()> onSuccess = {});
    void cancelDeleteTaskRequest();
    // The variety of the task's section, "" for a task of the whole area or an unknown section.
    QString cropName() const;
    QCoro::Task<> addDates();

protected:
    void onInit() override;
    void onClose() override;

private:
    void fillForm(const TaskCreate &from, const std::optional<TaskCreate> &baseline,
                  const std::optional<QList<TaskPhoto>> &shownPhotos);
    void syncTaskAcrossLists(const Task &shown, bool isSwitch) const;
    void closeCurrentView();
    bool shouldAskBeforeClosing() const;
    TasksRepository repository() const;

    void joinLanes();
    TaskDetailEdit editOfForm() const;
    void saveStarted(const TaskDetailEdit &sent);
    void saveAnswered(const TaskDetailEdit &sent, const Result<TaskUpdateResult, TaskFailure> &reply, bool newerWaiting);
    void setSavedVisible();
    void setErrorVisible();
    void showTaskEditedThrottled();

    void scheduleImagesSync();
    void photosAnswered(const TaskPhotosEdit &sent, const Result<QList<TaskPhoto>, TaskFailure> &reply, bool newerWaiting);
    // True when the form differs from what was last sent (or the shown task), busy or not.
    bool formDiffersFromSent() const;
    // A task of a section the open area does not list (yet): a save keeps the task's own
    // target instead of moving it to the whole area.
    bool keepsOwnTarget() const;

    TaskDetailArguments _given;
    bool _hasTask = false;
    bool _sideSheet = false;
    std::optional<RetryOptions> _retryOptions;
    QPointer<JournalPageController> _journal;

    std::shared_ptr<TaskDetailSaveLane> _lane;
    int _saveGeneration = 0;
    // The task the running save sent: what a reply may replace without losing an edit.
    std::optional<TaskCreate> _sent;
    // This sheet has sent a form of its own to the lane.
    bool _editedHere = false;
    std::unique_ptr<ClockTimer> _savedTimer;
    std::optional<QDateTime> _nextToastAt;

    std::shared_ptr<TaskPhotosLane> _photoLane;
    bool _applyingRemoteUpdate = false;
    bool _picking = false;

    std::optional<CancelToken> _deleteCancelToken;
    QPointer<OverlayEntry> _dialog;
    std::vector<QPropertyNotifier> _watchers;
};
