#include "tech_maps/application/day_night/day_night_page_controller.h"

#include "common/data/api_client.h"
#include "common/data/made_once.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/models/section_name.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/tech_maps_log.h"

namespace {

constexpr auto dayNightTag = "[DAY_NIGHT] ";

template<typename T>
std::optional<T> argumentOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    return std::nullopt;
}

CreateSectionModel sectionBody(const SectionModel &section, const DaytimeInterval &interval)
{
    return {.varietyId = section.variety.id, .stageId = section.stage.id, .growingAreaId = section.growingAreaId,
            .name = sectionOwnName(section), .daytimeInterval = interval};
}

// The section as saved reaches the map editor and the inner page.
void spreadSavedSection(const SectionModel &saved)
{
    if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance())) {
        editor->syncSectionEverywhere(saved);
        return;
    }
    if (const auto &sync = TechMapHooks::installed().syncInnerPageSection)
        sync(saved);
}

// The section as its owner holds it now: the open map editor's bound section when it is this
// one (a stage chosen meanwhile must not be sent back as it was), else the form's own copy.
SectionModel currentSection(const SectionModel &own)
{
    if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance())) {
        if (const std::optional<SectionModel> bound = editor->section.value(); bound && bound->id == own.id)
            return *bound;
    }
    return own;
}

// One section save that runs on by itself (a change left when the form closed).
QCoro::Task<> sendSectionInterval(SectionsRepository sections, SectionModel section, DaytimeInterval interval)
{
    auto saving = sections.updateSection(section.id, sectionBody(section, interval));
    const auto saved = co_await std::move(saving);
    if (saved.isSuccess()) {
        SectionModel updated = saved.value();
        if (!updated.daytimeInterval)
            updated = updated.copyWith({.daytimeInterval = interval, .hasGeneratedTasks = std::nullopt, .stage = std::nullopt, .techmap = std::nullopt});
        spreadSavedSection(updated);
    }
}

QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> updateArea(QString id, GrowingAreaDraftModel draft, bool intervalOnly)
{
    if (const auto &update = TechMapHooks::installed().updateGrowingArea) {
        auto updating = update(std::move(id), std::move(draft), intervalOnly);
        co_return co_await std::move(updating);
    }
    const GrowingAreasRepository areas;
    auto updating = areas.updateGrowingArea(std::move(id), draft.toCreateModel());
    co_return co_await std::move(updating);
}

// A failed creation may have been made all the same (see findTheOneMade): the company's areas
// are read, and one of the draft's name that the main menu did not list before is the area it
// made.
QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> createOnce(GrowingAreaDraftModel draft)
{
    const auto &listed = TechMapHooks::installed().listedGrowingAreaIds;
    const QStringList before = listed ? listed() : QStringList();
    const GrowingAreasRepository areas;
    auto creating = areas.createGrowingArea(draft.toCreateModel());
    Result<GrowingAreaModel, GrowingAreaFailure> created = co_await std::move(creating);
    if (created.isSuccess() || !listed || !draft.companyId)
        co_return created;
    auto reading = areas.getGrowingAreasByCompany(*draft.companyId);
    auto finding = findTheOneMade(std::move(reading), before,
                                  [name = draft.name](const SimpleGrowingAreaModel &area) { return area.name == name; });
    const std::optional<SimpleGrowingAreaModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTechMaps).noquote() << dayNightTag << "the area whose creation failed was made:" << made->id;
    auto fetching = areas.getGrowingArea(made->id);
    Result<GrowingAreaModel, GrowingAreaFailure> fetched = co_await std::move(fetching);
    co_return fetched.isSuccess() ? fetched : created;
}

void reportSavedArea(const GrowingAreaModel &area, bool created)
{
    if (const auto &saved = TechMapHooks::installed().growingAreaSaved)
        saved(area, created);
}

} // namespace

