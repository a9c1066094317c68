/*
 * Runs the form that sets the day/night interval of a section, an existing growing area or one
 * being created. `onInit` settles the options, the draft and the save lane; edits change the draft
 * and pass through `_markChanged`, which queues a valid form on the lane, and the reply returns
 * through `_autosaveAnswered`. Creating an area and saving an area by hand go around the lane. The
 * lane's saves work on a shared state of their own instead of the controller, so they can finish
 * after the form has closed. `_valid` is set only at the end of a successful `onInit`, and saving
 * depends on it.
 */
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
#include "platform/async/save_lane.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/tech_maps_log.h"

// What one autosave of the interval came to: stored or not (a cancelled request is no
// failure to tell), and the section as saved in section mode.
struct DayNightSaved {
    // With both flags false the save counts as a real failure, so a new early return in
    // `sendDayNight` is reported to the user unless it sets one of them.
    bool stored = false;
    bool cancelled = false;
    std::optional<SectionModel> section;
    // Area mode: the interval the backend stored.
    std::optional<DaytimeInterval> areaInterval;
};

using DayNightLane = SaveLane<DaytimeInterval, DayNightSaved>;

namespace {

constexpr auto dayNightTag = "[DAY_NIGHT] ";

// Takes a value only when its type is exactly `T`; a missing key gives an invalid variant and so
// an empty result.
template<typename T>
std::optional<T> argumentOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    return std::nullopt;
}

// An update sends the section's other fields along with the interval. The section passed in must
// therefore be the current one, or older values would be written back.
CreateSectionModel sectionBody(const SectionModel &section, const DaytimeInterval &interval)
{
    return {.varietyId = section.variety.id, .stageId = section.stage.id, .growingAreaId = section.growingAreaId,
            .name = sectionOwnName(section), .daytimeInterval = interval};
}

// The section as saved reaches the map editor and the inner page.
void spreadSavedSection(const SectionModel &saved)
{
    // An open editor takes the section over itself, so the inner page's hook is called only when
    // no editor is open.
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
        // The open editor may be bound to another section, or to none, so the ids are compared
        // first.
        if (const std::optional<SectionModel> bound = editor->section.value(); bound && bound->id == own.id)
            return *bound;
    }
    return own;
}

QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> updateArea(QString id, GrowingAreaDraftModel draft, bool intervalOnly)
{
    // An installed hook does the update and learns whether only the interval counts. The direct
    // request below has no such distinction and sends the whole draft.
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
    // Read before the request: an area listed only afterwards would count as known, and the one
    // just made could not be told apart.
    const QStringList before = listed ? listed() : QStringList();
    const GrowingAreasRepository areas;
    auto creating = areas.createGrowingArea(draft.toCreateModel());
    Result<GrowingAreaModel, GrowingAreaFailure> created = co_await std::move(creating);
    // Without the earlier list, an older area of the same name could be mistaken for the new one,
    // so the failure is returned as it is. Without a company there is nothing to search in.
    if (created.isSuccess() || !listed || !draft.companyId)
        co_return created;
    auto reading = areas.getGrowingAreasByCompany(*draft.companyId);
    auto finding = findTheOneMade(std::move(reading), before,
                                  [name = draft.name](const SimpleGrowingAreaModel &area) { return area.name == name; });
    const std::optional<SimpleGrowingAreaModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTechMaps).noquote() << dayNightTag << "the area whose creation failed was made:" << made->id;
    // The search yields only the short record, so the full area is read before it is returned. If
    // that reading fails, the caller gets the first failure.
    auto fetching = areas.getGrowingArea(made->id);
    Result<GrowingAreaModel, GrowingAreaFailure> fetched = co_await std::move(fetching);
    co_return fetched.isSuccess() ? fetched : created;
}

void reportSavedArea(const GrowingAreaModel &area, bool created)
{
    if (const auto &saved = TechMapHooks::installed().growingAreaSaved)
        saved(area, created);
}

// What the autosaves of one form work on; they may outlive the form.
struct DayNightSaveState {
    SectionsRepository sections;
    // `_makeLane` fills either this or `area`, and `sendDayNight` takes the section first when it
    // is set.
    std::optional<SectionModel> section; // section mode: as last saved
    // Stays as it was when the lane was made; a save does not refresh it. The update is therefore
    // marked as concerning the interval only.
    std::optional<GrowingAreaModel> area;
};

