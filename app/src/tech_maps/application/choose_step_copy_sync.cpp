// Copy before change: the single flight of the copy, and how the editor and the bound section
// follow a copy or a save.
#include "tech_maps/application/choose_step_controller.h"

#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"

// Turns a published map into an editable copy and moves the editor's state over to it. The first
// method only obtains the copy and records its id; the sync methods put the copy into the editor,
// pair old stage and recipe ids with new ones, and rebuild the bound section to match. They share
// the record of copied maps and the id pairs, so the copy has to be taken before the section is
// synced, and the per-stage state is derived last.
QCoro::Task<Result<TechmapModel, TechmapFailure>> ChooseStepController::ensureEditableTechmap(
    TechmapModel map, std::optional<CancelToken> cancelToken)
{
    if (!map.isPublished)
        co_return Success<TechmapModel>{map};
    // Copied already: the caller held the original; the editor works on the copy.
    const std::optional<TechmapModel> current = techmap.value();
    // Both tests are needed: the map was copied, and the editor still shows that copy. The caller
    // then gets the map as it stands now, with changes made since the copy, not the older one it
    // passed in.
    if (_copiedFrom.contains(map.id) && current && current->id == _copiedFrom.value(map.id))
        co_return Success<TechmapModel>{*current};

    // The editor can close while the copy runs, so its members may be touched after the await only
    // if this guard still holds.
    const auto alive = aliveGuard();
    TechmapCopyContext context{.techmaps = _techmapsRepository, .sections = _sectionsRepository,
                               .tasks = TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions)),
                               .editor = this, .section = section.value(), .growingAreaId = growingArea().id,
                               .sectionCopied = _titleSectionFollower()};
    const QString originalId = map.id;
    auto operation = [context, map, cancelToken]() { return copyTechmapIfPublished(context, map, cancelToken); };
    auto copying = _copyFlight.run(operation);
    const Result<TechmapModel, TechmapFailure> copied = co_await std::move(copying);
    // A failed copy leaves no entry, so a later call tries again. This records the id only; the
    // shown map is switched in _takeCopy.
    if (alive() && copied.isSuccess())
        _copiedFrom.insert(originalId, copied.value().id);
    co_return copied;
}

bool ChooseStepController::isCopyMade(const QString &mapId) const
{
    // The hash is keyed by original id, and iterating a QHash yields its values, so this compares
    // against the copies' ids.
    for (const QString &copy : _copiedFrom)
        if (copy == mapId)
            return true;
    return false;
}

namespace {

// Old id → new id of the records at the same position, up to the shorter list; equal ids
// are left out. Never by name or type.
template<typename Record>
void pairByPosition(const QList<Record> &before, const QList<Record> &after, QHash<QString, QString> &pairs)
{
    // With before [a, b, c] and after [x, b], the result is the single pair a → x: b kept its id,
    // and c has no counterpart.
    const qsizetype n = qMin(before.size(), after.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Leaving out equal ids costs nothing where a lookup falls back to the id itself, as the
        // section sync does.
        if (before[i].id != after[i].id)
            pairs.insert(before[i].id, after[i].id);
    }
}

} // namespace

QHash<QString, QString> ChooseStepController::pairStageIds(const TechmapModel &copy, const TechmapModel &original)
{
    QHash<QString, QString> pairs;
    // The helper takes the older list first, the reverse of this method's parameters, so that
    // pairs lead from original to copy. A map without stages gives no pairs.
    pairByPosition(original.stages.value_or(QList<StageModel>{}), copy.stages.value_or(QList<StageModel>{}), pairs);
    return pairs;
}

