// The open growing area: its loading, its sections and the selected one, the page state, the
// error snack bar, the selectors and the settings opener.

#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"

#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/pop_ups/error_snack_bar_body.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/async/save_lane.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The pause that ends each section read in fetchSections, after success and failure alike.
constexpr auto areaPageSettleAfterSections = 200ms;
constexpr auto areaPageGuideMarkDelay = 500ms;
constexpr auto areaPageErrorSnackBarTime = 20s;

const InnerPageHooks &areaPageHooks()
{
    return InnerPageHooks::installed();
}

// The same content, whichever read made the records (every field but the identity is in the
// output form).
bool areaPageSameSection(const SectionModel &a, const SectionModel &b)
{
    return a.toJson() == b.toJson();
}

bool areaPageHookFlag(const std::function<bool()> &hook)
{
    // An uninstalled hook counts as false.
    return hook ? hook() : false;
}

} // namespace

InnerGrowingAreaPageController::InnerGrowingAreaPageController(std::optional<RetryOptions> retryOptions)
    : _repositories{std::move(retryOptions)}
    , _indicators(*this, _repositories)
    , _navigation(*this)
    , _controlUnits(*this, _repositories)
    , _saveLanes(std::make_shared<SaveLanes>())
{
}

InnerGrowingAreaPageController::~InnerGrowingAreaPageController() = default;

// Subscribes to stored changes first, then takes the area id from the route arguments and starts
// the load. Without an id the page stays without an area and only the loading flag is lowered.
void InnerGrowingAreaPageController::onInit()
{
    isIndicatorsLoading = true;
    if (areaPageHooks().followStoredGrowingAreas) {
        // What the wizard and the settings store replaces the open model, never another's.
        areaPageHooks().followStoredGrowingAreas(this, [this](const GrowingAreaModel &model) {
            // Only currentGrowingAreaModel is replaced. currentGrowingAreaNullable keeps what the
            // last full load set, so the two can differ from here on.
            if (!isClosed() && hasCurrentGrowingAreaModel() && currentGrowingAreaModel.value()->id == model.id)
                currentGrowingAreaModel = model;
        });
    }
    Navigator *navigator = Navigator::instance();
    const QVariantMap arguments = navigator ? navigator->arguments() : QVariantMap();
    const QVariant id = arguments.value(QStringLiteral("simple_growing_area_model_id"));
    if (!id.isValid() || id.toString().isEmpty()) {
        // Written directly, as setIsIndicatorsLoading(false) would also start the guide timer for
        // a page that has nothing to show.
        isIndicatorsLoading = false;
        return;
    }
    // Must be set before the launch: getFullGrowingArea falls back to this id when it is called
    // without an area.
    growingAreaId = id.toString();
    const QVariant section = arguments.value(QStringLiteral("section_id"));
    if (section.isValid() && !section.isNull())
        initialSectionId = section.toString();
    launch(getFullGrowingArea(), QStringLiteral("InnerGrowingAreaPageController.getFullGrowingArea"));
}

void InnerGrowingAreaPageController::onClose()
{
    ++_loadGeneration; // no load writes after the close
    _navigation.removeCustomChartOverlay();
    _controlUnits.removeControlUnitsOverlay();
    _controlUnits.cancelDetachControlUnit();
    // The dismissal itself does not run the action waiting behind the snack bar.
    dismissErrorSnackBar();
    _guideTimer.reset();
    _saveLanes->flushAll();
}

// --- loading and sections ---------------------------------------------------------------

