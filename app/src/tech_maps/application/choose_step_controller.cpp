#include "tech_maps/application/choose_step_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/presentation/choose_step_dialog.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/tech_maps_log.h"

#include <QSet>

namespace {

constexpr auto navTag = "[TM_NAV][choose_step] ";

QList<StageModel> editorStagesOf(const std::optional<TechmapModel> &map)
{
    return map && map->stages ? *map->stages : QList<StageModel>{};
}

QString trimmedMapName(const std::optional<TechmapModel> &map)
{
    return map ? map->name.trimmed() : QString();
}

Navigator *editorNavigator()
{
    return Navigator::instance();
}

void popRoutesUntil(const QStringList &routeNames)
{
    if (Navigator *nav = editorNavigator())
        nav->until([routeNames](const QString &name) { return routeNames.contains(name); });
}

} // namespace

ChooseStepController::ChooseStepController(std::optional<QVariantMap> arguments, RetryOptions retryOptions)
    : _ctorArguments(std::move(arguments))
    , _retryOptions(retryOptions)
    , _techmapsRepository(TechmapsProvider(ApiClient::instance().httpClient(), retryOptions))
    , _sectionsRepository(SectionsProvider(ApiClient::instance().httpClient(), retryOptions))
    , _recipes(std::make_unique<RecipeStore>(*this, retryOptions))
{
}

ChooseStepController::~ChooseStepController() = default;

void ChooseStepController::onInit()
{
    const QVariantMap arguments = _ctorArguments ? *_ctorArguments : (editorNavigator() ? editorNavigator()->arguments() : QVariantMap());
    qCInfo(lcTechMaps).noquote() << navTag << "start on" << (editorNavigator() ? editorNavigator()->currentRoute() : QString())
                                 << "arguments from" << (_ctorArguments ? "the constructor" : "the route");
    _arguments = ChooseStepArguments::read(arguments);
    if (!_arguments) {
        isPageLoading = false;
        qCWarning(lcTechMaps).noquote()
            << navTag << "ChooseStepController: ожидается Map с ключами techmapId, navigationType, sectionNavigation, "
                      "growingArea, variety";
        return;
    }
    _techmapId = _arguments->techmapId;
    section = _arguments->section;
    isPageLoading = true;
    qCInfo(lcTechMaps).noquote() << navTag << "map" << _techmapId << "section navigation"
                                 << (sectionNavigation() == SectionNavigation::create ? "create" : "update") << "section"
                                 << (section.value() ? section.value()->id : QStringLiteral("none"));
    launch(fetchTechmapsDetails(), QStringLiteral("loading the technological map"));
    ensureTechmapUseCases(ControllerRegistry::instance(), _techmapsRepository, _sectionsRepository);

    _techmapTitleWorker = techmap.addNotifier([this] { _onTechmapChangedForTitle(); });
}

void ChooseStepController::onClose()
{
    qCInfo(lcTechMaps).noquote() << navTag << "close, section" << (section.value() ? section.value()->id : QStringLiteral("none"));
    // A title typed just before leaving is still saved; the editor itself no longer follows it.
    const bool titlePending = _techmapTitleDebounce && _techmapTitleDebounce->isActive();
    const std::optional<QString> unsent = titlePending ? _titleToSend() : std::nullopt;
    _techmapTitleDebounce.reset();
    _techmapTitleStatusTimer.reset();
    _guidesTimer.reset();
    _loadingTimer.reset();
    if (_techmapTitleCancelToken)
        _techmapTitleCancelToken->cancel(QStringLiteral("Controller closed"));
    _pendingTechmapTitle.reset();
    if (_chooseStepCancelToken) {
        _chooseStepCancelToken->cancel(QStringLiteral("Controller closed"));
        _chooseStepCancelToken.reset();
    }
    _copiedRecipeIdMap.clear();
    _titleWorkerActive = false;
    _techmapTitleWorker = {};

    _recipes->close();
    if (unsent && techmap.value()) {
        const TechmapModel map = *techmap.value();
        TechmapCopyContext context = detachedCopyContext();
        const TechmapPatchModel patch = TechmapPatchModel::fullFrom(map, *unsent);
        qCInfo(lcTechMaps).noquote() << navTag << "sending the pending title on close";
        launch(
            [](TechmapCopyContext copyContext, TechmapModel original, TechmapPatchModel titlePatch) -> QCoro::Task<> {
                const TechmapsRepository techmaps = copyContext.techmaps;
                auto copying = copyTechmapIfPublished(std::move(copyContext), std::move(original), std::nullopt);
                const TechmapResult target = co_await std::move(copying);
                if (target.isFailure())
                    co_return;
                auto patching = techmaps.patchTechmapDetails(target.value().id, std::nullopt, std::move(titlePatch));
                co_await std::move(patching);
            }(std::move(context), map, patch),
            QStringLiteral("saving the map title on close"));
    }
}

