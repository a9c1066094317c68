// The task templates of the stages and the task editor that changes them; the stages'
// plant-protection treatments, kept in memory, and the treatment editor.
#include "tech_maps/application/choose_step_controller.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/tech_map_hooks.h"

// Rebuilds the lists from the loaded map and replaces the property whole, so templates held only
// in `tasksByStage` do not survive a call. An initial stage gets no entry, and `_openTaskEditor`
// therefore leaves that stage's own templates as the map has them.
void ChooseStepController::_initTasksFromStages()
{
    QMap<QString, QList<TaskTemplateModel>> byStage;
    for (const StageModel &stage : choose_step::stagesOf(techmap.value())) {
        if (stage.type != StageType::initial)
            byStage.insert(stage.id, stage.taskTemplates);
    }
    tasksByStage = byStage;
}

QList<TaskTemplateModel> ChooseStepController::tasksForStage(const QString &stageId) const
{
    // A stage without an entry gives an empty list.
    return tasksByStage.value().value(stageId);
}

void ChooseStepController::addTask(const QString &stageId, const TaskTemplateModel &task)
{
    // The lists are edited in a copy that is assigned back whole; changing the result of `value()`
    // alone would not reach the property. The id is not checked here: the update branch of
    // `handleTaskResult` looks it up before it chooses between adding and updating.
    auto byStage = tasksByStage.value();
    byStage[stageId].append(task);
    tasksByStage = byStage;
}

void ChooseStepController::updateTask(const QString &stageId, const TaskTemplateModel &task)
{
    auto byStage = tasksByStage.value();
    QList<TaskTemplateModel> &list = byStage[stageId];
    // The match is replaced in place, so the task keeps its position in the list. With an unknown
    // id the copy is dropped and the property stays untouched, which is why callers must add such
    // a task themselves.
    for (TaskTemplateModel &existing : list) {
        if (existing.id == task.id) {
            existing = task;
            tasksByStage = byStage;
            return;
        }
    }
}

// Removes each template with that id and writes the list back even when none matched. A stage that
// had no entry has an empty one afterwards.
void ChooseStepController::deleteTaskById(const QString &stageId, const QString &taskId)
{
    auto byStage = tasksByStage.value();
    QList<TaskTemplateModel> list = byStage.value(stageId);
    list.removeIf([&taskId](const TaskTemplateModel &task) { return task.id == taskId; });
    byStage.insert(stageId, list);
    tasksByStage.setValue(byStage);
}

// Applies what the task editor reports: a map with `action`, `stageId` and, depending on the
// action, `taskTemplate`, `prevStageId` or `taskId`. A result that is no map turns into an empty
// one and ends at the first check.
void ChooseStepController::handleTaskResult(const QVariant &result)
{
    const QVariantMap map = result.toMap();
    const QString action = map.value(QStringLiteral("action")).toString();
    const QString stageId = map.value(QStringLiteral("stageId")).toString();
    if (action.isEmpty() || stageId.isEmpty())
        return;
    const QVariant templateValue = map.value(QStringLiteral("taskTemplate"));
    // The type must match exactly; a missing template is an invalid variant and fails this test
    // too.
    const bool hasTemplate = templateValue.metaType() == QMetaType::fromType<TaskTemplateModel>();
    if (action == QStringLiteral("create")) {
        if (hasTemplate)
            addTask(stageId, templateValue.value<TaskTemplateModel>());
    } else if (action == QStringLiteral("update")) {
        if (!hasTemplate)
            return;
        const TaskTemplateModel task = templateValue.value<TaskTemplateModel>();
        const QString previous = map.value(QStringLiteral("prevStageId")).toString();
        // A task moved to another stage leaves its old list first. With `prevStageId` "a" and
        // `stageId` "b" it is deleted from "a", is not found in "b" and so is appended there.
        if (!previous.isEmpty() && previous != stageId)
            deleteTaskById(previous, task.id);
        const QList<TaskTemplateModel> current = tasksForStage(stageId);
        // An update may concern a task this list does not hold, after a move for instance.
        // `updateTask` would silently ignore it, so the id decides between replacing and adding.
        const bool known = std::any_of(current.cbegin(), current.cend(),
                                       [&task](const TaskTemplateModel &t) { return t.id == task.id; });
        if (known)
            updateTask(stageId, task);
        else
            addTask(stageId, task);
    } else if (action == QStringLiteral("delete")) {
        const QVariant id = map.value(QStringLiteral("taskId"));
        if (id.metaType() == QMetaType::fromType<QString>())
            deleteTaskById(stageId, id.toString());
    }
}

void ChooseStepController::toAddTaskPage(const StageModel &stage)
{
    _openTaskEditor(stage, std::nullopt);
}

void ChooseStepController::toDetailsPage(const StageModel &stage, const TaskTemplateModel &task)
{
    _openTaskEditor(stage, task);
}

