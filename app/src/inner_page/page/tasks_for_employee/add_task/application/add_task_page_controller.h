#pragma once

#include "common/domain/task_templates/task_templates_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/stage_model.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/clock.h"
#include "platform/async/save_lane.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_source.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_snapshot.h"
#include "inner_page/page/tasks_for_employee/add_task/application/template_autosave.h"
#include "inner_page/page/tasks_for_employee/add_task/application/template_change.h"

#include <QDateTime>
#include <QPointer>
#include <QProperty>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class JournalPageController;

// What an opener hands the editor directly (the side sheet). A route editor gets none of
// them and reads the route's arguments instead; a given value always wins.
struct AddTaskArguments {
    std::optional<AddTaskSource> source = {};
    std::optional<GrowingAreaModel> growingArea = {};
    std::optional<QList<SectionModel>> sections = {};
    std::optional<TaskCreate> taskCreate = {};
    std::optional<TechmapModel> techmap = {};
    std::optional<StageModel> stage = {};
    QPointer<JournalPageController> journal = {};
    // The editor lives in the side sheet "addTask" (its results travel by direct calls).
    bool sideSheet = false;
    // The result maps of a template ("create", "update", "delete").
    std::function<void(const QVariantMap &result)> onResult = {};
    // The save lanes of the templates' owner (the map editor): an autosave still running when
    // the sheet closes is answered to it, and a sheet opened again on the template joins it.
    std::weak_ptr<SaveLanes> saveLanes = {};
};

// The one controller behind every form that creates or changes a task or a task template
// of a map stage.
class AddTaskPageController : public TaskFormController {
    Q_OBJECT
public:
    explicit AddTaskPageController(AddTaskArguments arguments = {});

    // --- resolved inputs ---
    AddTaskSource source = AddTaskSource::create;
    GrowingAreaModel growingArea;
    std::optional<TaskCreate> taskCreate;
    std::optional<TechmapModel> techmap;
    std::optional<StageModel> stage;

    // --- the form ---
    QProperty<QString> description;
    QProperty<QString> instruction;
    QProperty<TaskPriority> priority{TaskPriority::medium};
    QProperty<QList<TaskDeadline>> schedule;
    QProperty<std::optional<SimpleStage>> selectedStage;

    QProperty<bool> isSubmitEnabled{false};
    QProperty<bool> isButtonLoading{false};
    QProperty<bool> isStagePickerOpen{false};
    QProperty<bool> isViewClosing{false};

    // --- the autosave of a template (the wide template editor) ---
    QProperty<bool> isAutosavePending{false};
    QProperty<bool> isSaving{false};
    QProperty<bool> isSavedVisible{false};
    QProperty<bool> hasSaveError{false};

    std::optional<QString> prevStageId;
    bool isClosing() const { return _isClosing; }
    bool isSideSheet() const { return _sideSheet; }
    bool hasAutosave() const { return _autosave; }

    bool isTechmapNavigationMode() const;
    bool isStageOnlyMode() const;
    QString getPageTitle() const;

    TaskFormSnapshot snapshotOfForm() const;
    const TaskFormSnapshot &committedSnapshot() const { return _snapshot; }
    bool hasUnsavedChanges() const;
    // The leave question for a new record ("exit_creation_title") rather than for changes.
    bool asksLeaveCreation() const;

    // The form as a task to send (the dates picker gets it too).
    TaskCreate buildTaskCreate() const;
    // The author a save sends, which the author row shows.
    QString shownAuthorId() const;
    TaskTemplateUpsert buildTaskTemplateUpsert(const QString &stageId) const;
    // The selected stage, else the stage the editor opened on.
    std::optional<QString> currentStageId() const;

    QCoro::Task<> submit();
    // Leaves the editor, first asking when there are unsaved changes (and not forced).
    void back(bool force = false, const QVariant &result = {});
    void backWithResult(const QVariantMap &result);
    void updateSelectedSection(const SectionModel &section) override;
    void selectStage(const SimpleStage &stage, const std::optional<QString> &sectionId = {});
    // The schedule picker: the sheet "calendar" on a wide window, else its route, whose
    // returned TaskCreate replaces the schedule.
    QCoro::Task<> openDates(bool wide);
    // The dates as the field shows them: "dd.MM" joined, empty for none.
    QString datesText() const;

    QCoro::Task<> deleteTask();
    void retrySave();