QCoro::Task<> InnerGrowingAreaPageController::getFullGrowingArea(std::optional<SimpleGrowingAreaModel> growingArea)
{
    // The load runs in steps, and after each wait it checks that the controller still exists and
    // that no newer load has begun. The existence check comes first, because the second one reads
    // a member.
    const auto alive = aliveGuard();
    // Taking a new number retires the loads before it: if load 4 is waiting when load 5 starts,
    // load 4 returns at its next check without writing anything more.
    const quint64 generation = ++_loadGeneration;
    const auto current = [&] { return alive() && isCurrentLoad(generation); };
    setIsIndicatorsLoading(true);
    // A switch passes the new area in, while growingAreaId still names the old one and changes
    // only once the new area has been read.
    const QString id = growingArea ? growingArea->id : growingAreaId;
    const GrowingAreasRepository repository = _repositories.growingAreas();
    const auto result = co_await repository.getGrowingArea(id);
    if (!current())
        co_return;
    if (result.isSuccess()) {
        const GrowingAreaModel model = result.value();
        if (areaPageHooks().rememberGrowingArea)
            areaPageHooks().rememberGrowingArea(model);
        growingAreaId = model.id;
        // Awaited before the model is published, so the marks load for this id has ended by the
        // time watchers see the new area.
        co_await _indicators.loadMarksSettings(model.id);
        if (!current())
            co_return;
        // Has to come before fetchSections, which takes the area id from the model set here and
        // returns at once when there is none.
        setCurrentGrowingAreaModelSafe(model);
        co_await _indicators.fetchMeteoIndicators();
        if (!current())
            co_return;
        co_await fetchSections();
        if (!current())
            co_return;
        co_await _controlUnits.fetchControlUnits();
        if (!current())
            co_return;
        if (areaPageHooks().generateJournalTasks)
            areaPageHooks().generateJournalTasks();
    } else if (result.failure().is(GrowingAreaFailureKind::requestCancelled)) {
        // A cancelled request shows no message. As after a failure, the steps below still run on
        // the sections held, so the loading flag is lowered in the end.
        qCInfo(lcInnerPage) << "[GrowingArea][Inner] getFullGrowingArea cancelled";
    } else {
        showAnimatedContainer(false);
    }

    // A copy of the list, so the iterator found in it stays valid whatever happens to the
    // property.
    const QList<SectionModel> held = sections.value();
    const auto initial = std::find_if(held.cbegin(), held.cend(), [this](const SectionModel &section) {
        return initialSectionId && section.id == *initialSectionId;
    });
    // The section asked for by the route is selected when the list has it, and setSelectedSection
    // then fetches its measurements. Otherwise the selection stays and only the measurements are
    // fetched here.
    if (initial != held.cend()) {
        SectionModel chosen = *initial;
        co_await setSelectedSection(std::move(chosen));
        if (!current())
            co_return;
        // Forgotten only once it has been applied: a load that is overtaken before this point, or
        // whose list lacks the section, leaves the request for the next load.
        initialSectionId.reset();
    } else {
        _indicators.sectionSensorsByIndicator = QHash<QString, QList<BackendSensor>>();
        co_await _indicators.fetchLastMeasurementsForSelectedSectionIfNeeded();
        if (!current())
            co_return;
    }
    if (areaPageHooks().updateAllSensorsCharts) {
        co_await areaPageHooks().updateAllSensorsCharts();
        if (!current())
            co_return;
    }
    // Reached only by the newest load. A load that was overtaken leaves the flag to its successor.
    setIsIndicatorsLoading(false);
}