void ChooseStepController::_openTaskEditor(const StageModel &stage, const std::optional<TaskTemplateModel> &task)
{
    const TechMapHooks &hooks = TechMapHooks::installed();
    // The permission check stands last, so it runs only when a task editor is installed and a map
    // is loaded.
    if (!hooks.openTaskEditor || !techmap.value() || !_mayEditOrTellWhyNot())
        return;
    // The editor gets the templates as this editor lists them, those made since the map was
    // read among them: a creation that failed looks for its template among the ones not listed.
    TechmapModel map = *techmap.value();
    // `map` is a copy, so the lists put into it do not change the controller's own map. Stages
    // without an entry keep the templates they came with.
    if (map.stages)
        for (StageModel &each : *map.stages)
            if (tasksByStage.value().contains(each.id))
                each.taskTemplates = tasksForStage(each.id);
    // The stage is handed over separately from the map and needs the same current list, or the two
    // would disagree.
    StageModel shown = stage;
    if (tasksByStage.value().contains(stage.id))
        shown.taskTemplates = tasksForStage(stage.id);
    // The task editor may report again after its sheet has gone (photos still uploading).
    QPointer<ChooseStepController> self(this);
    hooks.openTaskEditor({.growingArea = growingArea(), .techmap = map, .stage = shown,
                          .taskTemplate = task, .wide = CustomSizeSelection::isMoreThen550(),
                          .fullScreen = sectionNavigation() == SectionNavigation::create,
                          .onResult = [self](const QVariant &result) {
                              // The pointer turns null once the controller is destroyed;
                              // `isClosed` covers the time when it is closed but still exists.
                              if (self && !self->isClosed())
                                  self->handleTaskResult(result);
                          },
                          .saveLanes = _saveLanes});
}

void ChooseStepController::initPppsBuckets(const QList<StageModel> &stages)
{
    // After a copy the treatments follow their stage to its new id.
    for (auto it = _copiedStageIdMap.cbegin(); it != _copiedStageIdMap.cend(); ++it) {
        // A list is moved only while the new id has none, so a repeated call cannot overwrite
        // treatments entered after the copy. With s1 mapped to s9 and two treatments under s1, s9
        // gets both and s1 loses its entry; the next call finds nothing to move.
        if (_pppsByStage.contains(it.key()) && !_pppsByStage.contains(it.value()))
            _pppsByStage.insert(it.value(), _pppsByStage.take(it.key()));
    }
    for (const StageModel &stage : stages) {
        if (!_pppsByStage.contains(stage.id))
            _pppsByStage.insert(stage.id, {});
    }
    // The treatments live in a plain member, so this counter is what tells observers that they
    // changed. Each method that changes a list has to raise it.
    pppsRevision = pppsRevision.value() + 1;
}

PppTreatments ChooseStepController::pppsForStage(const QString &stageId)
{
    // The empty entry is made on first reading, which is why this method is not const. The counter
    // stays as it is, because the visible content has not changed.
    if (!_pppsByStage.contains(stageId))
        _pppsByStage.insert(stageId, {});
    return _pppsByStage.value(stageId);
}

void ChooseStepController::upsertPpp(const QString &stageId, const PppTreatment &treatment)
{
    // An unknown stage gets its list here. A treatment with a known id is replaced where it
    // stands, a new one goes to the end.
    PppTreatments &list = _pppsByStage[stageId];
    auto found = std::find_if(list.begin(), list.end(), [&treatment](const PppTreatment &p) { return p.id == treatment.id; });
    if (found != list.end())
        *found = treatment;
    else
        list.append(treatment);
    pppsRevision = pppsRevision.value() + 1;
}

void ChooseStepController::deletePpp(const QString &stageId, const QString &treatmentId)
{
    _pppsByStage[stageId].removeIf([&treatmentId](const PppTreatment &p) { return p.id == treatmentId; });
    pppsRevision = pppsRevision.value() + 1;
}

// The treatment editor opened from the list of a stage: its result replaces the treatment of
// the same id in the stage's list, or is added.
QCoro::Task<> ChooseStepController::editPppFromSettings(QString stageId, std::optional<PppTreatment> treatment)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    // Taken before the wait, because the controller may be gone by the time the page returns. No
    // member may be touched after the wait until `alive` has been asked.
    const auto alive = aliveGuard();
    QVariantMap arguments{{QStringLiteral("stageId"), stageId}};
    // The key is present only when an existing treatment is edited.
    if (treatment)
        arguments.insert(QStringLiteral("ppp"), QVariant::fromValue(*treatment));
    auto opening = navigator->toNamed(RouteName::pppDetailedPage, arguments);
    const QVariant result = co_await opening;
    if (!alive())
        co_return;
    // A page left without a treatment returns another type or nothing, and the list stays as it
    // is.
    if (result.metaType() == QMetaType::fromType<PppTreatment>())
        upsertPpp(stageId, result.value<PppTreatment>());
}