QHash<QString, QString> ChooseStepController::pairRecipeIds(const TechmapModel &copy, const TechmapModel &original)
{
    QHash<QString, QString> pairs;
    const QList<StageModel> oldStages = original.stages.value_or(QList<StageModel>{});
    const QList<StageModel> newStages = copy.stages.value_or(QList<StageModel>{});
    const qsizetype n = qMin(oldStages.size(), newStages.size());
    // Recipes are paired only within stages at the same position, so the second recipe of the
    // first stage meets the second recipe of the copy's first stage. Pairs of all the stages
    // compared share one hash.
    for (qsizetype i = 0; i < n; ++i)
        pairByPosition(oldStages[i].solutions, newStages[i].solutions, pairs);
    return pairs;
}

void ChooseStepController::_takeCopy(const TechmapModel &copy, const TechmapModel &original)
{
    // The pairs are replaced with every copy, while _copiedFrom keeps growing. All three are set
    // before techmap, because assigning the property notifies its observers at once and they may
    // look ids up.
    _copiedStageIdMap = pairStageIds(copy, original);
    _copiedRecipeIdMap = pairRecipeIds(copy, original);
    _copiedFrom.insert(original.id, copy.id);
    techmap = copy;
}

void ChooseStepController::syncAfterTechmapCopied(const TechmapModel &copy, const TechmapModel &original)
{
    _takeCopy(copy, original);
    // Reads the pairs and the copy record that _takeCopy has just written, so it can't move above
    // it.
    syncSectionLocallyAfterTechmapUpdated(copy);
    deriveFromTechmap();
}

void ChooseStepController::syncAfterSectionTechmapCopied(const TechmapModel &copy, const TechmapModel &original,
                                                         const SectionModel &sectionAfterCopy)
{
    _takeCopy(copy, original);
    // The section arrives already bound to its copy, so it is taken whole instead of being rebuilt
    // from the id pairs.
    syncSectionEverywhere(sectionAfterCopy);
    deriveFromTechmap();
}

void ChooseStepController::syncSectionLocallyAfterTechmapUpdated(const TechmapModel &map)
{
    const std::optional<SectionModel> bound = section.value();
    // A section on another map (a new map is being chosen for it) stays as the backend has it.
    if (!bound || (bound->techmap.id != map.id && _copiedFrom.value(bound->techmap.id) != map.id))
        return;
    // Translates the section's stage into the copy's id: with the pair s1 → t1, a section at s1
    // looks for t1. Without a pair, as after saving a map that was never copied, the id stands for
    // itself.
    const QString currentId = _copiedStageIdMap.value(bound->stage.id, bound->stage.id);
    std::optional<SimpleStage> stage;
    QList<SimpleStage> shortStages;
    // Runs to the end even after the stage is found, since the summary below needs the short form
    // of every stage.
    for (const StageModel &candidate : map.stages.value_or(QList<StageModel>{})) {
        shortStages.append(SimpleStage::fromStageModel(candidate));
        if (candidate.id == currentId)
            stage = SimpleStage::fromStageModel(candidate);
    }
    const TechmapSimple summary{.id = map.id, .name = map.name, .isPublished = map.isPublished,
                                .companyId = map.companyId, .originalCompanyId = map.originalCompanyId,
                                .stages = shortStages};
    syncSectionEverywhere(
        bound->copyWith({.daytimeInterval = std::nullopt, .hasGeneratedTasks = std::nullopt, .stage = stage, .techmap = summary}));
}

void ChooseStepController::syncSectionEverywhere(const SectionModel &updated)
{
    // Set before the hooks run, so that whatever they read back from the editor is the updated
    // section. Each hook is optional.
    section = updated;
    const TechMapHooks &hooks = TechMapHooks::installed();
    if (hooks.syncInnerPageSection)
        hooks.syncInnerPageSection(updated);
    if (hooks.syncTaskFiltersAfterSectionsChanged)
        hooks.syncTaskFiltersAfterSectionsChanged();
}

void ChooseStepController::applySavedTechmap(const TechmapModel &map)
{
    const std::optional<TechmapModel> before = techmap.value();
    techmap = map;
    // A save that keeps the id leaves the per-stage state alone; a new id, or having had no map
    // before, derives it again. The bound section isn't touched here.
    if (!before || before->id != map.id)
        deriveFromTechmap();
}