QCoro::Task<> InnerGrowingAreaPageController::fetchSections()
{
    const auto alive = aliveGuard();
    // Read without raising it: this fetch belongs to the load in progress and ends with it when a
    // newer one starts.
    const quint64 generation = _loadGeneration;
    if (!hasCurrentGrowingAreaModel())
        co_return;
    // Taken before the wait, so the answer is filed under the area it was asked for.
    const QString areaId = currentGrowingAreaModel.value()->id;
    // The selection is remembered by id, since the new list may hold it at another position or not
    // at all.
    const std::optional<QString> rememberedId =
        selectedSection.value() ? std::optional<QString>(selectedSection.value()->id) : std::nullopt;
    const GrowingAreasRepository repository = _repositories.growingAreas();
    const auto result = co_await repository.getSections(areaId);
    if (!alive() || !isCurrentLoad(generation))
        co_return;
    if (result.isSuccess()) {
        const QList<SectionModel> received = result.value();
        _sectionsGrowingAreaId = areaId;
        if (!received.isEmpty()) {
            // Lets a later empty list schedule the add page again. A call still pending finds
            // sections present and does nothing.
            _isAddHousekindScheduled = false;
            // The first section is the fallback: with "c" remembered, the list a, b, c gives index
            // 2, and the list a, b gives 0.
            int index = 0;
            for (int i = 0; i < received.size(); ++i) {
                if (rememberedId && received[i].id == *rememberedId) {
                    index = i;
                    break;
                }
            }
            // Sections read again unchanged are no change: the held records stay, and the
            // watchers of the selection (the monitoring and analytics tabs reload on it) sleep.
            // Their own equality does not tell it, as every read gives a record a new identity.
            if (!selectedSection.value() || !areaPageSameSection(*selectedSection.value(), received[index]))
                selectedSection = received[index];
            // Written even when the selected record is unchanged, because its place can move: b in
            // the list a, b has index 1, and in x, a, b it has index 2.
            selectedSectionIndex = index;
            if (!std::equal(received.cbegin(), received.cend(), sections.value().cbegin(), sections.value().cend(),
                            &areaPageSameSection))
                sections = received;
            if (areaPageHooks().generateTechmapLists)
                areaPageHooks().generateTechmapLists(int(received.size()));
        } else {
            sections = received;
            _scheduleAddHousekindIfEmpty();
        }
    } else if (_sectionsGrowingAreaId != areaId) {
        // The list held belongs to the area before: it must not show under this one's name.
        _sectionsGrowingAreaId = areaId;
        // Selection, index and list are emptied together. A failed read of the same area does not
        // come here and keeps the list already held.
        selectedSection = std::nullopt;
        selectedSectionIndex = 0;
        sections = QList<SectionModel>();
    }
    // The caller goes on only after this pause, so the steps that follow the sections in
    // getFullGrowingArea are held back by it.
    co_await sleepWhileOpen(areaPageSettleAfterSections);
}

void InnerGrowingAreaPageController::_scheduleAddHousekindIfEmpty()
{
    // Several empty reads in a row lead to one pending call, not one for each.
    if (_isAddHousekindScheduled)
        return;
    _isAddHousekindScheduled = true;
    // After the next frame: the page has drawn its empty state first.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the checks, so an early return does not block later attempts.
        _isAddHousekindScheduled = false;
        // Everything is checked again because sections may have arrived, or the page closed, since
        // the call was scheduled.
        if (isClosed() || !sections.value().isEmpty() || !hasCurrentGrowingAreaModel())
            return;
        Navigator *navigator = Navigator::instance();
        const QString route = navigator ? navigator->currentRoute() : QString();
        // The add page may open only over these two routes. Without a navigator the route is an
        // empty string, matches neither, and nothing opens.
        if (route != RouteName::innerPage && route != RouteName::taskForDayPage)
            return;
        if (areaPageHooks().addHousekind)
            areaPageHooks().addHousekind(true);
    });
}

// Publishes the new selection, clears what was read for the section before, then fetches anew. The
// section is taken by value because the coroutine can outlive the argument of its caller, such as
// a menu item.
QCoro::Task<> InnerGrowingAreaPageController::setSelectedSection(SectionModel section)
{
    const auto alive = aliveGuard();
    // Choosing a section does not raise the number, so it does not cancel an area load; a load
    // that starts meanwhile does stop this method from lowering the flags.
    const quint64 generation = _loadGeneration;
    setIsIndicatorsLoading(true);
    const QList<SectionModel> held = sections.value();
    // A section missing from the list still becomes the selection, with index 0.
    int index = 0;
    for (int i = 0; i < held.size(); ++i) {
        if (held[i].id == section.id) {
            index = i;
            break;
        }
    }
    // Set before the fetches below, which take no section argument and so depend on this state.
    selectedSection = section;
    selectedSectionIndex = index;
    // Emptied at once, so that sensors of the section before do not appear under the new one while
    // the fetch runs.
    _indicators.sensors = QList<Sensors>();
    if (areaPageHooks().updateSensorsByHousekind)
        areaPageHooks().updateSensorsByHousekind({});
    // Launched, not awaited: the charts load alongside the measurements, and the flags below do
    // not wait for them.
    if (areaPageHooks().updateAllSensorsCharts)
        launch(areaPageHooks().updateAllSensorsCharts(), QStringLiteral("InnerGrowingAreaPageController.updateAllSensorsCharts"));
    // These sensors are needed right away only while their sub-page is open with an indicator
    // chosen.
    if (_navigation.subPage.value() == InnerPageChartNavigation::indicatorSensorsSubPage
        && !_indicators.currentIndicator.value().isEmpty()) {
        co_await _indicators.fetchSectionSensorsForCurrentIndicator();
        if (!alive())
            co_return;
    }
    // The map is keyed by indicator alone, so entries left from another section would pass for
    // those of the new one.
    _indicators.sectionSensorsByIndicator = QHash<QString, QList<BackendSensor>>();
    co_await _indicators.fetchLastMeasurementsForSelectedSectionIfNeeded();
    // When a newer area load is running, both flags are left for it to lower.
    if (!alive() || !isCurrentLoad(generation))
        co_return;
    setIsPageLoading(false);
    setIsIndicatorsLoading(false);
}

