/*
 * Drives a table that shows sections, or their sectors, as rows with stage bars over a range of
 * days, and changes stages from it. New sections, whether from the inner page or from a change
 * made here, go through rebuild(), which recomputes rows, bars and days together. A stage change
 * is a chain of coroutines: confirm, copy the map if it is published, save, then hand the new
 * section to the table, the inner page and the task filters. Steps that use the controller after a
 * wait first check that it is still alive.
 */
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_hooks.h"

#include "common/data/api_client.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/layer_closer.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/monitoring_table/dialogs/stage_with_register_dialog.h"
#include "inner_page/monitoring_table/models/monitoring_week.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/application/techmap_section_sync.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QCoroTimer>

#include <algorithm>

namespace {

const QString logTag = QStringLiteral("[AllStagesTable] ");

// Default retry settings, used for the three repositories when the constructor is given none.
RetryOptions standardRetry()
{
    return RetryOptions{};
}

// Returns the position of the first stage with this id, or none. Positions matter because a map
// and its copy are matched by them.
std::optional<int> indexOfStage(const QList<StageModel> &stages, const QString &id)
{
    for (qsizetype i = 0; i < stages.size(); ++i) {
        if (stages[i].id == id)
            return int(i);
    }
    return std::nullopt;
}

} // namespace

// --- rows and contexts ---

StageTableSectionRow StageTableSectionRow::make(const SectionModel &section,
                                                const std::optional<SectionSectorModel> &sector)
{
    QString name = section.displayName();
    // A sector with a blank name adds nothing, so the row then carries the section's name alone.
    if (sector && !sector->name.trimmed().isEmpty())
        name += u' ' + sector->name.trimmed();
    // The row id joins both ids, as in "s1:a", or "s1:no-sector" when there is no sector or its id
    // is empty. The open dialog finds its row again by this id after a rebuild, so it must not
    // depend on names or order.
    const QString sectorId = sector && !sector->id.isEmpty() ? sector->id : QStringLiteral("no-sector");
    return {.section = section, .sector = sector, .displayName = name, .id = section.id + u':' + sectorId};
}

std::optional<QString> EditableTechmapContext::mapStageId(const QString &shownStageId) const
{
    // Without a copy the shown map is the one edited, and the id comes back as it is, without a
    // check that it is on the map.
    if (!isCopy || shownTechmap.id == editableTechmap.id)
        return shownStageId;
    const QList<StageModel> shown = shownTechmap.stages.value_or(QList<StageModel>{});
    const QList<StageModel> editable = editableTechmap.stages.value_or(QList<StageModel>{});
    // In a copy the stages are matched by position. With a, b, c shown and x, y, z in the copy, b
    // is at position 1 and becomes y. The result is none when the id is not on the shown map or
    // the copy is too short to have that position.
    const std::optional<int> position = indexOfStage(shown, shownStageId);
    if (!position || *position >= editable.size())
        return std::nullopt;
    return editable[*position].id;
}

std::optional<StageModel> EditableTechmapContext::findStageByOldId(const QString &shownStageId) const
{
    const std::optional<QString> id = mapStageId(shownStageId);
    if (!id)
        return std::nullopt;
    const QList<StageModel> editable = editableTechmap.stages.value_or(QList<StageModel>{});
    // Looked up even after the mapping, since mapStageId() does not check the id of a map that was
    // not copied.
    if (const std::optional<int> at = indexOfStage(editable, *id))
        return editable[*at];
    return std::nullopt;
}

AllStagesTableHooks &AllStagesTableHooks::installed()
{
    // Created empty on first use, which is why syncSectionEverywhere() tests the hook before
    // calling it.
    static AllStagesTableHooks hooks;
    return hooks;
}

// --- the controller ---

AllStagesTableController::AllStagesTableController(QList<SectionModel> initialSections, double leftColumnWidth,
                                                   std::optional<RetryOptions> retryOptions)
    : sections(std::move(initialSections))
    , _leftColumnWidth(leftColumnWidth)
    , _techmapsRepository(TechmapsProvider(ApiClient::instance().httpClient(), retryOptions.value_or(standardRetry())))
    , _stagesRepository(StagesProvider(ApiClient::instance().httpClient(), retryOptions.value_or(standardRetry())))
    , _sectionsRepository(SectionsProvider(ApiClient::instance().httpClient(), retryOptions.value_or(standardRetry())))
{
}