TechmapCopyContext ChooseStepController::detachedCopyContext() const
{
    return {.techmaps = _techmapsRepository, .sections = _sectionsRepository,
            .tasks = TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions)),
            .editor = nullptr, .section = section.value(), .growingAreaId = growingArea().id};
}

// --- loading ---

QCoro::Task<> ChooseStepController::fetchTechmapsDetails()
{
    const auto alive = aliveGuard();
    setTechmapsStepSelectionPageLoading(true);
    auto loading = _techmapsRepository.getTechmapDetails(_techmapId);
    const auto loaded = co_await std::move(loading);
    if (!alive())
        co_return;
    if (loaded.isSuccess()) {
        techmap = loaded.value();
        if (CustomSizeSelection::isMoreThen550())
            initTechmapTitleWorker(loaded.value().name);
        deriveFromTechmap();
        setTechmapsStepSelectionPageLoading(false);
    } else if (loaded.failure().kind() != TechmapFailureKind::requestCancelled) {
        qCWarning(lcTechMaps).noquote() << navTag << "load failed:" << loaded.failure().message();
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
    } else if (Navigator *nav = editorNavigator()) {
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
    const QList<StageModel> stages = editorStagesOf(techmap.value());
    generateLists(int(stages.size()));
    _initTasksFromStages();
    initPppsBuckets(stages);
    _recipes->reinitialize();
    emit techmapDerived();
}

// --- copy before change ---

QCoro::Task<Result<TechmapModel, TechmapFailure>> ChooseStepController::ensureEditableTechmap(
    TechmapModel map, std::optional<CancelToken> cancelToken)
{
    if (!map.isPublished)
        co_return Success<TechmapModel>{map};
    // Copied already: the caller held the original; the editor works on the copy.
    const std::optional<TechmapModel> current = techmap.value();
    if (_copiedFrom.contains(map.id) && current && current->id == _copiedFrom.value(map.id))
        co_return Success<TechmapModel>{*current};

    const auto alive = aliveGuard();
    TechmapCopyContext context{.techmaps = _techmapsRepository, .sections = _sectionsRepository,
                               .tasks = TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions)),
                               .editor = this, .section = section.value(), .growingAreaId = growingArea().id};
    const QString originalId = map.id;
    auto operation = [context, map, cancelToken]() { return copyTechmapIfPublished(context, map, cancelToken); };
    auto copying = _copyFlight.run(operation);
    const Result<TechmapModel, TechmapFailure> copied = co_await std::move(copying);
    if (alive() && copied.isSuccess())
        _copiedFrom.insert(originalId, copied.value().id);
    co_return copied;
}

namespace {

// Old id → new id of the records at the same position, up to the shorter list; equal ids
// are left out. Never by name or type.
template<typename Record>
void pairByPosition(const QList<Record> &before, const QList<Record> &after, QHash<QString, QString> &pairs)
{
    const qsizetype n = qMin(before.size(), after.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (before[i].id != after[i].id)
            pairs.insert(before[i].id, after[i].id);
    }
}

} // namespace

QHash<QString, QString> ChooseStepController::pairStageIds(const TechmapModel &copy, const TechmapModel &original)
{
    QHash<QString, QString> pairs;
    pairByPosition(original.stages.value_or(QList<StageModel>{}), copy.stages.value_or(QList<StageModel>{}), pairs);
    return pairs;
}

QHash<QString, QString> ChooseStepController::pairRecipeIds(const TechmapModel &copy, const TechmapModel &original)
{
    QHash<QString, QString> pairs;
    const QList<StageModel> oldStages = original.stages.value_or(QList<StageModel>{});
    const QList<StageModel> newStages = copy.stages.value_or(QList<StageModel>{});
    const qsizetype n = qMin(oldStages.size(), newStages.size());
    for (qsizetype i = 0; i < n; ++i)
        pairByPosition(oldStages[i].solutions, newStages[i].solutions, pairs);
    return pairs;
}

void ChooseStepController::syncAfterTechmapCopied(const TechmapModel &copy, const TechmapModel &original)
{
    _copiedStageIdMap = pairStageIds(copy, original);
    _copiedRecipeIdMap = pairRecipeIds(copy, original);
    _copiedFrom.insert(original.id, copy.id);
    techmap = copy;
    syncSectionLocallyAfterTechmapUpdated(copy);
    deriveFromTechmap();
}

