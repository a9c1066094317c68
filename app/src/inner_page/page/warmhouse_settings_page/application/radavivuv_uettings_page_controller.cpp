/*
 * Holds the state behind the growing-area settings: the active screen, the area with its sections,
 * the weather-service codes and the deletions. onInit() settles the input from constructor and
 * route arguments, onReady() loads the codes, and onClose() sends a change still waiting. A
 * switched code is applied at once here and on the inner page, then stored after a debounce; a
 * revision counter and a request id keep late replies from overwriting newer choices. Code that
 * resumes after a network wait checks the alive guard before it touches the controller again.
 */
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"

#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/sections/sections_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/tech_map_arguments.h"
#include "common/utils/routes/wizard_arguments.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_dialogs.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QSet>


namespace {

constexpr auto settingsTag = "[CTRL:Settings] ";

// Returns null when no inner page is registered, so callers have to test the result. Registration
// is checked before find() is called.
InnerGrowingAreaPageController *settingsInnerPage()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>() : nullptr;
}

// The codes are the area's they were chosen for: a save that answers after the inner page
// went on to another area stays that area's and changes nothing on screen.
void pushMeteoToInnerPage(const QString &growingAreaId, const QStringList &codes)
{
    InnerGrowingAreaPageController *inner = settingsInnerPage();
    // A missing inner page and one showing another area take the same exit, and the codes are
    // dropped.
    if (!inner || inner->currentGrowingAreaIdOrEmpty() != growingAreaId) {
        qCInfo(lcInnerPage).noquote() << settingsTag << "weather codes of another area not shown";
        return;
    }
    inner->indicators().setEnabledMeteoIndicators(codes);
}

// Compares without regard to order: wind_direction, precipitation equals precipitation,
// wind_direction. The size test comes first because sets drop duplicates, and a list with a
// repeated code would otherwise match a shorter one.
bool sameCodes(const QStringList &a, const QStringList &b)
{
    return a.size() == b.size() && QSet<QString>(a.begin(), a.end()) == QSet<QString>(b.begin(), b.end());
}

// Goes back until the main menu or the root route is reached, whichever comes first.
void backToMainMenu()
{
    if (Navigator *nav = Navigator::instance())
        nav->until([](const QString &name) { return name == RouteName::mainMenuPage || name == RouteName::root; });
}

// Closes the growing-area settings (the dialog on a wide window, the page on a narrow one)
// together with whatever lies above them.
void closeSettings()
{
    Navigator *nav = Navigator::instance();
    if (!nav)
        return;
    const QStringList names = nav->stack();
    // lastIndexOf() gives -1 for a name that is not in the stack, so the maximum is the upper of
    // the two settings entries, and -1 only when neither is open.
    const qsizetype at = std::max(names.lastIndexOf(growingAreaSettingsDialogName),
                                  names.lastIndexOf(RouteName::radavivuvUettingsPage));
    if (at < 0)
        return;
    // With five entries and the settings at index 3, this goes back until three entries remain,
    // which removes indexes 4 and 3. A back() that returns false ends the loop, which could
    // otherwise run forever.
    while (nav->stack().size() > at && nav->back()) {
    }
}

} // namespace

// Serves both as the filter in sanitizeWeatherMarks() and as the leading order in
// availableWeatherServiceMarks(), so moving an entry changes the order of the marks offered.
const QStringList RadavivuvUettingsPageController::allowedWeatherMarks{
    QStringLiteral("air_temperature_outside"), QStringLiteral("air_humidity_outside"), QStringLiteral("irradiance_outside"),
    QStringLiteral("air_velocity_outside"),    QStringLiteral("wind_direction"),        QStringLiteral("atmospheric_pressure"),
    QStringLiteral("precipitation")};

// The enumerator's number is the index into the table, so the names must stand in the order of
// SettingsScreen. A new screen needs its name at the matching place, or the lookup reads a wrong
// entry or past the end.
QString toText(SettingsScreen screen)
{
    static const char *const names[] = {"root",           "indicators",     "weatherServiceSettings",
                                        "objectParamsRoot", "objectName",   "objectLocation",
                                        "objectType",     "cultures",       "objectDaytime"};
    return QStringLiteral("SettingsScreen.") + QString::fromLatin1(names[int(screen)]);
}