// The dialog was opened with this controller, so one that is still open is closed here and does
// not outlive it.
AllStagesTableController::~AllStagesTableController()
{
    if (_stageDialog && !_stageDialog->isClosed())
        _stageDialog->close();
}

void AllStagesTableController::onInit()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Without an inner page controller the table keeps the sections given to the constructor and
    // has no time offset to work with.
    if (registry.isRegistered<InnerGrowingAreaPageController>()) {
        _inner = registry.find<InnerGrowingAreaPageController>();
        sections = _inner->sections.value();
        // addNotifier() does not call back for the present value, so that was read just above. The
        // returned handle must be kept, because the callback ends when the handle is destroyed or
        // replaced.
        _sectionsWatcher = _inner->sections.addNotifier([this] {
            if (!_inner)
                return;
            sections = _inner->sections.value();
            rebuild();
        });
    }
    rebuild();
}

void AllStagesTableController::onClose()
{
    // Replacing the handle ends the subscription, so later section changes on the inner page no
    // longer start a rebuild here.
    _sectionsWatcher = {};
    closeStageDialog();
}

std::optional<QString> AllStagesTableController::tzOffset() const
{
    // None without an inner page controller or an open growing area; the time helpers take that
    // none as it is.
    if (!_inner || !_inner->currentGrowingAreaModel.value())
        return std::nullopt;
    return _inner->currentGrowingAreaModel.value()->tzOffset;
}

DateTime AllStagesTableController::now() const
{
    return MonitoringTime::nowForOffset(tzOffset());
}

QDate AllStagesTableController::today() const
{
    return now().date();
}

QList<StageBarSegment> AllStagesTableController::getSegmentsForSection(const SectionModel &section) const
{
    // A section that is not in the table gives an empty list, because QHash::value() falls back to
    // a default-built one.
    return _segmentsBySection.value(section.id);
}

bool AllStagesTableController::isAtInitialStage(const SectionModel &section)
{
    return section.stage.type == StageType::initial;
}

QList<StageTableSectionRow> AllStagesTableController::buildDisplayRows(const QList<SectionModel> &list)
{
    QList<StageTableSectionRow> rows;
    for (const SectionModel &section : list) {
        // A section without sectors still gets one row. One with three sectors gets three rows and
        // none for itself.
        if (section.sectors.isEmpty()) {
            rows.append(StageTableSectionRow::make(section, std::nullopt));
            continue;
        }
        for (const SectionSectorModel &sector : section.sectors)
            rows.append(StageTableSectionRow::make(section, sector));
    }
    return rows;
}

// Finds the earliest start and the latest end over the bars, widens them when a section is at its
// initial stage, and lists the days in between. Only the two extremes count, so the unordered hash
// does no harm.
QList<QDate> AllStagesTableController::buildDays(const QList<SectionModel> &list,
                                                 const QHash<QString, QList<StageBarSegment>> &segmentsBySection,
                                                 const QDate &today)
{
    QDate first;
    QDate last;
    for (const QList<StageBarSegment> &segments : segmentsBySection) {
        for (const StageBarSegment &segment : segments) {
            // An overdue stage runs on until it is left: its bar reaches today.
            const QDate end = segment.isOverdue && segment.toDate < today ? today : segment.toDate;
            // An invalid date means no bar was seen yet, so the first bar sets both ends.
            if (!first.isValid() || segment.fromDate < first)
                first = segment.fromDate;
            if (!last.isValid() || end > last)
                last = end;
        }
    }
    if (std::any_of(list.begin(), list.end(), &AllStagesTableController::isAtInitialStage)) {
        // Room for the "select a stage" prompt around today.
        const QDate from = today.addDays(-2);
        const QDate to = today.addDays(3);
        // The prompt's range only widens what the bars gave. With today the 10th it is the 8th to
        // the 13th: bars from the 1st to the 12th give the 1st to the 13th, and no bars give just
        // the 8th to the 13th.
        first = first.isValid() ? std::min(first, from) : from;
        last = last.isValid() ? std::max(last, to) : to;
    }
    QList<QDate> days;
    // With no bars and no section at its initial stage there is no range, and the list stays
    // empty.
    if (!first.isValid() || !last.isValid())
        return days;
    // Both ends are included, so the 8th to the 13th makes six days.
    for (QDate day = first; day <= last; day = day.addDays(1))
        days.append(day);
    return days;
}