// One autosave: the section (the saved one reaches the map editor and the inner page), else
// the area's interval (put on its latest stored record by the update queue).
QCoro::Task<DayNightSaved> sendDayNight(std::shared_ptr<DayNightSaveState> state, DaytimeInterval interval)
{
    DayNightSaved result;
    if (state->section) {
        // Asked at the moment of sending, not when the edit was queued, so a stage chosen during
        // the debounce is kept.
        const SectionModel section = currentSection(*state->section);
        auto saving = state->sections.updateSection(section.id, sectionBody(section, interval));
        const auto saved = co_await std::move(saving);
        if (saved.isFailure()) {
            // A cancelled section request is recognised by this text alone, whereas the area
            // branch has a failure kind for it. If the text changed, cancelled saves would show as
            // errors.
            result.cancelled = saved.failure().message() == QStringLiteral("cancelled");
            co_return result;
        }
        SectionModel updated = saved.value();
        // A reply without an interval is completed with the one just sent; otherwise the editor
        // and the inner page would receive a section that seems to have none.
        if (!updated.daytimeInterval)
            updated = updated.copyWith({.daytimeInterval = interval, .hasGeneratedTasks = std::nullopt, .stage = std::nullopt, .techmap = std::nullopt});
        // The next autosave starts from the section as saved, unless an open editor holds a newer
        // one.
        state->section = updated;
        spreadSavedSection(updated);
        result.stored = true;
        result.section = updated;
        co_return result;
    }
    if (!state->area)
        co_return result;
    GrowingAreaDraftModel draft = GrowingAreaDraftModel::fromModel(*state->area);
    draft.daytimeInterval = interval;
    // The last argument limits the update to the interval, since the rest of this draft comes from
    // an older copy of the area.
    auto updating = updateArea(state->area->id, std::move(draft), true);
    const auto saved = co_await std::move(updating);
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "area not saved:" << saved.failure().message();
        result.cancelled = saved.failure().kind() == GrowingAreaFailureKind::requestCancelled;
        co_return result;
    }
    // Reported from the save itself, so the rest of the app learns of it even when the form has
    // closed.
    reportSavedArea(saved.value(), false);
    result.stored = true;
    // Taken from the reply and not from what was sent, so that `_followStored` can compare the
    // form with what is really stored.
    result.areaInterval = saved.value().daytimeInterval;
    co_return result;
}

} // namespace

// Accepts three shapes: a bare section, a bare growing area, or a map with named entries. A bare
// section switches section mode on by itself, while a map has to carry `sectionMode` explicitly.
// Arguments of another kind become an empty map and leave the defaults.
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
    // Registration is the default, and with it `_moveNext` stays on the page.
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
    // Options given to the constructor win; the navigator's arguments are read only without them.
    if (_ctorOptions)
        _options = *_ctorOptions;
    else if (Navigator *navigator = Navigator::instance())
        _options = DayNightOptions::read(navigator->arguments());
    // A form opened without an area borrows one, first from an open map editor that has its
    // arguments, then from the hook. Create mode skips this because it works on the draft.
    if (!_options.createGrowingAreaMode && !_options.growingArea) {
        if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance()); editor && editor->hasArguments())
            _options.growingArea = editor->growingArea();
        else if (const auto &current = TechMapHooks::installed().currentGrowingArea)
            _options.growingArea = current();
    }
    // Returning here leaves `_valid` unset and no lane made, so later edits and saves do nothing.
    if (_options.createGrowingAreaMode && !_options.draft) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "DayNightPageController: draft is null in create mode";
        return;
    }
    // Section mode can do without an area as long as it has its section.
    if (!_options.createGrowingAreaMode && !_options.growingArea && !(_options.sectionMode && _options.section)) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "DayNightPageController: growingArea is null";
        return;
    }
    // The order matters: a section's own interval comes before the area's, and a section that has
    // none shows the area's.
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
    // The state last known to match the store. `_followStored` compares the draft with it to see
    // whether the user has edited anything since.
    _shownStored = _draft;
    _valid = true;
    _makeLane();
}

