/*
 * Loads the ppps text of a stage into an editable property and stores it through saveStageOnMap().
 * onInit() fills the map, the stage and the text, setText() keeps canSave in step with the input,
 * and save() either leaves at once when nothing changed or awaits the request, takes over the
 * returned map and stage and closes the page on success. canSave, isSaving and the held stage
 * together gate save(), so a second call during a request does nothing.
 */
#include "tech_maps/application/diseases_and_pests/diseases_and_pests_detailed_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/tech_maps_log.h"

DiseasesAndPestsDetailedPageController::DiseasesAndPestsDetailedPageController(std::optional<TechmapModel> techmap,
                                                                               std::optional<StageModel> stage,
                                                                               RetryOptions retryOptions)
    : _techmap(std::move(techmap))
    , _stage(std::move(stage))
    , _retryOptions(retryOptions)
{
}

void DiseasesAndPestsDetailedPageController::onInit()
{
    if ((!_techmap || !_stage) && Navigator::instance()) {
        const QVariantMap arguments = Navigator::instance()->arguments();
        const QVariant map = arguments.value(QStringLiteral("techmap"));
        const QVariant stageArgument = arguments.value(QStringLiteral("stage"));
        if (map.metaType() == QMetaType::fromType<TechmapModel>())
            _techmap = map.value<TechmapModel>();
        if (stageArgument.metaType() == QMetaType::fromType<StageModel>())
            _stage = stageArgument.value<StageModel>();
    }
    // Half a pair is dropped as well: a map without its stage leaves both empty, and hasStage()
    // and save() then see one consistent state.
    if (!_techmap || !_stage) {
        _techmap.reset();
        _stage.reset();
        return;
    }
    _initialText = _stage->ppps.trimmed();
    text = _initialText;
    canSave = !_initialText.isEmpty();
}

void DiseasesAndPestsDetailedPageController::setText(const QString &value)
{
    text = value;
    canSave = _stage.has_value() && !value.trimmed().isEmpty();
}

QCoro::Task<> DiseasesAndPestsDetailedPageController::save()
{
    if (!canSave.value() || isSaving.value() || !_stage || !_techmap)
        co_return;
    const QString ppps = text.value().trimmed();
    // Compared trimmed on both sides: "aphids" edited to "aphids " leaves without a request.
    if (ppps == _initialText) {
        back();
        co_return;
    }
    const auto alive = aliveGuard();
    isSaving = true;
    auto saving = saveStageOnMap(
        *_techmap, *_stage,
        [ppps](const StageModel &stage) {
            StageModel changed = stage;
            changed.ppps = ppps;
            return changed;
        },
        std::nullopt, _retryOptions);
    const StageSaveResult result = co_await std::move(saving);
    // The page may have closed during the request; its members are off limits then.
    if (!alive())
        co_return;
    isSaving = false;
    // Taken over before the outcome is looked at, so a retry after a failure starts from the map
    // and stage the result carries.
    _techmap = result.techmap;
    _stage = result.stage;
    if (result.outcome != StageSaveResult::Outcome::saved) {
        if (result.outcome != StageSaveResult::Outcome::cancelled)
            showAnimatedContainer(false);
        co_return;
    }
    _initialText = ppps;
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::diseasesAndPestsDetailedPage, QVariant::fromValue(result.stage));
    showAnimatedContainer(true);
}

void DiseasesAndPestsDetailedPageController::back()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