// Recomputes what is derived from sections, which must be set before the call. The order matters:
// the dialog check reads the new rows, and version goes up last, so a watcher of version finds
// rows, bars and days that belong together.
void AllStagesTableController::rebuild()
{
    const QList<SectionModel> list = sections.value();
    _rows = buildDisplayRows(list);
    // One builder serves the whole pass, so the bars and the day range are worked out from the
    // same moment, even around midnight.
    const StageSegmentBuilder builder(GrowingAreaTimeConverter::offsetMicroseconds(tzOffset()), now());
    _segmentsBySection.clear();
    for (const SectionModel &section : list)
        _segmentsBySection.insert(section.id, builder.forSection(section));
    _days = buildDays(list, _segmentsBySection, builder.today());
    closeStageDialogWhenItsRowWent();
    version = version.value() + 1;
}

std::optional<StageTableSectionRow> AllStagesTableController::heldRow(const QString &rowId) const
{
    for (const StageTableSectionRow &row : _rows)
        if (row.id == rowId)
            return row;
    return std::nullopt;
}

// Swaps in the section with the same id, keeping its place in the list. An id the table does not
// hold is ignored and nothing is added or rebuilt.
void AllStagesTableController::updateSection(const SectionModel &section)
{
    QList<SectionModel> list = sections.value();
    const auto it = std::find_if(list.begin(), list.end(), [&](const SectionModel &s) { return s.id == section.id; });
    if (it == list.end())
        return;
    *it = section;
    sections = list;
    rebuild();
}

// --- the stage dialog ---

std::optional<StageDialogContext> AllStagesTableController::resolveDialogContext(const StageTableSectionRow &row,
                                                                                 const StageBarSegment &segment,
                                                                                 const TechmapModel &techmap)
{
    const QList<StageModel> stages = techmap.stages.value_or(QList<StageModel>{});
    // Without the bar's stage on the map there is nothing to describe, and the caller opens no
    // dialog.
    const std::optional<int> at = indexOfStage(stages, segment.stageId);
    if (!at)
        return std::nullopt;
    // The bar's own stage stands in as the current one, with no next stage, until the section's
    // actual stage is found on the map.
    StageDialogContext context{.segment = segment, .row = row, .segmentStage = stages[*at],
                               .currentStage = stages[*at], .nextStage = std::nullopt, .techmap = techmap};
    if (const std::optional<int> current =
            indexOfStage(stages, StageSegmentBuilder::actualCurrentStageId(row.section))) {
        context.currentStage = stages[*current];
        // The last stage has no next one: on a map of four stages, position 2 gets position 3 as
        // its next, and position 3 gets none.
        if (*current + 1 < stages.size())
            context.nextStage = stages[*current + 1];
    }
    return context;
}

// The row and segment are taken by value because the coroutine is suspended while the map loads,
// and a rebuild in that time replaces the stored rows and bars.
QCoro::Task<> AllStagesTableController::showStageDialog(StageTableSectionRow row, StageBarSegment segment)
{
    const auto alive = aliveGuard();
    QString techmapId = row.section.techmap.id;
    auto loading = _techmapsRepository.getTechmapDetails(std::move(techmapId));
    const auto loaded = co_await std::move(loading);
    if (!alive())
        co_return;
    // A map that did not load counts as a map without stages.
    const TechmapModel techmap = loaded.isSuccess() ? loaded.value() : TechmapModel{};
    const std::optional<StageDialogContext> context = resolveDialogContext(row, segment, techmap);
    // A failed load ends here too, since an empty map holds no stage; the user sees no dialog and
    // only the log tells why.
    if (!context) {
        qCDebug(lcMonitoringTable).noquote() << logTag + u"the bar's stage is not on the map: "_qs << segment.stageId;
        co_return;
    }
    openStageDialog(*context);
}