void DayNightPageController::onClose()
{
    // The timer's callback uses this controller, so it has to go before the form does.
    _savedTimer.reset();
    if (!_lane)
        return;
    // A change still waiting for its autosave (or made while one ran) is sent as the form goes.
    if (!_valid || !isEnable())
        _lane->discard();
    // Comes after the discard, so an incomplete form is not sent. From here on, replies are told
    // through the lane's `unheard` function instead of this form's callbacks.
    _lane->handOver();
    _lane.reset();
}

void DayNightPageController::_makeLane()
{
    // Unlike `areaAutosaveApplies`, this leaves out the screen width. The lane can exist on a
    // narrow screen, and `_markChanged` asks for the width at each edit.
    const bool areaForm = !_options.sectionMode && !_options.createGrowingAreaMode && _options.stayHereInsteadOfNavigate
                       && _options.growingArea.has_value();
    if (!sectionAutosaveApplies() && !areaForm)
        return;
    // Shared with the lane's functions, which capture this state and not the controller; a save
    // that outlives the form would otherwise use a destroyed object.
    auto state = std::make_shared<DayNightSaveState>(DayNightSaveState{.sections = _sections, .section = {}, .area = {}});
    if (sectionAutosaveApplies())
        state->section = _options.section;
    else
        state->area = _options.growingArea;
    const auto make = [state] {
        DayNightLane::Road road;
        road.send = [state](DaytimeInterval interval) { return sendDayNight(state, std::move(interval)); };
        road.stored = [](const DayNightSaved &saved) { return saved.stored; };
        // The form has closed: its not-saved state is gone, so the refusal is told here.
        road.unheard = [](const DaytimeInterval &, const DayNightSaved &saved, bool newerWaiting) {
            // With a newer value still waiting the failure is not final, so nothing is shown until
            // the last one has been answered.
            if (!saved.stored && !saved.cancelled && !newerWaiting)
                showAnimatedContainer(false);
        };
        return DayNightLane::create(autosaveDebounce, std::move(road), QStringLiteral("day/night autosave"));
    };
    // The area's form keeps its autosave with the inner page: a form opened again while a save
    // of the area's interval runs joins it and shows what it stored.
    const TechMapHooks &hooks = TechMapHooks::installed();
    // Only the area form shares a lane. A section form has no owner here and gets a lane of its
    // own.
    const std::shared_ptr<SaveLanes> owner = areaForm && hooks.innerPageSaveLanes ? hooks.innerPageSaveLanes() : nullptr;
    // The area's id is part of the key, so forms of different areas do not join the same lane.
    _lane = owner ? owner->lane<DayNightLane>(QStringLiteral("growing-area/") + _options.growingArea->id + QStringLiteral("/day-night"), make)
                  : make();
    _lane->watch(this, {.started = [this](const DaytimeInterval &) {
                            // A new attempt clears the outcome of the previous one, both the error
                            // and the saved mark.
                            isSaving = true;
                            isErrorVisible = false;
                            _hideSaved();
                        },
                        .answered = [this](const DaytimeInterval &, const DayNightSaved &saved, bool newerWaiting) {
                            _autosaveAnswered(saved, newerWaiting);
                        }});
    // A form that joins a running save has missed its start callback, so the flag is set here.
    if (_lane->isBusy())
        isSaving = true;
}

void DayNightPageController::_followStored(const DaytimeInterval &stored)
{
    // The grower's own form was stored: it shows the store again.
    if (DayNightForm::buildIntervalForApi(_draft) == stored) {
        // The draft is kept as it stands instead of being rebuilt from the interval, so its
        // reversed view and the explicit choice remain.
        _shownStored = _draft;
        return;
    }
    // The draft differs from the last stored state, so it holds unsaved edits, which must not be
    // overwritten.
    if (_draft != _shownStored)
        return;
    // An untouched form takes over what was stored elsewhere. If it opened at sunrise to sunset
    // and 08:00 to 20:00 was stored meanwhile, it now shows those times.
    _draft = DaytimeIntervalDraft::fromInterval(stored);
    _shownStored = _draft;
    revision = revision.value() + 1;
}

