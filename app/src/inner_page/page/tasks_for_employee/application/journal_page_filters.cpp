// The journal's filters (varieties, stage, executors, search) with the current-stages default,
// and the titles the rows look up through the sections.

#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"

#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <algorithm>

// --- filters ---

std::optional<SectionStageSelection> JournalPageController::buildCurrentStagesSelection(const QList<SectionModel> &over) const
{
    // Without sections there is no default to build, so the selection stays absent and
    // ensureCurrentStagesSelection tries again at the next filtering.
    if (over.isEmpty())
        return std::nullopt;
    QList<SectionStageSelection> items;
    for (const SectionModel &section : over) {
        // The map's record of the current stage is preferred. When the map does not hold that id,
        // the section's own record stands in, so that each section still gives one item: stage s2
        // over the map [s1, s2] takes the map's s2, over [s1] the section's s2.
        const auto onMap = std::find_if(section.techmap.stages.cbegin(), section.techmap.stages.cend(),
                                        [&](const SimpleStage &stage) { return stage.id == section.stage.id; });
        const SimpleStage &stage = onMap != section.techmap.stages.cend() ? *onMap : section.stage;
        items.append(SectionStageSelection::single(section.id, stage, stage.name));
    }
    const QString title = translate(over.size() == 1 ? QStringLiteral("current_stage") : QStringLiteral("current_stages"));
    return SectionStageSelection::multiple(title, items);
}

// Fills in the default only where no stage is selected, so a choice already made survives.
// updateFilteredTasks calls it first on each run, which brings the default back after a sync
// dropped a selection whose section is gone.
void JournalPageController::ensureCurrentStagesSelection()
{
    if (!selectedStage.value())
        selectedStage = buildCurrentStagesSelection(sections());
}

// Rebuilds the default over all sections, whatever varieties are selected; a single picked stage
// is left alone. addTask and updateTask call syncSelectedStageWithSections right after it, which
// narrows the default to the selected varieties again.
void JournalPageController::refreshCurrentStagesSelectionIfNeeded()
{
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current || current->isCurrent())
        selectedStage = buildCurrentStagesSelection(sections());
}

// Carries the selection over to the present section records. An absent selection stays absent
// here, since creating the default is left to ensureCurrentStagesSelection.
void JournalPageController::syncSelectedStageWithSections()
{
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current)
        return;
    const QList<SectionModel> all = sections();
    const QList<SectionModel> inView = taskFilter.selectedVarieties().isEmpty() ? all : taskFilter.selectedVarieties();
    if (inView.isEmpty()) {
        selectedStage = std::nullopt;
        return;
    }
    if (current->isCurrent()) {
        selectedStage = buildCurrentStagesSelection(inView);
        return;
    }
    // The section is looked up among all sections, not just those in view, so a picked stage is
    // kept even when the selected varieties leave its section out. It is dropped only when the
    // section itself no longer exists.
    const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == current->sectionId(); });
    if (section == all.cend()) {
        selectedStage = std::nullopt;
        return;
    }
    const auto onMap = std::find_if(section->techmap.stages.cbegin(), section->techmap.stages.cend(),
                                    [&](const SimpleStage &stage) { return stage.id == current->stage().id; });
    // A stage that has left the map keeps the copy held by the selection, so the filter goes on
    // matching tasks by that stage's id.
    const SimpleStage stage = onMap != section->techmap.stages.cend() ? *onMap : current->stage();
    const QString name = JournalRules::stageName(stage);
    // With one section in view the stage name is enough; with several, the section's name goes in
    // front to tell equal stage names apart, as in "Tomato: Growth".
    const QString title = inView.size() == 1 ? name : section->displayName() + QStringLiteral(": ") + name;
    selectedStage = SectionStageSelection::single(section->id, stage, title);
}

void JournalPageController::syncFiltersAfterSectionsChanged(bool resetStageSelection)
{
    // The set keeps records by identity: swap the old records for the new ones.
    taskFilter.rebindVarietiesQuietly(sections());
    // Runs after the rebinding because the sync reads the selected varieties and would otherwise
    // build its titles and items from the old records. A reset discards even a picked stage in
    // favour of the default over all sections.
    if (resetStageSelection)
        selectedStage = buildCurrentStagesSelection(sections());
    else
        syncSelectedStageWithSections();
    filterRevision = filterRevision.value() + 1;
    updateFilteredTasks();
    applyNotesFilter();
    emit subPageUpdated();
}