void AllStagesTableController::openStageDialog(const StageDialogContext &context)
{
    // The previous dialog goes first, as there is one handle for it. The row and map ids are kept
    // so that a rebuild can tell whether the dialog still fits its row.
    closeStageDialog();
    _stageDialogRowId = context.row.id;
    _stageDialogTechmapId = context.row.section.techmap.id;
    _stageDialog = openStageWithRegisterDialog(*this, context);
}

void AllStagesTableController::closeStageDialogWhenItsRowWent()
{
    if (!_stageDialog || _stageDialog->isClosed())
        return;
    // A row can vanish, or its section can move to another map, for example to the copy of a
    // published one. The stages in the dialog would then belong to a map the section no longer
    // uses.
    const std::optional<StageTableSectionRow> row = heldRow(_stageDialogRowId);
    if (!row || row->section.techmap.id != _stageDialogTechmapId)
        closeStageDialog();
}

void AllStagesTableController::closeStageDialog()
{
    // Only the dialog this controller opened: closing "the topmost route" could take the
    // page itself away when the dialog was already gone.
    if (_stageDialog && !_stageDialog->isClosed())
        _stageDialog->close();
    _stageDialog = nullptr;
}

void AllStagesTableController::openStageSelectionPage(const SectionModel &section)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    // Does nothing unless the monitoring table's controller already exists.
    if (registry.isCreated<MonitoringTableController>())
        registry.find<MonitoringTableController>()->openStageSelectionForSection(section);
}