// The one place that writes both copies of the open area and hands its offset to the time
// converter. Conversions after this call use the offset of the new area.
void InnerGrowingAreaPageController::setCurrentGrowingAreaModelSafe(const GrowingAreaModel &model)
{
    currentGrowingAreaModel = model;
    currentGrowingAreaNullable = model;
    GrowingAreaTimeConverter::configureForGrowingArea(model);
}

// Switches the page to another area: raises the loading flags, tells the charts and the techmap
// through their hooks, runs the full load and then lowers the page flag if no other load has
// started.
QCoro::Task<> InnerGrowingAreaPageController::updateWarmhouseData(SimpleGrowingAreaModel growingArea)
{
    const auto alive = aliveGuard();
    setIsPageLoading(true);
    setIsPageVisible(true);
    setIsIndicatorsLoading(true);
    if (areaPageHooks().startAllSensorsChartsReload)
        areaPageHooks().startAllSensorsChartsReload();
    if (areaPageHooks().leaveTechmapGrowingArea)
        areaPageHooks().leaveTechmapGrowingArea();
    // getFullGrowingArea raises the number by one as it starts. From 7 this load becomes 8; a
    // second switch makes it 9, so the first one finds 9 instead of 8 and leaves the page flag up.
    // A close raises the number too.
    const quint64 before = _loadGeneration;
    co_await getFullGrowingArea(growingArea);
    // A later switch owns the flag.
    if (!alive() || _loadGeneration != before + 1)
        co_return;
    setIsPageLoading(false);
}

void InnerGrowingAreaPageController::reloadPage()
{
    // Does nothing unless the page is marked as loading.
    if (isPageLoading.value())
        getDataFromServer();
}

// No request is made here: the techmap lists are generated from the number of sections already
// held.
void InnerGrowingAreaPageController::getDataFromServer()
{
    if (areaPageHooks().generateTechmapLists)
        areaPageHooks().generateTechmapLists(int(sections.value().size()));
    sections = QList<SectionModel>(sections.value());
}

QList<SimpleGrowingAreaModel> InnerGrowingAreaPageController::getListOfGrowingAreas() const
{
    // Without the hook the list is empty, and buildGrowingAreaDropdownDialog then opens no menu.
    return areaPageHooks().growingAreas ? areaPageHooks().growingAreas() : QList<SimpleGrowingAreaModel>();
}

std::optional<GrowingAreaModel> InnerGrowingAreaPageController::currentGrowingAreaOrNull() const
{
    // The last full load comes first, and the live model serves only when there has been none.
    // openSettings prefers the opposite order.
    if (currentGrowingAreaNullable.value())
        return currentGrowingAreaNullable.value();
    return currentGrowingAreaModel.value();
}

QString InnerGrowingAreaPageController::currentGrowingAreaIdOrEmpty() const
{
    const auto area = currentGrowingAreaOrNull();
    return area ? area->id : QString();
}

QString InnerGrowingAreaPageController::currentGrowingAreaNameOrEmpty() const
{
    const auto area = currentGrowingAreaOrNull();
    // A missing area and an area without a name both give an empty string.
    return area ? area->name.value_or(QString()) : QString();
}

void InnerGrowingAreaPageController::setIsIndicatorsLoading(bool value)
{
    isIndicatorsLoading = value;
    // Raising the flag ends here; only lowering it starts the timer. A timer already running is
    // not stopped by raising the flag.
    if (value)
        return;
    // The new timer takes the place of the one held, and onClose drops it. After the delay the
    // preference is written only if it is not already true; the callback captures nothing, so it
    // does not depend on the controller.
    _guideTimer = Clock::instance().startSingleShot(areaPageGuideMarkDelay, [] {
        if (!Preferences::getBool(guideAverageValueShownKey).value_or(false))
            Preferences::setBool(guideAverageValueShownKey, true);
    });
}

