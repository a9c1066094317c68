// The monitoring tab's controller: its watchers, the weeks and sectors, what the grid reads of a
// cell, the focus and the charts. Its loads are in monitoring_table_controller_loading.cpp, its
// hand-overs to the stages in monitoring_table_controller_stages.cpp.
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_chart_marks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <algorithm>

namespace {

ControllerRegistry &monitoringRegistry()
{
    return ControllerRegistry::instance();
}

} // namespace

// The cell edits, key dates and configuration receive this controller while it is still being
// built. They are declared last in the class, so the properties exist before them and are
// destroyed after them.
MonitoringTableController::MonitoringTableController(std::optional<RetryOptions> retryOptions)
    : _getUseCase(retryOptions)
    , _forecastUseCase(retryOptions)
    , _cellEdits(*this, retryOptions)
    , _keyDates(*this, retryOptions)
    , _configuration(*this, retryOptions)
{
}

MonitoringTableController::~MonitoringTableController() = default;

// The two page controllers are looked up before the weeks are built, because today's date depends
// on the offset of the open growing area. The notifiers report later changes only, so nothing is
// loaded from here.
void MonitoringTableController::onInit()
{
    // The inner page registers it before this one; without it (a registry of its own in a
    // test of the route table) the tab has nothing to watch.
    if (monitoringRegistry().isRegistered<InnerGrowingAreaPageController>())
        _inner = monitoringRegistry().find<InnerGrowingAreaPageController>();
    if (monitoringRegistry().isRegistered<InnerPageController>())
        _innerPage = monitoringRegistry().find<InnerPageController>();
    selectedParameterKeys = QStringList();
    selectedKeyDateKeys = QStringList();
    syncWeeksWithCurrentDate(true);
    if (_inner) {
        // The callback lives as long as the returned notifier, which is why it is kept in a
        // member.
        _sectionWatcher = _inner->selectedSection.addNotifier([this] { onSectionChanged(); });
        _areaWatcher = _inner->currentGrowingAreaModel.addNotifier([this] { onGrowingAreaChanged(); });
    }
    if (_innerPage)
        _tabWatcher = _innerPage->tabIndex.addNotifier([this] { onTabChanged(); });
}

void MonitoringTableController::onClose()
{
    // Assigning an empty notifier removes the callback. The callbacks capture this controller, so
    // they must not outlast its closing.
    _sectionWatcher = {};
    _areaWatcher = {};
    _tabWatcher = {};
}

namespace {

bool isMonitoringTabShown(const QPointer<InnerPageController> &innerPage)
{
    // The pointer is null when the inner page was never found or has been destroyed, and the tab
    // then counts as hidden.
    return innerPage && innerPage->tabIndex.value() == MonitoringTableController::monitoringTabIndex;
}

} // namespace

void MonitoringTableController::onSectionChanged()
{
    // The sector is settled first, so that the load below starts with a sector of the new section
    // or with none.
    syncSelectedSectorForSection();
    if (isMonitoringTabShown(_innerPage))
        launch(loadForCurrentSection(), QStringLiteral("monitoring load after a section change"));
    else
        clearTransientState();
}

void MonitoringTableController::onGrowingAreaChanged()
{
    // Another area can have another offset and so another today. A week the user picked is kept,
    // otherwise the selection follows the new date.
    syncWeeksWithCurrentDate(!_isWeekChosenByUser);
    if (isMonitoringTabShown(_innerPage))
        launch(loadForCurrentSection(), QStringLiteral("monitoring load after a growing-area change"));
}

void MonitoringTableController::onTabChanged()
{
    if (!isMonitoringTabShown(_innerPage))
        return;
    // A week picked on an earlier visit is forgotten, and later changes of the growing area follow
    // today again.
    _isWeekChosenByUser = false;
    syncWeeksWithCurrentDate(true);
    launch(refreshSectionsAndLoad(), QStringLiteral("monitoring load when the tab is shown"));
}

QCoro::Task<> MonitoringTableController::refreshSectionsAndLoad()
{
    // The controller can go away while the sections are being fetched, so the guard is taken
    // before the wait and asked before any member is touched after it.
    const auto alive = aliveGuard();
    if (_inner)
        co_await _inner->fetchSections();
    if (!alive())
        co_return;
    // The fetched sections can carry changed sectors, so the selection is matched again before the
    // load.
    syncSelectedSectorForSection();
    co_await loadForCurrentSection();
}

std::optional<SectionModel> MonitoringTableController::selectedSection() const
{
    return _inner ? _inner->selectedSection.value() : std::nullopt;
}

// --- time ---