// Asks the user to confirm a stage change. The answer is true only when the confirm button was
// pressed; a dialog that could not be shown, another way of closing it, or a controller that went
// away in the meantime gives false.
QCoro::Task<bool> AllStagesTableController::confirm(QString stageName, QString sectionName)
{
    const auto alive = aliveGuard();
    closeStageDialog();
    // One turn of the event loop, so the stage dialog is gone before the question comes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!alive())
        co_return false;
    LayerCloser closer;
    auto entry = closer.entry;
    // The handlers are made before the overlay entry exists, so they share a holder that is filled
    // once showKitDialog() has returned. While the holder is empty a press does nothing.
    auto answer = [entry](bool value) {
        if (*entry)
            (*entry)->close(value);
    };
    OverlayEntry *dialog = showKitDialog([&]() -> DialogFrame * {
        return new CustomDialogDoneAndWhite(
            {.onCancel = [answer] { answer(false); },
             .onConfirm = [answer] { answer(true); },
             .cancelLabel = translate(QStringLiteral("stay_leave_dialog")),
             .confirmLabel = translate(QStringLiteral("monitoring_stage_action_confirmation_button")),
             .title = translate(QStringLiteral("monitoring_stage_action_confirmation_title")),
             .description = translate(QStringLiteral("monitoring_stage_action_confirmation_description"),
                                      {{QStringLiteral("stageName"), stageName},
                                       {QStringLiteral("sectionName"), sectionName}}),
             .onClose = closer});
    });
    if (!dialog)
        co_return false;
    *entry = dialog;
    const QVariant result = co_await dialog->result();
    if (!alive())
        co_return false;
    // The type is checked first, so a result that is not a bool counts as a no and is not
    // converted.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

// Gives the map that may be edited for this section. An unpublished map is used directly; for a
// published one the backend makes a copy for the section, and the published map stays unchanged.
// None means that the copy failed or the controller is gone.
QCoro::Task<std::optional<EditableTechmapContext>>
AllStagesTableController::prepareEditableTechmap(SectionModel section, TechmapModel shown)
{
    if (!section.techmap.isPublished)
        co_return EditableTechmapContext{.shownTechmap = shown, .editableTechmap = shown, .section = section};
    const auto alive = aliveGuard();
    QString sectionId = section.id;
    auto copying = _sectionsRepository.copyTechmapFromSection(std::move(sectionId));
    const auto copied = co_await std::move(copying);
    if (!alive() || !copied.isSuccess())
        co_return std::nullopt;
    // The section is taken from the answer, not from the argument, because it already points at
    // the copy and the next request is built from it.
    co_return EditableTechmapContext{.shownTechmap = shown, .editableTechmap = copied.value().techmap,
                                     .section = copied.value().section, .isCopy = true};
}

// Sends the section with the given stage and returns it as the backend answers. The table is not
// touched here; finishChange() passes the result on.
QCoro::Task<std::optional<SectionModel>> AllStagesTableController::refreshSectionWithStageId(SectionModel section,
                                                                                             QString stageId)
{
    const auto alive = aliveGuard();
    CreateSectionModel body = InnerHousekindPageController::nextStageBody(section, stageId);
    QString id = section.id;
    auto updating = _sectionsRepository.updateSection(std::move(id), std::move(body));
    const auto updated = co_await std::move(updating);
    if (!alive() || !updated.isSuccess())
        co_return std::nullopt;
    co_return updated.value();
}

QCoro::Task<> AllStagesTableController::syncSectionEverywhere(SectionModel section, bool resetStageSelectionInTasks)
{
    // The table's own list is updated even without an inner page controller. With one, a change to
    // its sections also reaches the watcher set in onInit(), which rebuilds from the inner page's
    // list.
    updateSection(section);
    if (_inner)
        replaceSectionOnInnerPage(*_inner, section);
    // The journal's and the day list's filters follow in one step; only a move to another
    // stage resets the journal's stage filter (a new duration keeps what the user chose).
    if (const auto &sync = AllStagesTableHooks::installed().syncTaskFiltersAfterSectionsChanged)
        sync(resetStageSelectionInTasks);
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isCreated<MonitoringTableController>())
        registry.find<MonitoringTableController>()->redrawStageVisualizationsFromScratch(section.id);
    // Nothing is awaited above, so this statement is what makes the function a coroutine, as its
    // return type requires.
    co_return;
}

// The reason goes to the log only; the overlay gets just the failed state.
void AllStagesTableController::reportFailure(const QString &what)
{
    qCDebug(lcMonitoringTable).noquote() << logTag + what;
    showAnimatedContainer(false);
}

// Runs both kinds of change along one path. With change.days set it saves a duration, and without
// it moves the section to another stage. The arguments are held by value, since the dialog that
// supplied them is closed during the confirmation.
QCoro::Task<> AllStagesTableController::runStageChange(QString stageName, SectionModel section, TechmapModel shown,
                                                       StageChange change)
{
    const auto alive = aliveGuard();
    auto asking = confirm(std::move(stageName), section.displayName());
    const bool yes = co_await std::move(asking);
    if (!alive() || !yes)
        co_return;
    // Set only after a yes, so a declined question leaves no busy state behind. finishChange()
    // clears it on success and on failure.
    isBusy = true;
    auto preparing = prepareEditableTechmap(std::move(section), std::move(shown));
    const std::optional<EditableTechmapContext> context = co_await std::move(preparing);
    if (!alive())
        co_return;
    std::optional<SectionModel> result;
    // Without an editable map no save is tried; the result stays empty and finishChange() reports
    // the failure.
    if (context) {
        auto changing = change.days
                            ? saveStageDuration(*context, change.shownStageId, *change.days, change.sectionStageId)
                            : moveSectionToStage(*context, change.shownStageId);
        result = co_await std::move(changing);
        if (!alive())
            co_return;
    }
    // Only a move to another stage resets the journal's stage filter.
    co_await finishChange(context, result, !change.days);
}