DayNightOptions DayNightOptions::read(const QVariant &arguments)
{
    DayNightOptions options;
    if (arguments.metaType() == QMetaType::fromType<SectionModel>()) {
        options.section = arguments.value<SectionModel>();
        options.sectionMode = true;
        return options;
    }
    if (arguments.metaType() == QMetaType::fromType<GrowingAreaModel>()) {
        options.growingArea = arguments.value<GrowingAreaModel>();
        return options;
    }
    const QVariantMap map = arguments.toMap();
    options.growingArea = argumentOf<GrowingAreaModel>(map, QStringLiteral("growingArea"));
    options.section = argumentOf<SectionModel>(map, QStringLiteral("section"));
    const DayNightArguments wizard = DayNightArguments::read(map);
    options.draft = wizard.draft;
    options.sectionNavigation = wizard.sectionNavigation;
    options.createGrowingAreaMode = wizard.createGrowingAreaMode;
    options.navigation = argumentOf<WarmhouseNavigation>(map, WizardArguments::navigationTypeKey).value_or(WarmhouseNavigation::registration);
    options.sectionMode = map.value(QStringLiteral("sectionMode")).toBool();
    options.stayHereInsteadOfNavigate = map.value(QStringLiteral("stayHereInsteadOfNavigate")).toBool();
    return options;
}

DayNightPageController::DayNightPageController(std::optional<DayNightOptions> options, RetryOptions retryOptions)
    : _ctorOptions(std::move(options))
    , _retryOptions(retryOptions)
    , _sections(SectionsProvider(ApiClient::instance().httpClient(), retryOptions))
{
}

DayNightPageController::~DayNightPageController() = default;

void DayNightPageController::onInit()
{
    if (_ctorOptions)
        _options = *_ctorOptions;
    else if (Navigator *navigator = Navigator::instance())
        _options = DayNightOptions::read(navigator->arguments());
    if (!_options.createGrowingAreaMode && !_options.growingArea) {
        if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance()); editor && editor->hasArguments())
            _options.growingArea = editor->growingArea();
        else if (const auto &current = TechMapHooks::installed().currentGrowingArea)
            _options.growingArea = current();
    }
    if (_options.createGrowingAreaMode && !_options.draft) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "DayNightPageController: draft is null in create mode";
        return;
    }
    if (!_options.createGrowingAreaMode && !_options.growingArea && !(_options.sectionMode && _options.section)) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "DayNightPageController: growingArea is null";
        return;
    }
    std::optional<DaytimeInterval> interval;
    if (_options.createGrowingAreaMode)
        interval = _options.draft->daytimeInterval;
    else if (_options.sectionMode && _options.section && _options.section->daytimeInterval)
        interval = _options.section->daytimeInterval;
    else if (_options.growingArea)
        interval = _options.growingArea->daytimeInterval;
    if (interval)
        _draft = DaytimeIntervalDraft::fromInterval(*interval);
    else
        _draft = DaytimeIntervalDraft(_options.createGrowingAreaMode ? std::nullopt
                                                                      : std::optional(DaytimeIntervalType::sunriseSunset));
    _valid = true;
}

void DayNightPageController::onClose()
{
    const bool waiting = _debounce && _debounce->isActive();
    _debounce.reset();
    _savedTimer.reset();
    if (!waiting || !_valid || !isEnable())
        return;
    // A change still waiting for its autosave is sent as the form goes.
    const DaytimeInterval interval = DayNightForm::buildIntervalForApi(_draft);
    if (sectionAutosaveApplies()) {
        launch(sendSectionInterval(_sections, currentSection(*_options.section), interval), QStringLiteral("day/night section save on close"));
    } else if (areaAutosaveApplies()) {
        GrowingAreaDraftModel draft = GrowingAreaDraftModel::fromModel(*_options.growingArea);
        draft.daytimeInterval = interval;
        launch(
            [](QString id, GrowingAreaDraftModel body) -> QCoro::Task<> {
                auto updating = updateArea(std::move(id), std::move(body), true);
                const auto saved = co_await std::move(updating);
                if (saved.isSuccess())
                    reportSavedArea(saved.value(), false);
            }(_options.growingArea->id, std::move(draft)),
            QStringLiteral("day/night area save on close"));
    }
}

bool DayNightPageController::sectionAutosaveApplies() const
{
    return _options.sectionMode && !_options.createGrowingAreaMode && _options.section.has_value();
}

bool DayNightPageController::areaAutosaveApplies() const
{
    return !_options.sectionMode && !_options.createGrowingAreaMode && _options.stayHereInsteadOfNavigate
        && CustomSizeSelection::isMoreThen550() && _options.growingArea.has_value();
}