void ChooseStepController::syncAfterSectionTechmapCopied(const TechmapModel &copy, const TechmapModel &original,
                                                         const SectionModel &sectionAfterCopy)
{
    _copiedStageIdMap = pairStageIds(copy, original);
    _copiedRecipeIdMap = pairRecipeIds(copy, original);
    _copiedFrom.insert(original.id, copy.id);
    techmap = copy;
    syncSectionEverywhere(sectionAfterCopy);
    deriveFromTechmap();
}

void ChooseStepController::syncSectionLocallyAfterTechmapUpdated(const TechmapModel &map)
{
    const std::optional<SectionModel> bound = section.value();
    if (!bound)
        return;
    const QString currentId = _copiedStageIdMap.value(bound->stage.id, bound->stage.id);
    std::optional<SimpleStage> stage;
    QList<SimpleStage> shortStages;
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
    if (!before || before->id != map.id)
        deriveFromTechmap();
}

// --- stage choice ---

bool ChooseStepController::isCurrentStage(const StageModel &stage) const
{
    const std::optional<SectionModel> bound = section.value();
    return bound && bound->stage.id == stage.id;
}

std::optional<StageModel> ChooseStepController::initialStage() const
{
    for (const StageModel &stage : editorStagesOf(techmap.value())) {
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
    _showChooseStepDialog(stage, true);
}

void ChooseStepController::_showChooseStepDialog(const StageModel &stage, bool skip)
{
    _chooseStepDialog = showChooseStepDialog(*this, stage, trimmedMapName(techmap.value()), skip);
}

void ChooseStepController::_closeChooseStepDialog()
{
    if (_chooseStepDialog && !_chooseStepDialog->isClosed())
        _chooseStepDialog->close();
    _chooseStepDialog = nullptr;
}

QCoro::Task<> ChooseStepController::moveToHouseKindPage(StageModel stage)
{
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
    if (Navigator *nav = editorNavigator())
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
    if (_chooseStepCancelToken)
        _chooseStepCancelToken->cancel(QStringLiteral("New step selection started"));
    const CancelToken token;
    _chooseStepCancelToken = token;
    const quint64 generation = ++_chooseStepGeneration;
    CreateSectionModel body{.varietyId = variety().id, .stageId = stage.id, .growingAreaId = growingArea().id,
                            .name = bound->displayName(), .daytimeInterval = bound->daytimeInterval};
    auto updating = _sectionsRepository.updateSection(bound->id, std::move(body), token);
    const auto updated = co_await std::move(updating);
    if (!alive())
        co_return;
    if (updated.isSuccess()) {
        syncSectionEverywhere(updated.value());
        const TechMapHooks &hooks = TechMapHooks::installed();
        if (navigation() == WarmhouseNavigation::registration) {
            popRoutesUntil({RouteName::mainMenuPage, RouteName::root});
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
        // The dialog stays usable; the grower learns the choice did not go through.
        qCWarning(lcTechMaps).noquote() << navTag << "stage choice failed:" << updated.failure().message();
        showAnimatedContainer(false);
    }
    // A newer choice that replaced this one keeps its token and its busy state.
    if (!alive() || generation != _chooseStepGeneration)
        co_return;
    _chooseStepCancelToken.reset();
    enableButtons();
}

void ChooseStepController::enableButtons()
{
    generateLists(int(stageButtonBusy.value().size()));
    isStageUpdating = false;
}

void ChooseStepController::cancelChooseStepRequest()
{
    if (_chooseStepCancelToken && !_chooseStepCancelToken->isCancelled())
        _chooseStepCancelToken->cancel(QStringLiteral("User cancelled stage selection"));
    _chooseStepCancelToken.reset();
    ++_chooseStepGeneration;
    enableButtons();
}

// --- in-place title ---

void ChooseStepController::_setTechmapTitleText(const QString &text)
{
    techmapTitleText = text;
    emit techmapTitleTextReplaced();
}

void ChooseStepController::_captureInitialTechmapTitle(const QString &title)
{
    if (_initialTechmapTitle.isEmpty() && !title.trimmed().isEmpty())
        _initialTechmapTitle = title.trimmed();
}

void ChooseStepController::initTechmapTitleWorker(const QString &title)
{
    _captureInitialTechmapTitle(title);
    _setTechmapTitleText(title);
    _titleWorkerActive = true;
    _onTechmapChangedForTitle();
}

void ChooseStepController::_onTechmapChangedForTitle()
{
    if (!_titleWorkerActive || !techmap.value())
        return;
    QString title = trimmedMapName(techmap.value());
    if (_pendingTechmapTitle && !_pendingTechmapTitle->trimmed().isEmpty())
        title = _pendingTechmapTitle->trimmed();
    if (!isTechmapTitleEditing.value()) {
        _setTechmapTitleText(title);
        _lastTechmapTitle = title;
    }
}

void ChooseStepController::setTechmapTitleFocused(bool focused)
{
    isTechmapTitleEditing = focused;
    if (focused)
        return;
    if (techmapTitleText.value().trimmed().isEmpty() && !_initialTechmapTitle.isEmpty()) {
        _setTechmapTitleText(_initialTechmapTitle);
        _lastTechmapTitle = _initialTechmapTitle;
    }
}

void ChooseStepController::startInlineTechmapTitleEdit()
{
    const QString name = trimmedMapName(techmap.value());
    if (techmapTitleText.value().trimmed().isEmpty() && !name.isEmpty()) {
        _setTechmapTitleText(name);
        _lastTechmapTitle = name;
    }
    isTechmapTitleEditing = true;
}

std::optional<QString> ChooseStepController::_titleToSend() const
{
    const QString title = techmapTitleText.value().trimmed();
    if (title.isEmpty() || title == _lastTechmapTitle.trimmed())
        return std::nullopt;
    return title;
}

void ChooseStepController::onTechmapTitleChanged(const QString &text)
{
    techmapTitleText = text;
    _techmapTitleDebounce = Clock::instance().startSingleShot(titleDebounce, [this] {
        _techmapTitleDebounce.reset();
        if (const std::optional<QString> title = _titleToSend())
            launch(_sendTechmapPatchTitle(*title), QStringLiteral("saving the map title"));
    });
}

std::shared_ptr<SaveTechmapChangesUseCase> ChooseStepController::_saveUseCase()
{
    // The registry owns it; a shared pointer without ownership keeps the call sites uniform.
    ControllerRegistry &registry = ControllerRegistry::instance();
    ensureTechmapUseCases(registry, _techmapsRepository, _sectionsRepository);
    return std::shared_ptr<SaveTechmapChangesUseCase>(registry.find<SaveTechmapChangesUseCase>(),
                                                      [](SaveTechmapChangesUseCase *) {});
}

QCoro::Task<> ChooseStepController::_sendTechmapPatchTitle(QString title)
{
    const std::optional<TechmapModel> map = techmap.value();
    if (!map)
        co_return;
    const auto alive = aliveGuard();
    if (_techmapTitleCancelToken)
        _techmapTitleCancelToken->cancel();
    const CancelToken token;
    _techmapTitleCancelToken = token;
    const quint64 sequence = ++_titleSaveSent;
    _pendingTechmapTitle = title;
    isTechmapTitleSaving = true;
    _lastTechmapTitle = title;

    TechmapPatchModel patch = TechmapPatchModel::fullFrom(*map, title);
    // The reply is applied here, so that one older than the newest applied is dropped whole.
    auto saving = _saveUseCase()->call(std::move(patch), *map, std::nullopt, false);
    const TechmapResult saved = co_await std::move(saving);
    if (!alive())
        co_return;
    if (sequence < _titleSaveApplied) {
        // A newer title's reply came first: this one is history.
        co_return;
    }
    _titleSaveApplied = sequence;
    const bool latest = sequence == _titleSaveSent;
    const bool wide = CustomSizeSelection::isMoreThen550();
    if (saved.isSuccess()) {
        _showTechmapTitleResultState(true);
        if (latest)
            _pendingTechmapTitle.reset();
        applySavedTechmap(saved.value());
        syncSectionLocallyAfterTechmapUpdated(saved.value());
        if (wide && !isTechmapTitleEditing.value() && latest) {
            _setTechmapTitleText(saved.value().name.trimmed());
            _lastTechmapTitle = saved.value().name.trimmed();
        }
    } else {
        if (latest)
            _pendingTechmapTitle.reset();
        if (wide && !isTechmapTitleEditing.value() && latest) {
            _setTechmapTitleText(trimmedMapName(techmap.value()));
            _lastTechmapTitle = trimmedMapName(techmap.value());
        }
        if (latest)
            _lastTechmapTitle = trimmedMapName(techmap.value());
        _showTechmapTitleResultState(false);
        if (saved.failure().kind() != TechmapFailureKind::requestCancelled)
            showAnimatedContainer(false);
    }
    if (latest)
        isTechmapTitleSaving = false;
}

void ChooseStepController::_showTechmapTitleResultState(bool success)
{
    isTechmapTitleSaved = success;
    isTechmapTitleStatusVisible = true;
    _techmapTitleStatusTimer = Clock::instance().startSingleShot(titleStatusDuration, [this] {
        isTechmapTitleSaved = false;
        isTechmapTitleStatusVisible = false;
    });
}

void ChooseStepController::toTechmapTitleEditPage()
{
    if (Navigator *nav = editorNavigator(); nav && techmap.value())
        nav->toNamed(RouteName::changeTechmapNamePage, {{QStringLiteral("techmap"), QVariant::fromValue(*techmap.value())}});
}

// --- task templates and treatments ---

void ChooseStepController::_initTasksFromStages()
{
    QMap<QString, QList<TaskTemplateModel>> byStage;
    for (const StageModel &stage : editorStagesOf(techmap.value())) {
        if (stage.type != StageType::initial)
            byStage.insert(stage.id, stage.taskTemplates);
    }
    tasksByStage = byStage;
}

QList<TaskTemplateModel> ChooseStepController::tasksForStage(const QString &stageId) const
{
    return tasksByStage.value().value(stageId);
}

void ChooseStepController::addTask(const QString &stageId, const TaskTemplateModel &task)
{
    auto byStage = tasksByStage.value();
    byStage[stageId].append(task);
    tasksByStage = byStage;
}

void ChooseStepController::updateTask(const QString &stageId, const TaskTemplateModel &task)
{
    auto byStage = tasksByStage.value();
    QList<TaskTemplateModel> &list = byStage[stageId];
    for (TaskTemplateModel &existing : list) {
        if (existing.id == task.id) {
            existing = task;
            tasksByStage = byStage;
            return;
        }
    }
}

void ChooseStepController::deleteTaskById(const QString &stageId, const QString &taskId)
{
    auto byStage = tasksByStage.value();
    QList<TaskTemplateModel> list = byStage.value(stageId);
    list.removeIf([&taskId](const TaskTemplateModel &task) { return task.id == taskId; });
    byStage.insert(stageId, list);
    tasksByStage.setValue(byStage);
}

void ChooseStepController::handleTaskResult(const QVariant &result)
{
    const QVariantMap map = result.toMap();
    const QString action = map.value(QStringLiteral("action")).toString();
    const QString stageId = map.value(QStringLiteral("stageId")).toString();
    if (action.isEmpty() || stageId.isEmpty())
        return;
    const QVariant templateValue = map.value(QStringLiteral("taskTemplate"));
    const bool hasTemplate = templateValue.metaType() == QMetaType::fromType<TaskTemplateModel>();
    if (action == QStringLiteral("create")) {
        if (hasTemplate)
            addTask(stageId, templateValue.value<TaskTemplateModel>());
    } else if (action == QStringLiteral("update")) {
        if (!hasTemplate)
            return;
        const TaskTemplateModel task = templateValue.value<TaskTemplateModel>();
        const QString previous = map.value(QStringLiteral("prevStageId")).toString();
        if (!previous.isEmpty() && previous != stageId)
            deleteTaskById(previous, task.id);
        const QList<TaskTemplateModel> current = tasksForStage(stageId);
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
    if (!hooks.openTaskEditor || !techmap.value())
        return;
    // The task editor may report again after its sheet has gone (photos still uploading).
    QPointer<ChooseStepController> self(this);
    hooks.openTaskEditor({.growingArea = growingArea(), .techmap = *techmap.value(), .stage = stage,
                          .taskTemplate = task, .wide = CustomSizeSelection::isMoreThen550(),
                          .fullScreen = sectionNavigation() == SectionNavigation::create,
                          .onResult = [self](const QVariant &result) {
                              if (self && !self->isClosed())
                                  self->handleTaskResult(result);
                          }});
}

void ChooseStepController::initPppsBuckets(const QList<StageModel> &stages)
{
    // After a copy the treatments follow their stage to its new id.
    for (auto it = _copiedStageIdMap.cbegin(); it != _copiedStageIdMap.cend(); ++it) {
        if (_pppsByStage.contains(it.key()) && !_pppsByStage.contains(it.value()))
            _pppsByStage.insert(it.value(), _pppsByStage.take(it.key()));
    }
    for (const StageModel &stage : stages) {
        if (!_pppsByStage.contains(stage.id))
            _pppsByStage.insert(stage.id, {});
    }
    pppsRevision = pppsRevision.value() + 1;
}

PppTreatments ChooseStepController::pppsForStage(const QString &stageId)
{
    if (!_pppsByStage.contains(stageId))
        _pppsByStage.insert(stageId, {});
    return _pppsByStage.value(stageId);
}

void ChooseStepController::upsertPpp(const QString &stageId, const PppTreatment &treatment)
{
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

// --- item editors ---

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
