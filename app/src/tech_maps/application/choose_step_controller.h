#pragma once

#include "common/domain/sections/sections_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"
#include "common/utils/routes/tech_map_arguments.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"
#include "tech_maps/application/ppp_treatment.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class ControllerRegistry;
class OverlayEntry;
class RecipeStore;
class SaveLanes;
class SaveTechmapChangesUseCase;
struct TechmapCopyContext;
struct TechmapTitleEdit;
struct TechmapTitleRecord;
template<typename Edit, typename Reply>
class SaveLane;

// The editor of one technological map, and the one place its state lives. At most one is
// registered; the item editors, the stage editor and the task editor find it by its type.
//
// Created either by the route "/chooseStepTechMapPage" (no constructor arguments: it reads
// the route's) or by the inner page's techmap tab, which passes ChooseStepArguments.
//
// Observable state (views rebuild from these):
//   techmap             — the map shown and edited; none until loaded (and after a failed load)
//   section             — the bound section; follows every copy and stage choice
//   isPageLoading       — the map is loading (the page shows its skeleton)
//   isStageUpdating     — a stage choice is being sent
//   stageButtonBusy     — one flag per stage, cleared after every stage choice
//   tasksByStage        — task templates per non-initial stage id
//   techmapTitleText and the isTechmapTitle* flags — the in-place title field and its status
//
// The rule that guards the map: a published map is copied before its first change — for
// the bound section, else into the company selected in the main menu — and the editor then
// works on the copy. Every caller goes through ensureEditableTechmap() (or the registered
// use cases, which use it), so that callers that come while a copy runs join it and a map
// is copied once.
class ChooseStepController : public Controller {
    Q_OBJECT

public:
    static inline const QString guidesPreferenceKey = QStringLiteral("techmap_step_selection_guides_v1");
    static constexpr std::chrono::milliseconds titleDebounce{900};
    static constexpr std::chrono::milliseconds titleStatusDuration{1200};
    static constexpr std::chrono::milliseconds loadingSettle{200};
    static constexpr std::chrono::milliseconds guidesDelay{250};

    explicit ChooseStepController(std::optional<QVariantMap> arguments = std::nullopt, RetryOptions retryOptions = {});
    ~ChooseStepController() override;

    // The editor open now (made and not closed), if any; looking it up makes none.
    static ChooseStepController *openIn(ControllerRegistry &registry);

    // --- state ---
    QProperty<std::optional<TechmapModel>> techmap;
    QProperty<std::optional<SectionModel>> section;
    QProperty<bool> isPageLoading{false};
    QProperty<bool> isStageUpdating{false};
    QProperty<QList<bool>> stageButtonBusy;
    QProperty<QMap<QString, QList<TaskTemplateModel>>> tasksByStage;
    // Bumped whenever a treatment list changes.
    QProperty<int> pppsRevision{0};

    QProperty<QString> techmapTitleText;
    QProperty<bool> isTechmapTitleEditing{false};
    QProperty<bool> isTechmapTitleSaving{false};
    QProperty<bool> isTechmapTitleStatusVisible{false};
    QProperty<bool> isTechmapTitleSaved{false};

    // Route arguments (valid after a successful start).
    bool hasArguments() const { return _arguments.has_value(); }
    const QString &techmapId() const { return _techmapId; }
    WarmhouseNavigation navigation() const { return _arguments ? _arguments->navigationType : WarmhouseNavigation::fromInnerPage; }
    SectionNavigation sectionNavigation() const { return _arguments ? _arguments->sectionNavigation : SectionNavigation::create; }
    GrowingAreaModel growingArea() const { return _arguments ? _arguments->growingArea : GrowingAreaModel{}; }
    VarietyModel variety() const { return _arguments ? _arguments->variety : VarietyModel{}; }
    bool openSectionNameAfterStageSelection() const { return _arguments && _arguments->openSectionNameAfterStageSelection; }
    bool backToMainMenuOnPop() const { return _arguments && _arguments->backToMainMenuOnPop; }
    // Whether the editor was given its arguments at construction (embedded in the inner page).
    bool isEmbedded() const { return _ctorArguments.has_value(); }

    const TechmapsRepository &techmapsRepository() const { return _techmapsRepository; }
    const SectionsRepository &sectionsRepository() const { return _sectionsRepository; }
    const RetryOptions &retryOptions() const { return _retryOptions; }