QCoro::Task<> AllStagesTableController::moveToStage(StageModel currentStage, SectionModel section,
                                                    TechmapModel shownTechmap, StageModel targetStage)
{
    // The section's actual stage decides. With the section at b, a call that still takes a for the
    // current stage is dropped, and so is a move to b itself.
    const QString currentId = StageSegmentBuilder::actualCurrentStageId(section);
    if (currentId != currentStage.id || targetStage.id == currentId)
        co_return;
    QString stageName = targetStage.name;
    // Empty days mark this as a move. The section's stage id is left empty because only the
    // duration branch reads it.
    StageChange change{.shownStageId = targetStage.id, .days = std::nullopt, .sectionStageId = {}};
    auto running = runStageChange(std::move(stageName), std::move(section), std::move(shownTechmap), std::move(change));
    co_await std::move(running);
}

QCoro::Task<std::optional<SectionModel>> AllStagesTableController::moveSectionToStage(EditableTechmapContext context,
                                                                                      QString shownStageId)
{
    // The target was picked on the shown map, so its id must be translated before it is sent for a
    // section that now uses the copy.
    const std::optional<QString> stageId = context.mapStageId(shownStageId);
    if (!stageId)
        co_return std::nullopt;
    auto refreshing = refreshSectionWithStageId(context.section, *stageId);
    co_return co_await std::move(refreshing);
}

QCoro::Task<> AllStagesTableController::updateStageDuration(int days, SectionModel section, TechmapModel shownTechmap,
                                                            StageModel stage)
{
    // A stage lasts at least one day, so 0 and -4 both become 1.
    const int wanted = std::max(days, 1);
    // Compared after the clamp: a wish for 0 days on a stage of 1 day ends here, with no question
    // and no request, and just closes the dialog.
    if (stage.durationDays && *stage.durationDays == wanted) {
        closeStageDialog();
        co_return;
    }
    QString stageName = stage.name;
    // The section's stage id is read here because the section itself is moved away in the next
    // call.
    StageChange change{.shownStageId = stage.id, .days = wanted, .sectionStageId = section.stage.id};
    auto running = runStageChange(std::move(stageName), std::move(section), std::move(shownTechmap), std::move(change));
    co_await std::move(running);
}

// Makes two requests in order: the stage is saved with its new length, then the section is sent,
// and the backend's answer becomes the new section. The result is none when the stage is not on
// the editable map or either request fails.
QCoro::Task<std::optional<SectionModel>> AllStagesTableController::saveStageDuration(EditableTechmapContext context,
                                                                                     QString shownStageId, int days,
                                                                                     QString sectionStageId)
{
    const auto alive = aliveGuard();
    const std::optional<StageModel> editable = context.findStageByOldId(shownStageId);
    if (!editable)
        co_return std::nullopt;
    StageModel changed = *editable;
    changed.durationDays = days;
    // Copied out first, because the stage it belongs to is moved into the same call.
    QString stageId = changed.id;
    auto saving = _stagesRepository.updateStage(std::move(stageId), std::move(changed));
    const auto saved = co_await std::move(saving);
    if (!alive() || !saved.isSuccess())
        co_return std::nullopt;
    // The section stays at its own stage, now the copy's stage at that position.
    const QString stageOfSection = context.mapStageId(sectionStageId).value_or(context.section.stage.id);
    auto refreshing = refreshSectionWithStageId(context.section, stageOfSection);
    co_return co_await std::move(refreshing);
}

// Common end of a confirmed change: it publishes the new section or reports the failure, then
// releases the busy state.
QCoro::Task<> AllStagesTableController::finishChange(std::optional<EditableTechmapContext> context,
                                                     std::optional<SectionModel> result, bool resetStageSelection)
{
    const auto alive = aliveGuard();
    if (result) {
        auto syncing = syncSectionEverywhere(*result, resetStageSelection);
        co_await std::move(syncing);
    } else {
        reportFailure(QStringLiteral("the stage change failed"));
        // The backend already points the section at its copy of the map: showing the old
        // section would send the next change against the published map again.
        if (context && context->isCopy) {
            auto syncing = syncSectionEverywhere(context->section, resetStageSelection);
            co_await std::move(syncing);
        }
    }
    // Asked again because the syncing above was awaited and isBusy is a member.
    if (alive())
        isBusy = false;
}
