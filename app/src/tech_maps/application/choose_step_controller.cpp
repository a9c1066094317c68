// Start, loading, the one-time guides, what a map yields, and the openers of the item editors.
#include "tech_maps/application/choose_step_controller.h"

#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/tech_maps_log.h"

ChooseStepController::ChooseStepController(std::optional<QVariantMap> arguments, RetryOptions retryOptions)
    : _ctorArguments(std::move(arguments))
    , _retryOptions(retryOptions)
    , _techmapsRepository(TechmapsProvider(ApiClient::instance().httpClient(), retryOptions))
    , _sectionsRepository(SectionsProvider(ApiClient::instance().httpClient(), retryOptions))
    , _recipes(std::make_unique<RecipeStore>(*this, retryOptions))
    , _saveLanes(std::make_shared<SaveLanes>())
{
}

ChooseStepController::~ChooseStepController()
{
    // Deleted without its close: the recipe edits still waiting are sent while the editor is
    // whole (a save of a published map joins its copy through it).
    _recipes->close();
}

ChooseStepController *ChooseStepController::openIn(ControllerRegistry &registry)
{
    if (!registry.isCreated<ChooseStepController>())
        return nullptr;
    ChooseStepController *editor = registry.find<ChooseStepController>();
    return editor && !editor->isClosed() ? editor : nullptr;
}

void ChooseStepController::onInit()
{
    const QVariantMap arguments = _ctorArguments ? *_ctorArguments : (Navigator::instance() ? Navigator::instance()->arguments() : QVariantMap());
    qCInfo(lcTechMaps).noquote() << choose_step::navTag << "start on" << (Navigator::instance() ? Navigator::instance()->currentRoute() : QString())
                                 << "arguments from" << (_ctorArguments ? "the constructor" : "the route");
    _arguments = ChooseStepArguments::read(arguments);
    if (!_arguments) {
        isPageLoading = false;
        qCWarning(lcTechMaps).noquote()
            << choose_step::navTag << "ChooseStepController: ожидается Map с ключами techmapId, navigationType, sectionNavigation, "
                      "growingArea, variety";
        return;
    }
    _techmapId = _arguments->techmapId;
    section = _arguments->section;
    isPageLoading = true;
    qCInfo(lcTechMaps).noquote() << choose_step::navTag << "map" << _techmapId << "section navigation"
                                 << (sectionNavigation() == SectionNavigation::create ? "create" : "update") << "section"
                                 << (section.value() ? section.value()->id : QStringLiteral("none"));
    launch(fetchTechmapsDetails(), QStringLiteral("loading the technological map"));
    ensureTechmapUseCases(ControllerRegistry::instance(), _techmapsRepository, _sectionsRepository);

    _techmapTitleWorker = techmap.addNotifier([this] { _onTechmapChangedForTitle(); });
}

void ChooseStepController::onClose()
{
    qCInfo(lcTechMaps).noquote() << choose_step::navTag << "close, section" << (section.value() ? section.value()->id : QStringLiteral("none"));
    _techmapTitleStatusTimer.reset();
    _guidesTimer.reset();
    _loadingTimer.reset();
    _pendingTechmapTitle.reset();
    if (_chooseStepCancelToken) {
        _chooseStepCancelToken->cancel(QStringLiteral("Controller closed"));
        _chooseStepCancelToken.reset();
    }
    _copiedRecipeIdMap.clear();
    _titleWorkerActive = false;
    _techmapTitleWorker = {};
    // The use cases made for this editor go with it; the next editor gets its own.
    releaseTechmapUseCasesOf(ControllerRegistry::instance(), this);

    _recipes->close();
    // A title still waiting is sent now, on what the editor leaves (the map, its section);
    // its reply and those still to come reach the inner page, which keeps the lane.
    _handOverTitleLane();
}

TechmapCopyContext ChooseStepController::detachedCopyContext() const
{
    return {.techmaps = _techmapsRepository, .sections = _sectionsRepository,
            .tasks = TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions)),
            .editor = nullptr, .section = section.value(), .growingAreaId = growingArea().id};
}