void DayNightPageController::followStoredArea(const GrowingAreaModel &stored)
{
    // `areaAutosaveApplies` has to come before the id comparison, because it ensures that
    // `growingArea` is set. While the lane is busy nothing is taken over here; its own reply
    // reaches `_followStored`.
    if (isClosed() || !_valid || !areaAutosaveApplies() || !stored.daytimeInterval || stored.id != _options.growingArea->id
        || (_lane && _lane->isBusy()))
        return;
    _followStored(*stored.daytimeInterval);
}

void DayNightPageController::_autosaveAnswered(const DayNightSaved &saved, bool newerWaiting)
{
    // Cleared even when a newer value waits, since the start of that save sets it again.
    isSaving = false;
    // With a newer edit waiting, the stored interval is already out of date and must not replace
    // the draft.
    if (saved.stored && saved.areaInterval && !newerWaiting)
        _followStored(*saved.areaInterval);
    if (!saved.stored) {
        // A cancelled save ends without the error mark, though a saved mark from before is hidden
        // as well.
        if (!saved.cancelled)
            isErrorVisible = true;
        _hideSaved();
        return;
    }
    // Keeps the form's own copy in step with the saved section, including changes that came from
    // the map editor.
    if (saved.section)
        _options.section = *saved.section;
    _showSaved();
}

bool DayNightPageController::sectionAutosaveApplies() const
{
    // Section and area autosave exclude each other through `sectionMode`, and neither applies
    // while an area is being created.
    return _options.sectionMode && !_options.createGrowingAreaMode && _options.section.has_value();
}

bool DayNightPageController::areaAutosaveApplies() const
{
    // Autosave of an area is limited to wide screens and to forms that stay open; elsewhere
    // `saveDaytimeInterval` does the saving.
    return !_options.sectionMode && !_options.createGrowingAreaMode && _options.stayHereInsteadOfNavigate
        && CustomSizeSelection::isMoreThen550() && _options.growingArea.has_value();
}

// --- edits ---

void DayNightPageController::_markChanged()
{
    // Raised before the checks, so the view refreshes even when the edit is not saved.
    revision = revision.value() + 1;
    if (isClosed() || !_valid || !_lane || !(sectionAutosaveApplies() || areaAutosaveApplies()))
        return;
    if (!isEnable()) {
        // An earlier valid edit may still be waiting. Typing "08:00" and then deleting a digit
        // must not store the time the form no longer shows.
        _lane->discard();
        return;
    }
    _lane->edit(DayNightForm::buildIntervalForApi(_draft));
}

void DayNightPageController::setType(DaytimeIntervalType type)
{
    // Only the type changes. The slots keep their anchors and times, so they are still there when
    // the user switches back.
    _draft.type = type;
    openedPicker = OpenedPicker::none;
    _markChanged();
}