    // Task saves (create, day task, copy, edit).
    QCoro::Task<> addNewTask();
    QCoro::Task<> updateTask();
    // Template saves.
    QCoro::Task<> addNewTaskFromTechmap();
    QCoro::Task<> updateTaskFromTechmap();

    // The name the delete question shows: the area's trimmed name, else its id.
    QString deleteTargetName() const;

    static constexpr std::chrono::milliseconds autosaveDelay{800};
    static constexpr std::chrono::milliseconds savedVisibleFor{2000};
    static constexpr std::chrono::milliseconds editedToastInterval{1400};

signals:
    // The editor closed its view; a route page pops with the result.
    void closeRequested(const QVariant &result);

protected:
    void onInit() override;
    void onClose() override;

private:
    void initFromTaskCreate(const TaskCreate &task);
    void commitSnapshot() { _snapshot = snapshotOfForm(); }
    void recomputeSubmitEnabled();
    void closeCurrentView(const QVariant &result = {});
    bool canTouchUi() const;
    JournalPageController *journal() const;
    void applyCreatedTaskToLists(const Task &task) const;

    QCoro::Task<std::optional<QList<TaskPhoto>>> uploadTaskPhotos(QString taskId, QList<TaskPhoto> serverPhotos);
    QCoro::Task<std::optional<QList<TaskTemplateImageModel>>> uploadTemplatePhotos(TaskTemplateModel model, bool showEditedToast = false);
    void showTaskEditedThrottled();
    // A save that reached the backend: the loader goes, the editor closes with `result`, and
    // the success text follows (then the failure box when the photos did not go).
    void endWithSuccess(const QVariant &result, const QString &textKey, bool photosFailed);
    // A save or delete that failed: the loader goes, the failure box shows, the form stays.
    void endWithFailure();

    // False when the map is published and could not be copied, or its copy lacks the edited
    // template; otherwise the editor works on the copy from then on.
    QCoro::Task<bool> ensurePrivateTechmap();
    // The editor moves to its stage and template in a copy of the map.
    void followCopy(const TechmapModel &old, const TechmapModel &copy, const TemplateChange::InCopy &moved);
    // The start of a template's change by a button: the loader, then the map made the
    // company's own. None when the change ended there: the editor went meanwhile, the failure
    // box showed (the map not copied, no stage, or no template to change), or an emptied
    // description closed the editor (not for a delete).
    enum class TemplateChangeKind { create, update, remove };
    struct TemplateTarget {
        QString stageId;
        QString templateId; // empty for a create
    };
    QCoro::Task<std::optional<TemplateTarget>> beginTemplateChange(TemplateChangeKind kind);
    // The form's change to the edited template; none without a template or a stage.
    std::optional<TemplateChange::Request> templateChangeRequest() const;
    // The templates of the stage as the map editor listed them (or the map copy holds them).
    QStringList listedTemplateIds(const QString &stageId) const;
    void emitResult(const QVariantMap &result) const;

    void setupAutosave();
    // The template's lane, from the map editor's lanes when it gave them.
    std::shared_ptr<TemplateAutosaveLane> templateLane() const;
    void onAnyFieldChanged();
    // The form as it now stands becomes the autosave that waits (none: nothing to send).
    void queueAutosave();
    std::optional<TemplateAutosave> autosaveOfForm() const;
    void autosaveStarted(const TemplateAutosave &sent);
    void autosaveAnswered(const TemplateAutosave &sent, const TemplateAutosaveReply &reply, bool newerWaiting);
    void setSavedVisible();

    TasksRepository _tasks;
    TaskTemplatesRepository _templates;
    QPointer<JournalPageController> _journal;
    bool _sideSheet = false;
    std::function<void(const QVariantMap &)> _onResult;
    AddTaskArguments _given;

    TaskFormSnapshot _snapshot;
    bool _isClosing = false;
    bool _isInitializing = false;
    bool _followingCopy = false;
    bool _autosave = false;
    std::vector<QPropertyNotifier> _watchers;

    std::shared_ptr<TemplateAutosaveLane> _lane;
    // The form of the autosave in flight: what the backend holds once it is answered.
    std::optional<TaskFormSnapshot> _formInFlight;
    std::unique_ptr<ClockTimer> _savedTimer;
    std::optional<QDateTime> _nextEditedToastAt;
};
