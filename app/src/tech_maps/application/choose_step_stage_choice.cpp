// The choice of the stage a section stands at, and the section update it sends.
#include "tech_maps/application/choose_step_controller.h"

#include "analytics/analytics_events.h"
#include "common/models/section_name.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/presentation/choose_step_dialog.h"
#include "tech_maps/tech_maps_log.h"

namespace {

// Carries a stage choice from the confirmation dialog to the section it changes. A confirmed
// choice either opens the section name page, when no section is bound or the arguments ask for it,
// or sends the update, spreads the returned section and pops back to the page that fits the
// navigation type. Requests share one cancel token and a generation counter, which together let
// only the latest choice clear the busy state.
void popRoutesUntil(const QStringList &routeNames)
{
    // Without a navigator nothing is popped. The lambda holds its own copy of the names, as the
    // callers pass temporaries.
    if (Navigator *nav = Navigator::instance())
        nav->until([routeNames](const QString &name) { return routeNames.contains(name); });
}

} // namespace

bool ChooseStepController::isCurrentStage(const StageModel &stage) const
{
    const std::optional<SectionModel> bound = section.value();
    // With no section bound no stage is current, so chooseStep asks for confirmation whichever
    // stage is picked.
    return bound && bound->stage.id == stage.id;
}

std::optional<StageModel> ChooseStepController::initialStage() const
{
    for (const StageModel &stage : choose_step::stagesOf(techmap.value())) {
        if (stage.type == StageType::initial)
            return stage;
    }
    return std::nullopt;
}

void ChooseStepController::chooseStep(const StageModel &stage)
{
    if (isCurrentStage(stage))
        return;
    _showChooseStepDialog(stage, false);
}

void ChooseStepController::chooseSkipInitialStep(const StageModel &stage)
{
    // Unlike chooseStep, this doesn't compare with the current stage: the dialog opens even if the
    // section already stands there.
    _showChooseStepDialog(stage, true);
}

void ChooseStepController::_showChooseStepDialog(const StageModel &stage, bool skip)
{
    _chooseStepDialog = showChooseStepDialog(*this, stage, choose_step::trimmedMapName(techmap.value()), skip);
}

void ChooseStepController::_closeChooseStepDialog()
{
    // The user may have closed the dialog already. The handle is a QPointer, so it reads as null
    // once the entry is destroyed.
    if (_chooseStepDialog && !_chooseStepDialog->isClosed())
        _chooseStepDialog->close();
    _chooseStepDialog = nullptr;
}

// The stage is taken by value because a coroutine may outlive the object its caller passed.
QCoro::Task<> ChooseStepController::moveToHouseKindPage(StageModel stage)
{
    // On this path the dialog closes before the page opens. On the other it stays up while the
    // request runs, so that a failed choice can be repeated from it.
    if (!section.value() || openSectionNameAfterStageSelection()) {
        _closeChooseStepDialog();
        openSectionNamePage(stage);
        co_return;
    }
    auto updating = updateSection(std::move(stage));
    co_await std::move(updating);
}

void ChooseStepController::openSectionNamePage(const StageModel &stage)
{
    AnalyticsSelectTechmapStepRepository::send(AnalyticsSelectTechmapStepRepository::selectTechmapStepEvent);
    // One flag drives two fields: when the name page is to follow the stage choice, the name
    // starts as the variety's title and the page returns to the inner page afterwards. Otherwise
    // no initial name is given.
    const SectionNameArguments arguments{
        .navigationType = navigation(),
        .sectionNavigation = sectionNavigation(),
        .growingArea = growingArea(),
        .variety = variety(),
        .stage = stage,
        .section = section.value(),
        .initialSectionName = openSectionNameAfterStageSelection() ? std::optional<QString>(variety().title) : std::nullopt,
        .usePurpleSubmitButton = false,
        .returnToInnerPageAfterUpdate = openSectionNameAfterStageSelection(),
        .backToMainMenuOnPop = backToMainMenuOnPop(),
    };
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::sectionNamePage, arguments.toMap());
}

QCoro::Task<> ChooseStepController::updateSection(StageModel stage)
{
    AnalyticsSelectTechmapStepRepository::send(AnalyticsSelectTechmapStepRepository::selectTechmapStepEvent);
    const std::optional<SectionModel> bound = section.value();
    if (!bound)
        co_return;
    const auto alive = aliveGuard();
    isStageUpdating = true;
    // Only one choice may be in flight, so a newer one cancels the request before it and then
    // installs its own token.
    if (_chooseStepCancelToken)
        _chooseStepCancelToken->cancel(QStringLiteral("New step selection started"));
    const CancelToken token;
    _chooseStepCancelToken = token;
    // Remembers which choice this call is. If choice 1 is waiting when choice 2 starts, the
    // counter goes to 2; when choice 1 resumes it finds 1 ≠ 2 and leaves the token and busy flags
    // to choice 2.
    const quint64 generation = ++_chooseStepGeneration;
    // Name and daytime interval are sent back as the section has them; the variety and growing
    // area come from the route arguments, and the stage is the one chosen.
    CreateSectionModel body{.varietyId = variety().id, .stageId = stage.id, .growingAreaId = growingArea().id,
                            .name = sectionOwnName(*bound), .daytimeInterval = bound->daytimeInterval};
    auto updating = _sectionsRepository.updateSection(bound->id, std::move(body), token);
    const auto updated = co_await std::move(updating);
    if (!alive())
        co_return;
    if (updated.isSuccess()) {
        // Done before any navigation, so the pages returned to find the new section in place.
        syncSectionEverywhere(updated.value());
        const TechMapHooks &hooks = TechMapHooks::installed();
        if (navigation() == WarmhouseNavigation::registration) {
            popRoutesUntil({RouteName::mainMenuPage, RouteName::root});
            // Launched, not awaited: the reload runs on by itself while this coroutine finishes.
            if (hooks.requestForNewWarmhouse)
                launch(hooks.requestForNewWarmhouse(), QStringLiteral("reloading the main menu after planting"));
        } else if (sectionNavigation() == SectionNavigation::create) {
            _closeChooseStepDialog();
            popRoutesUntil({RouteName::innerPage});
        } else {
            _closeChooseStepDialog();
            if (hooks.backNavigation)
                hooks.backNavigation();
            popRoutesUntil({RouteName::innerPage});
        }
    } else if (!token.isCancelled()) {
        // Silent on screen: the dialog stays open and usable for another try or Cancel.
        qCWarning(lcTechMaps).noquote() << choose_step::navTag << "stage choice failed:" << updated.failure().message();
    }
    // A newer choice that replaced this one keeps its token and its busy state.
    if (!alive() || generation != _chooseStepGeneration)
        co_return;
    // Reached by the latest choice alone, after success or failure. The navigation above may have
    // closed the editor, which is why the guard is asked again before these members are touched.
    _chooseStepCancelToken.reset();
    enableButtons();
}

void ChooseStepController::enableButtons()
{
    // Passing the present size rebuilds the list with as many flags as it had.
    generateLists(int(stageButtonBusy.value().size()));
    isStageUpdating = false;
}

void ChooseStepController::cancelChooseStepRequest()
{
    if (_chooseStepCancelToken && !_chooseStepCancelToken->isCancelled())
        _chooseStepCancelToken->cancel(QStringLiteral("User cancelled stage selection"));
    _chooseStepCancelToken.reset();
    // Makes the pending updateSection stale: if it started as 3, the counter is now 4, so its late
    // reply won't reset a token or flags that belong to a later choice. The buttons are therefore
    // freed right here, without waiting for that reply.
    ++_chooseStepGeneration;
    enableButtons();
}