// --- edits ---

void DayNightPageController::_markChanged()
{
    revision = revision.value() + 1;
    if (isClosed() || !_valid || !(sectionAutosaveApplies() || areaAutosaveApplies()) || !isEnable())
        return;
    _debounce = Clock::instance().startSingleShot(autosaveDebounce, [this] { _autosaveDue(); });
}

void DayNightPageController::_autosaveDue()
{
    if (isClosed() || !isEnable())
        return;
    if (sectionAutosaveApplies())
        launch(_saveSection(), QStringLiteral("day/night section autosave"));
    else if (areaAutosaveApplies())
        launch(_saveArea(true), QStringLiteral("day/night area autosave"));
}

void DayNightPageController::setType(DaytimeIntervalType type)
{
    _draft.type = type;
    openedPicker = OpenedPicker::none;
    _markChanged();
}

void DayNightPageController::startPicking(Slot slot)
{
    _draft.type = DaytimeIntervalType::flexible;
    if (DayNightForm::kind(_draft, slot) == DaytimeAnchorKind::fixedTime) {
        const bool storedStart = (slot == Slot::start) != _draft.reversed;
        DayNightForm::setKind(_draft, slot, storedStart ? DaytimeAnchorKind::sunriseOffset : DaytimeAnchorKind::sunsetOffset);
    }
    openedPicker = slot == Slot::start ? OpenedPicker::start : OpenedPicker::end;
    _markChanged();
}

void DayNightPageController::setUiOffsetMin(Slot slot, int minutes)
{
    if (isClosed())
        return;
    DayNightForm::setOffsetMin(_draft, slot, minutes);
    _markChanged();
}

void DayNightPageController::setUiFixed(Slot slot, const QString &text)
{
    DayNightForm::setFixedTime(_draft, slot, text);
    _markChanged();
}

void DayNightPageController::toggleUseSunrise(bool checked)
{
    if (!DayNightForm::toggleUseSun(_draft, DaytimeAnchorKind::sunriseOffset, checked))
        return;
    openedPicker = OpenedPicker::none;
    _markChanged();
}

void DayNightPageController::toggleUseSunset(bool checked)
{
    if (!DayNightForm::toggleUseSun(_draft, DaytimeAnchorKind::sunsetOffset, checked))
        return;
    openedPicker = OpenedPicker::none;
    _markChanged();
}

void DayNightPageController::toggleReverse()
{
    DayNightForm::toggleReverse(_draft);
    openedPicker = OpenedPicker::none;
    _markChanged();
}

void DayNightPageController::hidePickers()
{
    openedPicker = OpenedPicker::none;
    revision = revision.value() + 1;
}

// --- saving ---

QCoro::Task<> DayNightPageController::_saveSection()
{
    if (!_options.section)
        co_return;
    const auto alive = aliveGuard();
    if (_sectionToken)
        _sectionToken->cancel(QStringLiteral("dayNight autosave: superseded"));
    const CancelToken token;
    _sectionToken = token;
    const quint64 sequence = ++_saveSequence;
    isSaving = true;
    isErrorVisible = false;
    _hideSaved();
    const DaytimeInterval interval = DayNightForm::buildIntervalForApi(_draft);
    const SectionModel section = currentSection(*_options.section);
    auto saving = _sections.updateSection(section.id, sectionBody(section, interval), token);
    const auto saved = co_await std::move(saving);
    if (!alive() || sequence != _saveSequence)
        co_return; // closed, or a newer save took over
    isSaving = false;
    if (saved.isFailure()) {
        if (saved.failure().message() != QStringLiteral("cancelled"))
            isErrorVisible = true;
        _hideSaved();
        co_return;
    }
    SectionModel updated = saved.value();
    if (!updated.daytimeInterval)
        updated = updated.copyWith({.daytimeInterval = interval, .hasGeneratedTasks = std::nullopt, .stage = std::nullopt, .techmap = std::nullopt});
    _options.section = updated;
    spreadSavedSection(updated);
    _showSaved();
}