void DayNightPageController::startPicking(Slot slot)
{
    // Picking a slot only makes sense for a flexible interval, so the type changes with it.
    _draft.type = DaytimeIntervalType::flexible;
    if (DayNightForm::kind(_draft, slot) == DaytimeAnchorKind::fixedTime) {
        // The same translation as in the form rules: the stored start gets sunrise and the stored
        // end sunset. While reversed, the start slot on the screen is the stored end and becomes a
        // sunset anchor. A slot already tied to the sun keeps its event.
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
    // Unfinished typing reaches the draft as well; `_markChanged` then drops any waiting save
    // until the time is valid again.
    DayNightForm::setFixedTime(_draft, slot, text);
    _markChanged();
}

void DayNightPageController::toggleUseSunrise(bool checked)
{
    // No slot changed, so the picker stays open and nothing is queued.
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
    // Only the view is refreshed. The draft is unchanged, so this does not go through
    // `_markChanged` and causes no save.
    revision = revision.value() + 1;
}

// --- saving ---

QCoro::Task<> DayNightPageController::_saveArea()
{
    if (!_options.growingArea)
        co_return;
    const auto alive = aliveGuard();
    isSaving = true;
    isErrorVisible = false;
    GrowingAreaDraftModel draft = GrowingAreaDraftModel::fromModel(*_options.growingArea);
    draft.daytimeInterval = DayNightForm::buildIntervalForApi(_draft);
    auto updating = updateArea(_options.growingArea->id, std::move(draft), true);
    const auto saved = co_await std::move(updating);
    // Comes before the check for a closed form, because the area has been stored either way and
    // the rest of the app must hear of it.
    if (saved.isSuccess())
        reportSavedArea(saved.value(), false);
    if (!alive())
        co_return;
    isSaving = false;
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << dayNightTag << "area not saved:" << saved.failure().message();
        showAnimatedContainer(false);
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
    // This copy of the shared pointer keeps the draft alive through the wait, so the result can be
    // written to it even after the form has gone.
    const SharedDraft draft = _options.draft;
    draft->daytimeInterval = DayNightForm::buildIntervalForApi(_draft);
    // A blank id means the area has not been made yet; otherwise this is a later "Next" on the
    // same draft.
    const QString id = draft->id.value_or(QString()).trimmed();
    // Only a starting value, since both branches below replace it.
    Result<GrowingAreaModel, GrowingAreaFailure> saved = Failure<GrowingAreaFailure>{
        GrowingAreaFailure(GrowingAreaFailureKind::serverError, GrowingAreaFailure::createFailed)};
    if (id.isEmpty()) {
        auto creating = createOnce(*draft);
        saved = co_await std::move(creating);
    } else {
        // Here the whole draft is sent and not just the interval, because its other fields may
        // have changed too.
        auto updating = updateArea(id, *draft, false);
        saved = co_await std::move(updating);
    }
    if (saved.isSuccess()) {
        // The draft keeps the new id: a second "Next" updates this area.
        *draft = GrowingAreaDraftModel::fromModel(saved.value());
        // The flag is true for an update from the wizard as well, not just for the first creation.
        reportSavedArea(saved.value(), true);
    }
    // The draft and the report are done by now; what follows touches the form and needs it open.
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
        // The next page receives the same shared draft, which already carries the new id.
        arguments.insert(QStringLiteral("draft"), QVariant::fromValue(draft));
        navigator->toNamed(RouteName::searchCrops, arguments);
    }
}

QCoro::Task<> DayNightPageController::saveDaytimeInterval()
{
    // The check of `isSaving` keeps a second tap from starting another save, which in create mode
    // could make a second area.
    if (!_valid || !isEnable() || isSaving.value())
        co_return;
    if (_options.createGrowingAreaMode) {
        auto creating = _createGrowingArea();
        co_await std::move(creating);
        co_return;
    }
    if (_options.sectionMode && _options.section) {
        // The section saves on its lane, also when saved by hand.
        if (_lane)
            _lane->editNow(DayNightForm::buildIntervalForApi(_draft));
        // Returns without waiting for the reply; the outcome arrives through `_autosaveAnswered`.
        co_return;
    }
    if (_lane)
        _lane->discard();
    auto saving = _saveArea();
    co_await std::move(saving);
}

void DayNightPageController::retrySave()
{
    // Needs a lane, so it serves the autosaving forms; creating an area is repeated through
    // `saveDaytimeInterval`.
    if (!_valid || !isEnable() || isSaving.value() || !_lane)
        return;
    // The retry is the save: a debounce still waiting would send the same form again.
    if (sectionAutosaveApplies() || areaAutosaveApplies())
        _lane->editNow(DayNightForm::buildIntervalForApi(_draft));
}

void DayNightPageController::_hideSaved()
{
    // Resetting the timer first keeps an old callback from hiding a later saved mark too early.
    _savedTimer.reset();
    isSavedVisible = false;
}

void DayNightPageController::_showSaved()
{
    isSavedVisible = true;
    // The new timer takes the place of the previous one, so the mark's time counts from the latest
    // save.
    _savedTimer = Clock::instance().startSingleShot(savedStatusDuration, [this] { isSavedVisible = false; });
}

void DayNightPageController::_moveNext()
{
    if (_options.stayHereInsteadOfNavigate || _options.navigation == WarmhouseNavigation::registration)
        return;
    // Goes back through the open pages until the inner page is reached.
    if (Navigator *navigator = Navigator::instance())
        navigator->until([](const QString &name) { return name == RouteName::innerPage; });
}