    // --- loading ---
    QCoro::Task<> fetchTechmapsDetails();
    void generateLists(int stageCount);
    void setTechmapsStepSelectionPageLoading(bool loading);
    // The wide layout's one-time guides; the controller decides when (once per installation).
    std::function<QCoro::Task<>()> onShowGuides;

    // --- copy before change ---
    // The map to change from now on: the map itself when it is not published, else its copy
    // (made once: callers that come while the copy runs join it, later callers get the copy).
    QCoro::Task<Result<TechmapModel, TechmapFailure>> ensureEditableTechmap(TechmapModel map,
                                                                            std::optional<CancelToken> cancelToken = {});
    // After a company copy / a section copy / a save: the editor follows the new map.
    void syncAfterTechmapCopied(const TechmapModel &copy, const TechmapModel &original);
    void syncAfterSectionTechmapCopied(const TechmapModel &copy, const TechmapModel &original,
                                       const SectionModel &sectionAfterCopy);
    void syncSectionLocallyAfterTechmapUpdated(const TechmapModel &map);
    void syncSectionEverywhere(const SectionModel &updated);
    // Sets the map and derives the per-stage state again when its id changed.
    void applySavedTechmap(const TechmapModel &map);
    // Old → new ids of the last copy, paired by position only.
    const QHash<QString, QString> &copiedStageIdMap() const { return _copiedStageIdMap; }
    const QHash<QString, QString> &copiedRecipeIdMap() const { return _copiedRecipeIdMap; }
    static QHash<QString, QString> pairStageIds(const TechmapModel &copy, const TechmapModel &original);
    static QHash<QString, QString> pairRecipeIds(const TechmapModel &copy, const TechmapModel &original);
    // The map is a copy this editor made of a published one (which the backend may still
    // mark published): changed as it is, never copied again.
    bool isCopyMade(const QString &mapId) const;

    // --- stage choice ---
    // Asks for confirmation unless the stage is the section's current one.
    void chooseStep(const StageModel &stage);
    void chooseSkipInitialStep(const StageModel &stage);
    QCoro::Task<> moveToHouseKindPage(StageModel stage);
    QCoro::Task<> updateSection(StageModel stage);
    void openSectionNamePage(const StageModel &stage);
    void enableButtons();
    void cancelChooseStepRequest();
    bool isCurrentStage(const StageModel &stage) const;
    // The map's first stage of type initial, if any.
    std::optional<StageModel> initialStage() const;

    // --- in-place title ---
    void initTechmapTitleWorker(const QString &title);
    void startInlineTechmapTitleEdit();
    // A title of this map stored for an editor that closed before its reply, on a lane this
    // editor does not follow (the inner page was left and opened again meanwhile).
    void followTitleStoredElsewhere(const TechmapModel &saved);
    // The field's every edit (the whole text).
    void onTechmapTitleChanged(const QString &text);
    // The field gained or lost the focus.
    void setTechmapTitleFocused(bool focused);
    void toTechmapTitleEditPage();

    // --- task templates and treatments ---
    QList<TaskTemplateModel> tasksForStage(const QString &stageId) const;
    void addTask(const QString &stageId, const TaskTemplateModel &task);
    void updateTask(const QString &stageId, const TaskTemplateModel &task);
    void deleteTaskById(const QString &stageId, const QString &taskId);
    // A result map of the task editor: {"action": create|update|delete, "stageId", …}.
    void handleTaskResult(const QVariant &result);
    void toAddTaskPage(const StageModel &stage);
    void toDetailsPage(const StageModel &stage, const TaskTemplateModel &task);
    void initPppsBuckets(const QList<StageModel> &stages);
    // The stage's list; an id without one gets an empty list that is kept.
    PppTreatments pppsForStage(const QString &stageId);
    void upsertPpp(const QString &stageId, const PppTreatment &treatment);
    void deletePpp(const QString &stageId, const QString &treatmentId);
    // Opens the treatment editor on the treatment (a new one when absent) and upserts its
    // result into the stage's list.
    QCoro::Task<> editPppFromSettings(QString stageId, std::optional<PppTreatment> treatment);

    // --- recipes and tanks of the stages (made anew with the per-stage state) ---
    RecipeStore &recipes() const { return *_recipes; }
    // The autosaves of the map's records (templates, recipes), by record key.
    SaveLanes &saveLanes() const { return *_saveLanes; }

    // One save of a title (the title lane's road): through the editor while it is open, else
    // on the map and section it left.
    static QCoro::Task<Result<TechmapModel, TechmapFailure>> sendTechmapTitle(TechmapTitleEdit edit);