// Shows one message at a time and keeps the action until the snack bar closes, by its own callback
// or by the timer. While one is shown, a further call is dropped together with its action.
void InnerGrowingAreaPageController::showErrorSnackBar(const QString &message, std::function<void()> action)
{
    if (isErrorSnackBarVisible.value() || _errorSnackBarEntry)
        return;
    Navigator *navigator = Navigator::instance();
    // With nowhere to show the message, the action runs at once, so the follow-up the caller asked
    // for still happens.
    if (!navigator) {
        isErrorSnackBarVisible = false;
        if (action)
            action();
        return;
    }
    isErrorSnackBarVisible = true;
    _errorSnackBarAction = std::move(action);
    // The snack bar body and the timer both keep the closure, so it holds a guarded pointer and
    // not the controller itself.
    const QPointer<InnerGrowingAreaPageController> self(this);
    const auto close = [self] {
        if (!self)
            return;
        // Taken before the dismissal: only the snack bar still shown runs its action.
        std::function<void()> pending = std::exchange(self->_errorSnackBarAction, {});
        // Read before the dismissal, which sets the entry to null; afterwards the answer would be
        // false every time.
        const bool wasShown = self->_errorSnackBarEntry != nullptr;
        self->dismissErrorSnackBar();
        if (wasShown && pending)
            pending();
    };
    OverlayOptions options;
    options.kind = OverlayKind::Entry;
    options.modal = false;
    // Keeps 20 pixels free at the left, right and bottom. In an 800 by 600 area at the origin, a
    // body 50 high gets width 760 and top 599 - 20 - 50 + 1 = 530, so it ends 20 above the edge.
    // The 1 is added because QRect::bottom() is the last row inside the rectangle.
    options.placement = [](const QRect &area, const QWidget &content) {
        const int width = std::max(0, area.width() - 40);
        // Wrapped text needs its height worked out for the given width; content without such a
        // rule reports no positive value and uses its size hint.
        const int height = content.heightForWidth(width) > 0 ? content.heightForWidth(width) : content.sizeHint().height();
        return QRect(area.left() + 20, area.bottom() - 20 - height + 1, width, height);
    };
    _errorSnackBarEntry = navigator->overlay().show([message, close] { return new ErrorSnackBarBody(message, close); },
                                                    options);
    // The timeout uses the same closure as the body, so the action also runs when the user leaves
    // the message alone for 20 seconds.
    _errorSnackBarTimer = Clock::instance().startSingleShot(areaPageErrorSnackBarTime, close);
}

void InnerGrowingAreaPageController::dismissErrorSnackBar()
{
    // The timer goes first, so a timeout left from this snack bar cannot close a later one.
    _errorSnackBarTimer.reset();
    if (OverlayEntry *entry = _errorSnackBarEntry) {
        // Cleared before close(), so a call that comes back here during the closing finds no entry
        // and does not close it twice.
        _errorSnackBarEntry = nullptr;
        entry->close();
    }
    if (isErrorSnackBarVisible.value())
        isErrorSnackBarVisible = false;
}

// --- selectors and settings ------------------------------------------------------------

namespace {

// One of the two 350-wide menus: the flag is up while it is open; a choice lowers it and
// takes the focus from the anchor's window.
template<typename T>
void areaPageOpenMenu(InnerGrowingAreaPageController &owner, QProperty<bool> InnerGrowingAreaPageController::*flag,
                      QWidget *anchor, const QList<T> &items, std::function<bool(const T &)> isSelected,
                      std::function<QString(const T &)> label,
                      std::function<void(InnerGrowingAreaPageController &, const T &)> choose)
{
    owner.*flag = true;
    const QPointer<InnerGrowingAreaPageController> self(&owner);
    const QPointer<QWidget> anchorGuard(anchor);
    DropdownOptions options;
    options.dialogWidth = 350;
    // Covers a menu closed without a choice, which would otherwise leave the flag up.
    options.onDismissed = [self, flag] {
        if (self)
            (*self).*flag = false;
    };
    // The callbacks hold their own copy of the items, so indexes stay valid if the controller's
    // list changes while the menu is open.
    buildCustomDropdownDialogBuilder<T>(
        anchor, std::move(isSelected), [items](int i) { return items[i]; }, int(items.size()),
        [items, label](int i) { return label(items[i]); },
        [self, anchorGuard, flag, choose](const T &item) {
            if (!self)
                return;
            choose(*self, item);
            (*self).*flag = false;
            if (anchorGuard && anchorGuard->window() && anchorGuard->window()->focusWidget())
                anchorGuard->window()->focusWidget()->clearFocus();
        },
        options);
}

} // namespace