// Drops varieties, executors, search text and picked stage together, then filters both lists
// again. The notes are included because they follow the selected varieties too. The stage is set
// before updateFilteredTasks, which would otherwise filter by the old one.
void JournalPageController::resetTaskFiltersToDefault()
{
    taskFilter.clearQuietly();
    executorPicker.cancelExecutorSelection({});
    taskSearchText = QString();
    selectedStage = buildCurrentStagesSelection(sections());
    filterRevision = filterRevision.value() + 1;
    updateFilteredTasks();
    applyNotesFilter();
}

bool JournalPageController::hasAdditionalTaskFilters() const
{
    if (!taskFilter.selectedVarieties().isEmpty() || !taskFilter.selectedExecutors().isEmpty())
        return true;
    if (!taskSearchText.value().trimmed().isEmpty())
        return true;
    // The stage counts as an extra filter only when it differs from what the default would be now
    // over all sections. No selection counts as no filter, while a selection that remains when
    // there are no sections to build a default from counts as one.
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current)
        return false;
    const std::optional<SectionStageSelection> fresh = buildCurrentStagesSelection(sections());
    return !fresh || !(*current == *fresh);
}

// A task must pass each filter that is set; an unset one lets it through. `search` has to arrive
// trimmed and in lower case, as updateFilteredTasks prepares it, because only the description is
// lowered here.
bool JournalPageController::passes(const Task &task, const QList<SectionModel> &all, const QString &search) const
{
    const QList<Me> &executors = taskFilter.selectedExecutors();
    if (!executors.isEmpty()) {
        // One deadline assigned to one of the chosen people is enough. A task without a schedule,
        // or with nobody assigned, therefore disappears as soon as an executor is chosen.
        bool any = false;
        for (const TaskDeadline &deadline : task.schedule) {
            if (!deadline.assigneeId)
                continue;
            any = any || std::any_of(executors.cbegin(), executors.cend(), [&](const Me &me) { return me.id == *deadline.assigneeId; });
        }
        if (!any)
            return false;
    }
    const SectionTarget *sectionTarget = task.target.section();
    if (const std::optional<SectionStageSelection> stage = selectedStage.value()) {
        if (task.target.growingArea()) {
            // A task for the whole growing area belongs to no section or stage, so it shows only
            // under the current-stages default and with no variety selected.
            if (!stage->isCurrent() || !taskFilter.selectedVarieties().isEmpty())
                return false;
        } else if (!sectionTarget || !sectionTarget->stageId) {
            return false;
        } else if (stage->isMultiple()) {
            // Section and stage must match within the same item. With the items (A, s1) and (B,
            // s2), a task for section A at stage s2 is left out although both ids occur.
            const auto &items = stage->items();
            if (!std::any_of(items.cbegin(), items.cend(), [&](const SectionStageSelection &item) {
                    return item.sectionId() == sectionTarget->sectionId && item.stage().id == *sectionTarget->stageId;
                }))
                return false;
        } else if (stage->sectionId() != sectionTarget->sectionId || stage->stage().id != *sectionTarget->stageId) {
            return false;
        }
    }
    if (!taskFilter.selectedVarieties().isEmpty()) {
        if (!sectionTarget)
            return false;
        // The id is resolved to the record in the present list because the varieties are kept as
        // records. A task whose section is no longer listed fails here.
        const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == sectionTarget->sectionId; });
        if (section == all.cend() || !taskFilter.isVarietySelected(*section))
            return false;
    }
    return search.isEmpty() || task.description.toLower().contains(search);
}

// Recomputes the shown list from scratch, in the order of `tasks`. Whatever changes the tasks, the
// selected stage or the executors has to call it afterwards. The result is assigned once at the
// end, so watchers don't see a half-filled list.
void JournalPageController::updateFilteredTasks()
{
    ensureCurrentStagesSelection();
    const QString search = taskSearchText.value().trimmed().toLower();
    const QList<SectionModel> all = sections();
    QList<Task> kept;
    for (const Task &task : tasks.value()) {
        if (passes(task, all, search))
            kept.append(task);
    }
    filteredTasks = kept;
}