    // What a copy needs once the editor is gone (it does not follow the copy).
    TechmapCopyContext detachedCopyContext() const;

    // --- item editors (the openers of the item editors' own pages) ---
    void toTechmapKindSignsEditPage();
    void moveToRedactor(const StageModel &stage);

    // The per-stage state derived from the map (after a load, a copy, an id-changing save).
    void deriveFromTechmap();

signals:
    // The field's text was set by the controller (the caret belongs at its end).
    void techmapTitleTextReplaced();
    // The per-stage state was derived from a new map (the recipes part starts over here).
    void techmapDerived();

protected:
    void onInit() override;
    void onClose() override;

private:
    // The editor switches to the copy of `original`, its ids paired by position.
    void _takeCopy(const TechmapModel &copy, const TechmapModel &original);
    QCoro::Task<> _checkAndShowGuidesOnce();
    void _setTechmapTitleText(const QString &text);
    void _showTechmapTitleResultState(bool success);
    void _captureInitialTechmapTitle(const QString &title);
    void _onTechmapChangedForTitle();
    // The field holds typing that no stored title may overwrite: it is being typed in, or a
    // title typed waits for its save.
    bool _techmapTitleHeld() const;
    void _initTasksFromStages();
    void _openTaskEditor(const StageModel &stage, const std::optional<TaskTemplateModel> &task);
    void _showChooseStepDialog(const StageModel &stage, bool skip);
    void _closeChooseStepDialog();
    void _leaveAfterFailedLoad();
    // The title's save lane: the owner's for this map (a reopened editor joins it), made when
    // the first title is typed or the field starts.
    void _followTitleLane();
    void _refreshTitleRecord();
    // For a copy that ends after the editor closed: the title's saves follow its section.
    std::function<void(const SectionModel &section)> _titleSectionFollower() const;
    // The editor closes: the title waiting is sent now, and the lane's owner hears the rest.
    void _handOverTitleLane();
    void _titleSaveStarted(const TechmapTitleEdit &sent);
    void _titleSaveAnswered(const Result<TechmapModel, TechmapFailure> &reply, bool newerWaiting);
    std::shared_ptr<SaveTechmapChangesUseCase> _saveUseCase();

    std::optional<QVariantMap> _ctorArguments;
    std::optional<ChooseStepArguments> _arguments;
    QString _techmapId;
    RetryOptions _retryOptions;
    TechmapsRepository _techmapsRepository;
    SectionsRepository _sectionsRepository;

    std::optional<CancelToken> _chooseStepCancelToken;
    quint64 _chooseStepGeneration = 0;
    QPointer<OverlayEntry> _chooseStepDialog;

    // Copy single flight: the running copy, and the copies already made (original id → copy).
    SharedResult<Result<TechmapModel, TechmapFailure>> _copyFlight;
    QHash<QString, QString> _copiedFrom;
    QHash<QString, QString> _copiedStageIdMap;
    QHash<QString, QString> _copiedRecipeIdMap;

    QMap<QString, PppTreatments> _pppsByStage;
    std::unique_ptr<RecipeStore> _recipes;
    // The autosaves of the map's records whose editors closed before their last reply: they
    // answer this editor. Shared, so that an editor still open holds its own lane.
    std::shared_ptr<SaveLanes> _saveLanes;

    bool _guidesHandled = false;
    bool _guidesCheckRunning = false;
    std::unique_ptr<ClockTimer> _guidesTimer;
    std::unique_ptr<ClockTimer> _loadingTimer;

    QString _initialTechmapTitle;
    QString _lastTechmapTitle;
    std::optional<QString> _pendingTechmapTitle;
    // Typed into since this editor opened: until then the field follows the stored title,
    // focused or not.
    bool _techmapTitleTyped = false;
    std::unique_ptr<ClockTimer> _techmapTitleStatusTimer;
    bool _titleWorkerActive = false;
    QPropertyNotifier _techmapTitleWorker;
    // 900 ms after the last key, one save at a time, the newest title waiting behind it; the
    // lane outlives the editor, which hands it over when it closes.
    std::shared_ptr<SaveLane<TechmapTitleEdit, Result<TechmapModel, TechmapFailure>>> _titleLane;
    // What this editor's title saves need once it has gone (the map, the section, the
    // repositories); kept up to date while it is open.
    std::shared_ptr<TechmapTitleRecord> _titleRecord;
};