std::optional<QString> MonitoringTableController::monitoringTzOffset() const
{
    if (!_inner || !_inner->currentGrowingAreaModel.value())
        return std::nullopt;
    return _inner->currentGrowingAreaModel.value()->tzOffset;
}

DateTime MonitoringTableController::monitoringNow() const
{
    return MonitoringTime::nowForOffset(monitoringTzOffset());
}

QDate MonitoringTableController::monitoringToday() const
{
    return monitoringNow().date();
}

// --- weeks and sectors ---

void MonitoringTableController::syncWeeksWithCurrentDate(bool resetToToday)
{
    // The weeks are rebuilt on each call, so a controller left open over New Year moves on to the
    // new year's list.
    const QDate today = monitoringToday();
    _weeks = MonitoringWeek::buildYear(today.year());
    // The first argument is true only for a week the user picked and no reset: picked with a reset
    // gives false, and so does not picked without one.
    const std::optional<MonitoringWeek> week =
        MonitoringWeek::resolveSelection(_isWeekChosenByUser && !resetToToday, today, selectedWeek.value(), _weeks);
    if (week != selectedWeek.value())
        selectedWeek = week;
    syncDaysWithWeek();
}

void MonitoringTableController::syncDaysWithWeek()
{
    // Without a selected week the days stay as they were. Both ends count, so a week from 4 to 10
    // May gives seven days, and the list is assigned once, when complete, so that observers see a
    // single change.
    const std::optional<MonitoringWeek> week = selectedWeek.value();
    if (!week)
        return;
    QList<QDate> list;
    for (QDate day = week->start; day <= week->end; day = day.addDays(1))
        list.append(day);
    days = list;
}

// The arrows and the week menu both end here. The flag, the week and its days are set before the
// load starts, so that it finds them all up to date.
void MonitoringTableController::selectWeekByUser(const MonitoringWeek &week)
{
    _isWeekChosenByUser = true;
    selectedWeek = week;
    syncDaysWithWeek();
    launch(loadForCurrentSection(), QStringLiteral("monitoring load of another week"));
}

void MonitoringTableController::goToNextWeek()
{
    const auto week = selectedWeek.value();
    // The index is -1 without a week or for one outside the built year, and nothing happens then.
    // With 53 weeks the last index is 52, and 52 + 1 >= 53 stops there, so the arrows do not leave
    // the year.
    const qsizetype index = week ? _weeks.indexOf(*week) : -1;
    if (index < 0 || index + 1 >= _weeks.size())
        return;
    selectWeekByUser(_weeks[index + 1]);
}

void MonitoringTableController::goToPrevWeek()
{
    const auto week = selectedWeek.value();
    const qsizetype index = week ? _weeks.indexOf(*week) : -1;
    // This covers both the first week (0) and a week that was not found (-1).
    if (index <= 0)
        return;
    selectWeekByUser(_weeks[index - 1]);
}

void MonitoringTableController::openWeekMenu()
{
    syncWeeksWithCurrentDate(false);
    isWeekDropdownOpen = true;
}

void MonitoringTableController::selectWeek(const MonitoringWeek &week)
{
    isWeekDropdownOpen = false;
    // Focus keys contain a day, and the focused one belongs to the week being left.
    clearCellFocus();
    selectWeekByUser(week);
}

QList<SectionSectorModel> MonitoringTableController::availableSectors() const
{
    const auto section = selectedSection();
    return section ? section->sectors : QList<SectionSectorModel>();
}

bool MonitoringTableController::openSectorMenu()
{
    if (availableSectors().isEmpty())
        return false;
    isSectorMenuOpen = true;
    return true;
}

void MonitoringTableController::selectSector(const std::optional<SectionSectorModel> &sector)
{
    isSectorMenuOpen = false;
    // A sector with an empty id means the whole section, the same as no sector.
    selectedSector = sector && !sector->id.isEmpty() ? sector : std::nullopt;
    launch(loadForCurrentSection(), QStringLiteral("monitoring load of another sector"));
}

// Replaces the selected sector by the section's present record with the same id, so that changed
// details are picked up, and drops the selection when the id is gone. It starts no load; that is
// left to the caller.
void MonitoringTableController::syncSelectedSectorForSection()
{
    const QList<SectionSectorModel> sectors = availableSectors();
    const auto current = selectedSector.value();
    if (!current)
        return;
    for (const SectionSectorModel &sector : sectors) {
        if (sector.id == current->id) {
            selectedSector = sector;
            return;
        }
    }
    selectedSector = std::nullopt;
}

// --- the open controller ---