void JournalPageController::toggleVariety(const SectionModel &section)
{
    taskFilter.toggleVariety(section);
}

void JournalPageController::updateSelectedStep(const SectionStageSelection &selection)
{
    selectedStage = selection;
    updateFilteredTasks();
}

QList<SectionStageSelection> JournalPageController::stageChoices() const
{
    const QList<SectionModel> sources = taskFilter.selectedVarieties().isEmpty() ? sections() : taskFilter.selectedVarieties();
    return JournalRules::stageChoices(sources);
}

void JournalPageController::executorPicking()
{
    // The picker starts from the confirmed executors; when it declines to open, neither a dialog
    // nor a staff request is started.
    if (!executorPicker.open(taskFilter.selectedExecutors()))
        return;
    // The dialog comes up before the staff is requested, so it is shown while the request still
    // runs.
    JournalDialogs::showExecutorDialog(*this);
    launch(fetchCompany(), QStringLiteral("fetchCompany"));
}

void JournalPageController::chooseExecutor()
{
    // The choice has to be taken out before the picker is emptied below, or the confirmed
    // executors would be lost.
    taskFilter.setExecutors(executorPicker.takeChoice());
    updateFilteredTasks();
    executorPicker.cancelExecutorSelection({});
}

// Hands the confirmed executors back to the picker, so the choice made in the dialog is abandoned
// and the task filter stays as it was.
void JournalPageController::cancelExecutorSelection()
{
    executorPicker.cancelExecutorSelection(taskFilter.selectedExecutors());
}

QCoro::Task<> JournalPageController::fetchCompany()
{
    return executorPicker.fetchCompany(_retryOptions.value_or(RetryOptions{}), aliveGuard());
}

// --- title look-ups ---

QString JournalPageController::getSectionTitle(const std::optional<QString> &sectionId) const
{
    if (!sectionId)
        return {};
    for (const SectionModel &section : sections()) {
        if (section.id == *sectionId)
            return section.displayName();
    }
    return {};
}

QString JournalPageController::getSectionTitleByTarget(const TaskTarget &target) const
{
    const SectionTarget *section = target.section();
    // A target with a section but no stage gives no title, even though its section could be found;
    // getStageTitleByTarget shows "-" for the same target.
    if (!section || !section->stageId)
        return {};
    return getSectionTitle(section->sectionId);
}

QString JournalPageController::getSectionTitleByTargetWithNullText(const TaskTarget &target) const
{
    const QString title = getSectionTitleByTarget(target);
    return title.isEmpty() ? QStringLiteral("-") : title;
}

QString JournalPageController::getStageTitleByTarget(const TaskTarget &target) const
{
    const SectionTarget *sectionTarget = target.section();
    if (!sectionTarget || !sectionTarget->stageId)
        return QStringLiteral("-");
    const QList<SectionModel> all = sections();
    const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == sectionTarget->sectionId; });
    if (section == all.cend())
        return QStringLiteral("-");
    // The section's own stage is tried before the map, so a current stage that is not on the map
    // still gets its name.
    if (section->stage.id == *sectionTarget->stageId)
        return JournalRules::stageName(section->stage);
    for (const SimpleStage &stage : section->techmap.stages) {
        if (stage.id == *sectionTarget->stageId)
            return JournalRules::stageName(stage);
    }
    return QStringLiteral("-");
}

QString JournalPageController::getTaskTitle(const std::optional<QString> &taskId) const
{
    if (!taskId)
        return {};
    for (const Task &task : tasks.value()) {
        if (task.id == *taskId)
            return task.description;
    }
    // An unknown task reads as an empty title. applyNotesFilter relies on this: an empty title
    // can't contain a non-empty search, so such a note is matched by its description alone.
    return {};
}

bool JournalPageController::getTaskStatus(const std::optional<QString> &taskId) const
{
    if (!taskId)
        return false;
    const QList<Task> list = tasks.value();
    // Only the task's own closing time counts. Closed deadlines in the schedule don't make the
    // result true, unlike in JournalRules::isTaskClosed.
    return std::any_of(list.cbegin(), list.cend(), [&](const Task &task) { return task.id == *taskId && task.closedAt; });
}
