#pragma once

#include "common/domain/tasks/tasks_repository.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"
#include "platform/async/clock.h"
#include "platform/async/retry.h"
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
// itself: every committed change asks for a save, saves wait for a 250 ms pause and a newer
// one calls off the one in flight; photos go to the images resource after a 500 ms pause.
// The journal and the day list follow every change of the shown task.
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
    bool saveBusy() const { return _saveBusy; }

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

    QCoro::Task<> runSave();
    void setSavedVisible();
    void setErrorVisible();
    void showTaskEditedThrottled();

    void scheduleImagesSync();
    QCoro::Task<> syncImagesToServer();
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

    std::unique_ptr<ClockTimer> _saveTimer;
    bool _saveBusy = false;
    int _saveGeneration = 0;
    // The task the running save sent: what a reply may replace without losing an edit.
    std::optional<TaskCreate> _sent;
    // The change the sheet closed with while a save ran, for that save to send after its reply.
    std::shared_ptr<std::optional<TaskCreate>> _afterFlight;
    std::unique_ptr<ClockTimer> _savedTimer;
    std::optional<QDateTime> _nextToastAt;

    std::unique_ptr<ClockTimer> _imageSyncTimer;
    std::optional<CancelToken> _imageSyncCancelToken;
    bool _imageSyncRunning = false;
    bool _applyingRemoteUpdate = false;
    bool _picking = false;

    std::optional<CancelToken> _deleteCancelToken;
    QPointer<OverlayEntry> _dialog;
    std::vector<QPropertyNotifier> _watchers;
};