void InnerGrowingAreaPageController::buildGrowingAreaDropdownDialog(QWidget *anchor)
{
    const QList<SimpleGrowingAreaModel> areas = getListOfGrowingAreas();
    // No menu opens before an area is loaded or when there is nothing to choose from.
    if (!currentGrowingAreaOrNull() || areas.isEmpty())
        return;
    const QString openId = currentGrowingAreaIdOrEmpty();
    areaPageOpenMenu<SimpleGrowingAreaModel>(
        *this, &InnerGrowingAreaPageController::isGrowingAreaMenuOpen, anchor, areas,
        [openId](const SimpleGrowingAreaModel &area) { return area.id == openId; },
        [](const SimpleGrowingAreaModel &area) { return area.name.value_or(QString()); },
        [](InnerGrowingAreaPageController &self, const SimpleGrowingAreaModel &area) {
            // The switch is only started here and continues as a coroutine, so the menu flag can
            // be lowered without waiting for the load.
            launch(self.updateWarmhouseData(area), QStringLiteral("InnerGrowingAreaPageController.updateWarmhouseData"));
        });
}

void InnerGrowingAreaPageController::buildSectionDropdownDialog(QWidget *anchor)
{
    const QList<SectionModel> held = sections.value();
    if (held.isEmpty())
        return;
    const QString selectedId = selectedSection.value() ? selectedSection.value()->id : QString();
    areaPageOpenMenu<SectionModel>(
        *this, &InnerGrowingAreaPageController::isSectionMenuOpen, anchor, held,
        [selectedId](const SectionModel &section) { return section.id == selectedId; },
        [](const SectionModel &section) { return section.displayName(); },
        [](InnerGrowingAreaPageController &self, const SectionModel &section) {
            // The same selection path as the one used for the section named by the route, so both
            // clear and fetch alike.
            launch(self.setSelectedSection(section), QStringLiteral("InnerGrowingAreaPageController.setSelectedSection"));
        });
}

// Opens the settings in the form that suits the window: a dialog when it is wide enough, otherwise
// a page. The dialog receives both role flags, while on a narrow window the role decides which
// page opens.
void InnerGrowingAreaPageController::openSettings()
{
    Navigator *navigator = Navigator::instance();
    // The area as it stands now: a rename or a change stored from the settings replaces the
    // open model, while the last full load still holds what was loaded before it.
    const auto area = hasCurrentGrowingAreaModel() ? currentGrowingAreaModel.value() : currentGrowingAreaOrNull();
    if (!navigator || !area)
        return;
    const bool employee = areaPageHookFlag(areaPageHooks().isEmployee);
    const bool expert = areaPageHookFlag(areaPageHooks().isExpert);
    if (CustomSizeSelection::isMoreThen550()) {
        showGrowingAreaSettingsDialog(*area, sections.value(), _indicators.meteoIndicators.value(), employee, expert);
        return;
    }
    // Tested before the expert flag matters, so a user with both roles gets the indicator settings
    // on a narrow window.
    if (employee) {
        navigator->toNamed(RouteName::indicatorsSettingsPage, {{QStringLiteral("growingArea"), QVariant::fromValue(*area)}});
        return;
    }
    // The arguments carry the sections and meteo indicators as they are now; later changes in this
    // controller do not alter the values passed.
    navigator->toNamed(RouteName::radavivuvUettingsPage,
                       {{QStringLiteral("growingArea"), QVariant::fromValue(*area)},
                        {QStringLiteral("sections"), QVariant::fromValue(sections.value())},
                        {QStringLiteral("meteoIndicators"), QStringList(_indicators.meteoIndicators.value())},
                        {QStringLiteral("expertRestricted"), expert}});
}