QCoro::Task<> ChooseStepController::fetchTechmapsDetails()
{
    const auto alive = aliveGuard();
    // A map read again updates the editor in place: the loading state would build its layout
    // anew, and with it the title field being typed in.
    const bool reload = techmap.value().has_value();
    if (!reload)
        setTechmapsStepSelectionPageLoading(true);
    auto loading = _techmapsRepository.getTechmapDetails(_techmapId);
    const auto loaded = co_await std::move(loading);
    if (!alive())
        co_return;
    if (loaded.isSuccess()) {
        // The title follows the map through its own rules (`_onTechmapChangedForTitle`).
        techmap = loaded.value();
        if (CustomSizeSelection::isMoreThen550() && !_titleWorkerActive)
            initTechmapTitleWorker(loaded.value().name);
        deriveFromTechmap();
        if (!reload)
            setTechmapsStepSelectionPageLoading(false);
    } else if (loaded.failure().kind() != TechmapFailureKind::requestCancelled) {
        qCWarning(lcTechMaps).noquote() << choose_step::navTag << "load failed:" << loaded.failure().message();
        _leaveAfterFailedLoad();
    }
    _loadingTimer = Clock::instance().startSingleShot(loadingSettle, [this] { setTechmapsStepSelectionPageLoading(false); });
}

void ChooseStepController::_leaveAfterFailedLoad()
{
    // Embedded in the inner page only the editor's sub-page goes; on its own page the page
    // goes. Either way the grower learns why.
    const TechMapHooks &hooks = TechMapHooks::installed();
    if (isEmbedded()) {
        if (hooks.backNavigation)
            hooks.backNavigation();
    } else if (Navigator *nav = Navigator::instance()) {
        if (nav->stack().contains(RouteName::chooseStepTechMapPage)) {
            nav->until([](const QString &name) { return name == RouteName::chooseStepTechMapPage; });
            nav->back();
        }
    }
    showAnimatedContainer(false);
}

void ChooseStepController::generateLists(int stageCount)
{
    stageButtonBusy = QList<bool>(qMax(0, stageCount), false);
}

void ChooseStepController::setTechmapsStepSelectionPageLoading(bool loading)
{
    isPageLoading = loading;
    if (!loading) {
        _guidesTimer = Clock::instance().startSingleShot(
            guidesDelay, [this] { launch(_checkAndShowGuidesOnce(), QStringLiteral("the map editor's guides")); });
    }
}

QCoro::Task<> ChooseStepController::_checkAndShowGuidesOnce()
{
    if (_guidesHandled || _guidesCheckRunning || isPageLoading.value())
        co_return;
    _guidesCheckRunning = true;
    try {
        if (Preferences::getBool(guidesPreferenceKey).value_or(false)) {
            _guidesHandled = true;
            _guidesCheckRunning = false;
            co_return;
        }
        _guidesHandled = true;
        // Written before they show: a first opening on a narrow window uses them up too.
        Preferences::setBool(guidesPreferenceKey, true);
    } catch (...) {
        _guidesCheckRunning = false;
        throw;
    }
    const auto alive = aliveGuard();
    if (onShowGuides) {
        auto showing = onShowGuides();
        co_await std::move(showing);
    }
    if (alive())
        _guidesCheckRunning = false;
}

void ChooseStepController::deriveFromTechmap()
{
    const QList<StageModel> stages = choose_step::stagesOf(techmap.value());
    generateLists(int(stages.size()));
    _initTasksFromStages();
    initPppsBuckets(stages);
    _recipes->reinitialize();
    emit techmapDerived();
}

void ChooseStepController::toTechmapKindSignsEditPage()
{
    if (techmap.value())
        ItemEditorSheets::openKindSignsEditor(*techmap.value(), sectionNavigation() == SectionNavigation::create);
}

void ChooseStepController::moveToRedactor(const StageModel &stage)
{
    if (techmap.value())
        ItemEditorSheets::openStageEditor(stage, *techmap.value(), sectionNavigation() == SectionNavigation::create);
}