MonitoringTableController *MonitoringTableController::openNow()
{
    ControllerRegistry &registry = monitoringRegistry();
    // Asked before the lookup, so that find() is called only for a controller that already exists.
    // One that is closed but still registered counts as none.
    if (!registry.isCreated<MonitoringTableController>())
        return nullptr;
    MonitoringTableController *open = registry.find<MonitoringTableController>();
    return open->isClosed() ? nullptr : open;
}

// --- labels ---

QString MonitoringTableController::resolveMonitoringLabel(const QString &key)
{
    return MonitoringDefinitions::resolveLabel(key, [](const QString &titleKey) { return translate(titleKey); });
}

// --- cells ---

QString MonitoringTableController::valueKey(const QString &parameterKey, const QDate &day)
{
    // Manual marks, cell values and both kinds of focus are all looked up by this key, so they
    // have to build it here to match.
    return MonitoringRows::valueKey(parameterKey, day);
}

bool MonitoringTableController::isManualValue(const QString &parameterKey, const QDate &day) const
{
    // Either source is enough: the set of keys held by the controller, or the flag on the value
    // itself.
    if (manualValueKeys.value().contains(valueKey(parameterKey, day)))
        return true;
    const auto value = getValue(parameterKey, day);
    return value && value->isManual;
}

bool MonitoringTableController::hasManualValueForIndicator(const QString &parameterKey) const
{
    const QList<QDate> shown = days.value();
    return std::any_of(shown.begin(), shown.end(), [&](const QDate &day) { return isManualValue(parameterKey, day); });
}

bool MonitoringTableController::shouldShowAutomaticMarker(const QString &parameterKey, const QDate &day) const
{
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    // An unknown parameter key has no definition and so gets no marker.
    return definition && definition->isAutomatic && !isManualValue(parameterKey, day);
}

bool MonitoringTableController::shouldShowAutomaticAverageMarker(const QString &parameterKey) const
{
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    // One manual day is enough to hide the marker of the average: with a value typed on Wednesday
    // the average loses it, while the other six days keep theirs.
    return definition && definition->isAutomatic && !hasManualValueForIndicator(parameterKey);
}