QCoro::Task<> DayNightPageController::_saveArea(bool autosave)
{
    if (!_options.growingArea)
        co_return;
    const auto alive = aliveGuard();
    const quint64 sequence = ++_saveSequence;
    isSaving = true;
    isErrorVisible = false;
    if (autosave)
        _hideSaved();
    GrowingAreaDraftModel draft = GrowingAreaDraftModel::fromModel(*_options.growingArea);
    draft.daytimeInterval = DayNightForm::buildIntervalForApi(_draft);
    auto updating = updateArea(_options.growingArea->id, std::move(draft), true);
    const auto saved = co_await std::move(updating);
    if (saved.isSuccess())
        reportSavedArea(saved.value(), false);
    if (!alive() || sequence != _saveSequence)
        co_return;
    isSaving = false;
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "area not saved:" << saved.failure().message();
        if (autosave) {
            isErrorVisible = true;
            _hideSaved();
        } else {
            showAnimatedContainer(false);
        }
        co_return;
    }
    // The form's own area stays as it was given: the update queue puts the interval on the
    // latest stored record, so nothing saved beside it (a name, the sizes) is sent back.
    if (autosave) {
        _showSaved();
        co_return;
    }
    _moveNext();
    showAnimatedContainer(true);
}

QCoro::Task<> DayNightPageController::_createGrowingArea()
{
    if (!isEnable() || !_options.draft)
        co_return;
    const auto alive = aliveGuard();
    isSaving = true;
    const SharedDraft draft = _options.draft;
    draft->daytimeInterval = DayNightForm::buildIntervalForApi(_draft);
    const QString id = draft->id.value_or(QString()).trimmed();
    Result<GrowingAreaModel, GrowingAreaFailure> saved = Failure<GrowingAreaFailure>{
        GrowingAreaFailure(GrowingAreaFailureKind::serverError, GrowingAreaFailure::createFailed)};
    if (id.isEmpty()) {
        auto creating = createOnce(*draft);
        saved = co_await std::move(creating);
    } else {
        auto updating = updateArea(id, *draft, false);
        saved = co_await std::move(updating);
    }
    if (saved.isSuccess()) {
        // The draft keeps the new id: a second "Next" updates this area.
        *draft = GrowingAreaDraftModel::fromModel(saved.value());
        reportSavedArea(saved.value(), true);
    }
    if (!alive())
        co_return;
    isSaving = false;
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "area not created:" << saved.failure().message();
        showAnimatedContainer(false);
        co_return;
    }
    if (_options.stayHereInsteadOfNavigate) {
        showAnimatedContainer(true);
        co_return;
    }
    if (Navigator *navigator = Navigator::instance()) {
        QVariantMap arguments = CropSearchArguments{.growingArea = saved.value(), .navigationType = _options.navigation,
                                                    .sectionNavigation = SectionNavigation::create}
                                    .toMap();
        arguments.insert(QStringLiteral("draft"), QVariant::fromValue(draft));
        navigator->toNamed(RouteName::searchCrops, arguments);
    }
}

QCoro::Task<> DayNightPageController::saveDaytimeInterval()
{
    if (!_valid || !isEnable() || isSaving.value())
        co_return;
    _debounce.reset();
    if (_options.createGrowingAreaMode) {
        auto creating = _createGrowingArea();
        co_await std::move(creating);
        co_return;
    }
    if (_options.sectionMode && _options.section) {
        auto saving = _saveSection();
        co_await std::move(saving);
        co_return;
    }
    auto saving = _saveArea(false);
    co_await std::move(saving);
}

void DayNightPageController::retrySave()
{
    if (!_valid || !isEnable() || isSaving.value())
        return;
    // The retry is the save: a debounce still waiting would send the same form again.
    _debounce.reset();
    if (sectionAutosaveApplies())
        launch(_saveSection(), QStringLiteral("day/night section retry"));
    else if (areaAutosaveApplies())
        launch(_saveArea(true), QStringLiteral("day/night area retry"));
}

void DayNightPageController::_hideSaved()
{
    _savedTimer.reset();
    isSavedVisible = false;
}

void DayNightPageController::_showSaved()
{
    isSavedVisible = true;
    _savedTimer = Clock::instance().startSingleShot(savedStatusDuration, [this] { isSavedVisible = false; });
}

void DayNightPageController::_moveNext()
{
    if (_options.stayHereInsteadOfNavigate || _options.navigation == WarmhouseNavigation::registration)
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->until([](const QString &name) { return name == RouteName::innerPage; });
}