RadavivuvUettingsPageController::RadavivuvUettingsPageController()
    : RadavivuvUettingsPageController(Arguments{})
{
}

// Only stores what was passed. onInit() later fills a missing area, section list or code list from
// the route arguments.
RadavivuvUettingsPageController::RadavivuvUettingsPageController(Arguments arguments, std::optional<RetryOptions> retryOptions)
    : _employeeIndicatorsOnly(arguments.employeeIndicatorsOnly)
    , _expertRestricted(arguments.expertRestricted)
    , _growingAreaArg(std::move(arguments.growingArea))
    , _meteoIndicatorsArg(std::move(arguments.meteoIndicators))
    , _sectionsArg(std::move(arguments.sections))
    , _retryOptions(std::move(retryOptions))
{
}

RadavivuvUettingsPageController::~RadavivuvUettingsPageController() = default;

// Builds a new repository over the shared HTTP client on each call, with default retry options
// when the constructor received none.
GrowingAreasRepository RadavivuvUettingsPageController::_growingAreas() const
{
    return GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

SectionsRepository RadavivuvUettingsPageController::_sectionsRepository() const
{
    return SectionsRepository(SectionsProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

// Constructor arguments take precedence over the route for the area, the sections and the weather
// codes. The observable values are set before the screen is chosen and before stored changes are
// followed, since the follower compares ids with the current area.
void RadavivuvUettingsPageController::onInit()
{
    const QVariantMap route = Navigator::instance() ? Navigator::instance()->arguments() : QVariantMap();
    std::optional<GrowingAreaModel> area = _growingAreaArg;
    // canConvert() alone would also accept a type that merely converts to the model; the meta type
    // test demands the model itself.
    if (!area && route.value(QStringLiteral("growingArea")).canConvert<GrowingAreaModel>()
        && route.value(QStringLiteral("growingArea")).metaType() == QMetaType::fromType<GrowingAreaModel>())
        area = route.value(QStringLiteral("growingArea")).value<GrowingAreaModel>();
    if (!area) {
        // Every opener passes the growing area; a page opened without one stays empty
        // rather than ending the application.
        qCCritical(lcInnerPage) << "[RadavivuvUettingsPageController] opened without a growing area";
        return;
    }
    QList<SectionModel> list;
    if (_sectionsArg)
        list = *_sectionsArg;
    else if (route.value(QStringLiteral("sections")).metaType() == QMetaType::fromType<QList<SectionModel>>())
        list = route.value(QStringLiteral("sections")).value<QList<SectionModel>>();
    // An absent list and an empty one differ. A route without the key leaves this unset, and the
    // codes are fetched later; a key with an empty list means that no code is on, and nothing is
    // fetched.
    std::optional<QStringList> meteo = _meteoIndicatorsArg;
    if (!meteo && route.contains(QStringLiteral("meteoIndicators")))
        meteo = route.value(QStringLiteral("meteoIndicators")).toStringList();
    // Only a real flag counts: a text "true" is an opener's mistake and restricts nothing.
    const QVariant expert = route.value(QStringLiteral("expertRestricted"));
    // Unlike the other arguments, a flag in the route replaces the constructor's value, even when
    // it is false.
    if (expert.metaType() == QMetaType::fromType<bool>())
        _expertRestricted = expert.toBool();

    growingArea = *area;
    sections = list;
    _meteoIndicatorsArg = meteo ? std::optional(sanitizeWeatherMarks(meteo)) : std::nullopt;

    static const QList<SettingsScreen> expertScreens{SettingsScreen::objectParamsRoot, SettingsScreen::objectName,
                                                     SettingsScreen::objectLocation,   SettingsScreen::objectType,
                                                     SettingsScreen::cultures,         SettingsScreen::objectDaytime};
    // A restricted user whose preset screen is one of the object screens starts at the root screen
    // instead.
    if (_expertRestricted && expertScreens.contains(activeScreen.value()))
        activeScreen = SettingsScreen::root;
    // Runs after the restriction, so the indicators screen wins when both flags are set.
    if (_employeeIndicatorsOnly)
        activeScreen = SettingsScreen::indicators;

    // What the wizard's steps and the day/night page store replaces the growing area here.
    if (const auto &follow = InnerPageHooks::installed().followStoredGrowingAreas)
        _storedConnection = follow(this, [this](const GrowingAreaModel &model) {
            // A stored model with another id is ignored, so saving a different area does not
            // replace the one shown here.
            if (!isClosed() && model.id == growingArea.value().id)
                growingArea = model;
        });
    qCInfo(lcInnerPage).noquote() << settingsTag << "start" << growingArea.value().id << toText(activeScreen.value());
}

void RadavivuvUettingsPageController::onReady()
{
    launch(loadWeatherServiceSettings(), QStringLiteral("loading the weather-service indicators"));
}

void RadavivuvUettingsPageController::onClose()
{
    QObject::disconnect(_storedConnection);
    // The timer's callback writes to this controller, so it must not fire after closing.
    if (_savedMarkTimer)
        _savedMarkTimer->stop();
    // A change still waiting is sent now, and a save on its way is let finish: the grower
    // switched it and saw it applied. Their replies reach only the inner page.
    if (_saveDebounceTimer && _saveDebounceTimer->isActive()) {
        // The timer is stopped and the save launched directly. QCoro tasks start eagerly, so the
        // codes and the area id are copied to locals before the first wait, while the controller
        // still exists.
        _saveDebounceTimer->stop();
        launch(_saveWeatherServiceSettings(), QStringLiteral("storing the weather-service indicators on close"));
    }
}

// --- screens ---

bool RadavivuvUettingsPageController::isObjectParamsMode() const
{
    // The cultures and day/night screens do not count as object parameters here, although onInit()
    // bars them to a restricted user as well.
    const SettingsScreen screen = activeScreen.value();
    return screen == SettingsScreen::objectParamsRoot || screen == SettingsScreen::objectName
        || screen == SettingsScreen::objectLocation || screen == SettingsScreen::objectType;
}

// The shared gate of the open methods below: for a restricted user the call does nothing and the
// active screen stays.
void RadavivuvUettingsPageController::_openScreenUnlessRestricted(SettingsScreen screen)
{
    if (!isRestricted())
        activeScreen = screen;
}

void RadavivuvUettingsPageController::openObjectParams()
{
    // Goes straight to the name screen, not to objectParamsRoot.
    _openScreenUnlessRestricted(SettingsScreen::objectName);
}

void RadavivuvUettingsPageController::openObjectLocation()
{
    _openScreenUnlessRestricted(SettingsScreen::objectLocation);
}

void RadavivuvUettingsPageController::openObjectType()
{
    _openScreenUnlessRestricted(SettingsScreen::objectType);
}

void RadavivuvUettingsPageController::openCultures()
{
    _openScreenUnlessRestricted(SettingsScreen::cultures);
}

void RadavivuvUettingsPageController::openObjectDaytime()
{
    _openScreenUnlessRestricted(SettingsScreen::objectDaytime);
}

// --- weather-service indicators ---

QStringList RadavivuvUettingsPageController::sanitizeWeatherMarks(const std::optional<QStringList> &codes)
{
    // Keeps the order of the input and drops empty, unknown and repeated codes: wind_direction,
    // "", wind_direction, precipitation becomes wind_direction, precipitation. A missing list
    // gives an empty one.
    QStringList kept;
    if (!codes)
        return kept;
    for (const QString &code : *codes) {
        if (!code.isEmpty() && allowedWeatherMarks.contains(code) && !kept.contains(code))
            kept.append(code);
    }
    return kept;
}

QStringList RadavivuvUettingsPageController::availableWeatherServiceMarks() const
{
    // The allowed codes come first in their fixed order. A code outside them that is switched on
    // is appended, so it stays among the marks for as long as it is on.
    QStringList marks = allowedWeatherMarks;
    for (const QString &code : meteoIndicators.value()) {
        if (!marks.contains(code))
            marks.append(code);
    }
    return marks;
}

QCoro::Task<> RadavivuvUettingsPageController::loadWeatherServiceSettings()
{
    // Codes that were passed in, or already changed by a switch, make the request unnecessary.
    if (_meteoIndicatorsArg) {
        meteoIndicators = sanitizeWeatherMarks(_meteoIndicatorsArg);
        co_return;
    }
    // Both are taken before the wait: the guard tells whether the controller still exists
    // afterwards, and the revision tells whether a switch was changed in between.
    const auto alive = aliveGuard();
    const quint64 revision = _marksRevision;
    const GrowingAreasRepository repository = _growingAreas();
    auto loading = repository.getGrowingAreaMeteoIndicators(growingArea.value().id);
    const auto loaded = co_await std::move(loading);
    if (!alive())
        co_return;
    // A switch changed while the codes were on their way: the grower's choice stands.
    if (revision != _marksRevision) {
        qCInfo(lcInnerPage).noquote() << settingsTag << "weather load dropped: changed meanwhile";
        co_return;
    }
    if (loaded.isSuccess()) {
        meteoIndicators = sanitizeWeatherMarks(loaded.value().indicators);
        _syncInnerGrowingAreaMeteoIndicators();
    } else {
        // A failed load shows no codes here, but it is not passed on, so the inner page keeps the
        // codes it has.
        meteoIndicators = QStringList{};
    }
}

void RadavivuvUettingsPageController::_syncInnerGrowingAreaMeteoIndicators()
{
    pushMeteoToInnerPage(growingArea.value().id, meteoIndicators.value());
}

// Applies the change at once and stores it later. Switching on a code that is already on adds no
// duplicate, yet the call still counts as a change and restarts the debounce.
void RadavivuvUettingsPageController::onWeatherServiceMarkChanged(const QString &code, bool on)
{
    QStringList codes = meteoIndicators.value();
    if (on && !codes.contains(code))
        codes.append(code);
    else if (!on)
        codes.removeAll(code);
    meteoIndicators = codes;
    // Marks replies to earlier requests as older than this choice; the load and the save both
    // compare their own revision with it.
    ++_marksRevision;
    // A load that starts after this finds the codes here and returns them instead of asking the
    // server.
    _meteoIndicatorsArg = codes;
    _syncInnerGrowingAreaMeteoIndicators();
    // Stopping the previous timer makes a burst of switches one save: three changes, each within
    // saveDebounce of the one before, send only the final list.
    if (_saveDebounceTimer)
        _saveDebounceTimer->stop();
    _saveDebounceTimer = Clock::instance().startSingleShot(saveDebounce, [this] {
        launch(_saveWeatherServiceSettings(), QStringLiteral("storing the weather-service indicators"));
    });
}

QCoro::Task<> RadavivuvUettingsPageController::_saveWeatherServiceSettings()
{
    const QStringList codes = meteoIndicators.value();
    // The same set is already on its way, for instance after a code was switched on and off again
    // during a save, so a second request would change nothing.
    if (_inFlightMarks && sameCodes(codes, *_inFlightMarks))
        co_return;
    // Only the newest save matters, because each one sends the complete list and not a difference.
    if (_saveCancelToken)
        _saveCancelToken->cancel(QStringLiteral("Restart weather-service save"));
    const CancelToken token;
    _saveCancelToken = token;
    // The id tells whether this is still the latest save; the revision tells whether the codes
    // were changed after it was sent. Either can go stale without the other.
    const quint64 requestId = ++_saveRequestId;
    const quint64 revision = _marksRevision;
    _inFlightMarks = codes;
    // A new save also clears the failed and saved marks of the one before.
    isSaving = true;
    isSaveFailed = false;
    isSavedVisible = false;
    const auto alive = aliveGuard();
    const GrowingAreasRepository repository = _growingAreas();
    GrowingAreaMeteoIndicators body{codes};
    // Copied because it is needed after the wait, when the controller may be gone.
    const QString areaId = growingArea.value().id;
    auto saving = repository.updateGrowingAreaMeteoIndicators(areaId, std::move(body), token);
    const auto saved = co_await std::move(saving);
    // In this branch only locals of the coroutine may be used; a member access would touch a
    // destroyed object.
    if (!alive()) {
        // Closed meanwhile: the inner page still shows what was stored.
        if (saved.isSuccess() && !token.isCancelled())
            pushMeteoToInnerPage(areaId, sanitizeWeatherMarks(saved.value().indicators));
        co_return;
    }
    // A newer save has taken over isSaving, the cancel token and the codes in flight, so this
    // reply must leave them alone.
    if (requestId != _saveRequestId)
        co_return;
    isSaving = false;
    _saveCancelToken.reset();
    // Reset after a failure too. Otherwise the next save of the same codes would be taken for one
    // already on its way and skipped.
    _inFlightMarks.reset();
    if (saved.isSuccess()) {
        const QStringList stored = sanitizeWeatherMarks(saved.value().indicators);
        // Sent at revision 5, the reply is taken if the revision is still 5. If two switches have
        // raised it to 7, it is taken only when the stored codes equal those on screen; otherwise
        // the newer choice stays and its own save follows.
        if (revision == _marksRevision || stored == meteoIndicators.value()) {
            meteoIndicators = stored;
            _syncInnerGrowingAreaMeteoIndicators();
        }
        isSavedVisible = true;
        // The timer is kept in a member so that onClose() can stop it.
        _savedMarkTimer = Clock::instance().startSingleShot(savedMarkDuration, [this] { isSavedVisible = false; });
    } else if (saved.failure().kind() != GrowingAreaFailureKind::requestCancelled) {
        // A cancelled request is not reported as a failure. After a real one the chosen codes stay
        // on screen, and only the flag shows that they were not stored.
        qCWarning(lcInnerPage).noquote() << settingsTag << "weather save failed:" << saved.failure().message();
        isSaveFailed = true;
    }
}

// --- deletions ---

bool RadavivuvUettingsPageController::_hasAccess() const
{
    // Without an installed hook the answer is no, so the actions guarded by it do nothing.
    const auto &check = InnerPageHooks::installed().hasAccessWithPopUp;
    return check && check();
}

void RadavivuvUettingsPageController::openDeleteWarmhouseDialog()
{
    // The dialog is remembered so that deleteSection() can close it when the request fails. An
    // area without a name is passed as an empty string.
    if (_hasAccess())
        _deleteDialog = showDeleteWarmhouseDialog(*this, growingArea.value().name.value_or(QString()));
}

void RadavivuvUettingsPageController::openDeleteHousekindDialog(const SectionModel &section)
{
    if (_hasAccess())
        _deleteDialog = showDeleteHousekindDialog(*this, section, growingArea.value().name.value_or(QString()));
}

// The section is taken by value because the coroutine goes on after the caller's object may be
// gone, and the success step still needs its id.
QCoro::Task<> RadavivuvUettingsPageController::deleteSection(SectionModel section)
{
    const auto alive = aliveGuard();
    isDeleting = true;
    const SectionsRepository repository = _sectionsRepository();
    auto deleting = repository.deleteSection(section.id);
    const auto deleted = co_await std::move(deleting);
    if (!alive())
        co_return;
    if (deleted.isSuccess()) {
        _sectionDeleteSuccess(section);
    } else {
        // The settings close with the confirmation; the section stays in both lists.
        if (_deleteDialog && !_deleteDialog->isClosed())
            _deleteDialog->close();
        // Cleared before closeSettings(), which can end this controller; after that call no field
        // is touched, and the co_return skips the last lines.
        isDeleting = false;
        closeSettings();
        showAnimatedContainer(false);
        co_return;
    }
    // Checked a second time because the success step may have gone back to the main menu and
    // closed this controller.
    if (alive())
        isDeleting = false;
}

void RadavivuvUettingsPageController::_sectionDeleteSuccess(const SectionModel &section)
{
    QList<SectionModel> list = sections.value();
    list.removeIf([&](const SectionModel &held) { return held.id == section.id; });
    sections = list;
    // When the last section is deleted there is nothing left to show, so the inner page's list is
    // not updated and the main menu opens.
    if (list.isEmpty()) {
        backToMainMenu();
    } else if (InnerGrowingAreaPageController *inner = settingsInnerPage()) {
        QList<SectionModel> innerList = inner->sections.value();
        innerList.removeIf([&](const SectionModel &held) { return held.id == section.id; });
        inner->sections = innerList;
        // The inner page must not go on showing a section that is gone: when the deleted one
        // was selected (or the index no longer fits), the first remaining one is.
        const std::optional<SectionModel> selected = inner->selectedSection.value();
        // An empty selection is treated like a deleted one, so the first remaining section gets
        // selected.
        const bool selectionGone = !selected || selected->id == section.id;
        // With A, B, C and C selected at index 2, deleting A moves the index to 1. With A selected
        // at index 0, deleting C changes nothing, because index 0 still fits. Deleting the
        // selected B selects A at index 0.
        if (!innerList.isEmpty() && (selectionGone || inner->selectedSectionIndex.value() > 0)) {
            int index = 0;
            if (!selectionGone) {
                for (int i = 0; i < innerList.size(); ++i)
                    if (innerList[i].id == selected->id)
                        index = i;
            }
            inner->selectedSectionIndex = index;
            // When the selected section survives, only its index has moved, so it is not selected
            // again.
            if (selectionGone)
                launch(inner->setSelectedSection(innerList.first()), QStringLiteral("selecting the first section"));
        }
    }
    showAnimatedContainerWithText(translate(QStringLiteral("section_deleted")));
}

QCoro::Task<> RadavivuvUettingsPageController::deleteWarmhouse()
{
    const auto alive = aliveGuard();
    isDeleting = true;
    // Copied before the wait, because the hook below needs the id after the request has answered.
    const QString id = growingArea.value().id;
    const GrowingAreasRepository repository = _growingAreas();
    auto deleting = repository.deleteGrowingArea(id);
    const auto deleted = co_await std::move(deleting);
    if (!alive())
        co_return;
    if (deleted.isSuccess()) {
        // The hook is optional. It takes the area out of the main menu before that menu is shown
        // again.
        if (const auto &remove = InnerPageHooks::installed().removeGrowingAreaFromMainMenu)
            remove(id);
        backToMainMenu();
        showAnimatedContainerWithText(translate(QStringLiteral("object_deleted")));
    } else {
        // Unlike a failed section deletion, this one leaves the settings open.
        showAnimatedContainer(false);
    }
    // Going back to the main menu may have closed this controller, so it is checked again before
    // the write.
    if (alive())
        isDeleting = false;
}

// --- pages ---

void RadavivuvUettingsPageController::openSectionNameEditor(const SectionModel &section)
{
    // Only access is tested here: a restricted user may still rename a section, whereas the area
    // and day/night pages below refuse one.
    if (!_hasAccess())
        return;
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::sectionNamePage,
                     {{QStringLiteral("growingArea"), QVariant::fromValue(growingArea.value())},
                      {QStringLiteral("section"), QVariant::fromValue(section)},
                      {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                      {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::update)},
                      {QStringLiteral("usePurpleSubmitButton"), true},
                      {QStringLiteral("returnToInnerPageAfterUpdate"), false}});
}

void RadavivuvUettingsPageController::toSettingsPage()
{
    // The restriction is tested first, so the access hook is not called for a restricted user.
    if (isRestricted() || !_hasAccess())
        return;
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::warmhouseName,
                     WizardArguments::of(GrowingAreaDraftModel::fromModel(growingArea.value()), WarmhouseNavigation::fromInnerPage));
}

void RadavivuvUettingsPageController::toDaytimeSettingsPage()
{
    if (isRestricted() || !_hasAccess())
        return;
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::dayNightPage,
                     {{QStringLiteral("growingArea"), QVariant::fromValue(growingArea.value())},
                      {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                      {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::create)}});
}

void RadavivuvUettingsPageController::toIndicatorsSettingsPage()
{
    // Neither access nor the restriction is tested here or in the method below, so both pages open
    // for every user of the settings.
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::indicatorsSettingsPage, {{QStringLiteral("growingArea"), QVariant::fromValue(growingArea.value())}});
}

void RadavivuvUettingsPageController::toWeatherServiceSettingsPage()
{
    // The keys are those onInit() reads. A controller of this class opened with them takes the
    // codes as given and sends no request for them.
    if (Navigator *nav = Navigator::instance())
        nav->toNamed(RouteName::weatherServiceSettingsPage,
                     {{QStringLiteral("growingArea"), QVariant::fromValue(growingArea.value())},
                      {QStringLiteral("sections"), QVariant::fromValue(sections.value())},
                      {QStringLiteral("meteoIndicators"), meteoIndicators.value()}});
}