std::optional<double> MonitoringTableController::getAverageForIndicator(const QString &parameterKey) const
{
    using namespace monitoring_keys;
    // These rows get no average, even where their cells hold numbers.
    if (parameterKey == weatherForecast || parameterKey == bbchCode || parameterKey == irrigationStart
        || parameterKey == irrigationEnd)
        return std::nullopt;
    double sum = 0;
    int count = 0;
    for (const QDate &day : days.value()) {
        const auto value = getValue(parameterKey, day);
        // Days without a number count neither in the sum nor in the divisor: 10, empty and 14 give
        // 24 / 2 = 12. A stored 0 does count.
        if (value && value->numericValue) {
            sum += *value->numericValue;
            ++count;
        }
    }
    // No numbers at all gives no average rather than 0, and avoids dividing by zero.
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

// Comments and photos are read from the table now applied, whereas getValue() asks the cell edits.
// If a day has several entries, the first one wins.
std::optional<MonitoringTableParameterEntry> MonitoringTableController::getParameterEntry(const QString &parameterKey,
                                                                                         const QDate &day) const
{
    if (!table.value())
        return std::nullopt;
    for (const MonitoringTableParameterEntry &entry : table.value()->parameterEntries.value(parameterKey)) {
        if (entry.day == day)
            return entry;
    }
    return std::nullopt;
}

QString MonitoringTableController::getCellComment(const QString &parameterKey, const QDate &day) const
{
    const auto entry = getParameterEntry(parameterKey, day);
    return entry ? entry->comment : QString();
}

QList<TaskPhoto> MonitoringTableController::getCellPhotos(const QString &parameterKey, const QDate &day) const
{
    QList<TaskPhoto> photos;
    const auto entry = getParameterEntry(parameterKey, day);
    if (!entry)
        return photos;
    for (const MonitoringTableImage &image : entry->images)
        photos.append(TaskPhoto::fromJson(image.toJson()));
    return photos;
}

std::optional<DailyWeatherForecast> MonitoringTableController::getWeatherForecast(const QDate &day) const
{
    return _weather.forDay(day);
}

// --- focus and rows ---

void MonitoringTableController::focusPhotoCell(const QString &parameterKey, const QDate &day)
{
    const QString key = valueKey(parameterKey, day);
    // Focusing the same cell again causes no redraw, unless a chart cell holds the focus and has
    // to give it up: the photo and chart focus replace each other.
    if (focusedPhotoCellKey.value() == key && !focusedChartCellKey.value())
        return;
    focusedPhotoCellKey = key;
    focusedChartCellKey = std::nullopt;
    updateView();
}

bool MonitoringTableController::isFocusedPhotoCell(const QString &parameterKey, const QDate &day) const
{
    // An empty focus is unequal to every key, so no cell matches when nothing is focused.
    return focusedPhotoCellKey.value() == valueKey(parameterKey, day);
}

bool MonitoringTableController::isFocusedChartCell(const QString &parameterKey, const QDate &day) const
{
    return focusedChartCellKey.value() == valueKey(parameterKey, day);
}

void MonitoringTableController::clearFocusedPhotoCellIfMatches(const QString &parameterKey, const QDate &day)
{
    // A late call for a cell that has already lost the focus must not take it from the cell that
    // has it now.
    if (isFocusedPhotoCell(parameterKey, day))
        clearFocusedPhotoCell();
}

void MonitoringTableController::clearFocusedChartCellIfMatches(const QString &parameterKey, const QDate &day)
{
    if (isFocusedChartCell(parameterKey, day))
        clearFocusedChartCell();
}

void MonitoringTableController::clearFocusedPhotoCell()
{
    // Returning early leaves the view version alone, so that clearing an empty focus does not
    // redraw the grid.
    if (!focusedPhotoCellKey.value())
        return;
    focusedPhotoCellKey = std::nullopt;
    updateView();
}

void MonitoringTableController::clearFocusedChartCell()
{
    if (!focusedChartCellKey.value())
        return;
    focusedChartCellKey = std::nullopt;
    updateView();
}

void MonitoringTableController::clearCellFocus()
{
    // Both keys are cleared here directly, which costs one redraw; calling the two separate
    // methods could cost two.
    if (!focusedPhotoCellKey.value() && !focusedChartCellKey.value())
        return;
    focusedPhotoCellKey = std::nullopt;
    focusedChartCellKey = std::nullopt;
    updateView();
}

void MonitoringTableController::setHoveredRow(int index)
{
    // Repeated hover events on one row would otherwise redraw the grid each time.
    if (hoveredRowIndex.value() == index)
        return;
    hoveredRowIndex = index;
    updateView();
}

void MonitoringTableController::clearHoveredRow(int index)
{
    // Entering a row can be reported before leaving the last one: after setHoveredRow(4), a
    // clearHoveredRow(3) has to leave row 4 hovered.
    if (hoveredRowIndex.value() != index)
        return;
    hoveredRowIndex = -1;
    updateView();
}

void MonitoringTableController::toggleRowSelection(int index)
{
    // -1 means no row. Choosing row 2 twice gives 2 and then -1; choosing row 5 while 2 is
    // selected gives 5.
    selectedRowIndex = selectedRowIndex.value() == index ? -1 : index;
    updateView();
}

// --- charts ---

std::optional<QString> MonitoringTableController::resolveChartMark(const QString &parameterKey)
{
    return MonitoringChartMarks::markFor(parameterKey);
}

bool MonitoringTableController::canOpenAutomaticChart(const QString &parameterKey)
{
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    // The definition must allow a chart and a mark must exist for it; one without the other is not
    // enough, and an unknown key gives false.
    return definition && definition->hasChart && resolveChartMark(parameterKey).has_value();
}

bool MonitoringTableController::canOpenAutomaticChartForDay(const QString &parameterKey, const QDate &day) const
{
    // A day with a manual value offers no automatic chart, though the parameter's other days still
    // can.
    return canOpenAutomaticChart(parameterKey) && !isManualValue(parameterKey, day);
}

// Only the chart mark is checked here; whether the definition allows a chart and whether the day
// is manual is answered by canOpenAutomaticChartForDay().
void MonitoringTableController::openAutomaticIndicatorChart(const QString &parameterKey, const QDate &day)
{
    const auto mark = resolveChartMark(parameterKey);
    if (!mark)
        return;
    const QString key = valueKey(parameterKey, day);
    // The focus is touched only when it changes, but the overlay below is requested on every call,
    // also for the cell already focused.
    if (focusedChartCellKey.value() != key || focusedPhotoCellKey.value()) {
        focusedPhotoCellKey = std::nullopt;
        focusedChartCellKey = key;
        updateView();
    }
    if (_inner)
        _inner->navigation().openMonitoringChartOverlay(QDateTime(day, QTime(0, 0)), *mark, parameterKey,
                                                        MonitoringChartMarks::sourcesFor(parameterKey, *mark));
}

void MonitoringTableController::showError(const QString &message)
{
    // Without noquote() the stream would put the string in quotes and escape its special
    // characters. The text goes to the log alone; the overlay receives just the failure flag.
    qCDebug(lcMonitoringTable).noquote() << u"[MonitoringTable] "_qs + message;
    showAnimatedContainer(false);
}
