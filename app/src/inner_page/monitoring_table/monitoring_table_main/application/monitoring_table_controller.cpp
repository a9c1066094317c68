#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_chart_marks.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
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

MonitoringTableController::MonitoringTableController(std::optional<RetryOptions> retryOptions)
    : _getUseCase(retryOptions)
    , _forecastUseCase(retryOptions)
    , _cellEdits(*this, retryOptions)
    , _keyDates(*this, retryOptions)
    , _configuration(*this, retryOptions)
{
}

MonitoringTableController::~MonitoringTableController() = default;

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
        _sectionWatcher = _inner->selectedSection.addNotifier([this] { onSectionChanged(); });
        _areaWatcher = _inner->currentGrowingAreaModel.addNotifier([this] { onGrowingAreaChanged(); });
    }
    if (_innerPage)
        _tabWatcher = _innerPage->tabIndex.addNotifier([this] { onTabChanged(); });
}

void MonitoringTableController::onClose()
{
    _sectionWatcher = {};
    _areaWatcher = {};
    _tabWatcher = {};
}

namespace {

bool isMonitoringTabShown(const QPointer<InnerPageController> &innerPage)
{
    return innerPage && innerPage->tabIndex.value() == MonitoringTableController::monitoringTabIndex;
}

} // namespace

void MonitoringTableController::onSectionChanged()
{
    syncSelectedSectorForSection();
    if (isMonitoringTabShown(_innerPage))
        launch(loadForCurrentSection(), QStringLiteral("monitoring load after a section change"));
    else
        clearTransientState();
}

void MonitoringTableController::onGrowingAreaChanged()
{
    syncWeeksWithCurrentDate(!_isWeekChosenByUser);
    if (isMonitoringTabShown(_innerPage))
        launch(loadForCurrentSection(), QStringLiteral("monitoring load after a growing-area change"));
}

void MonitoringTableController::onTabChanged()
{
    if (!isMonitoringTabShown(_innerPage))
        return;
    _isWeekChosenByUser = false;
    syncWeeksWithCurrentDate(true);
    launch(refreshSectionsAndLoad(), QStringLiteral("monitoring load when the tab is shown"));
}

QCoro::Task<> MonitoringTableController::refreshSectionsAndLoad()
{
    const auto alive = aliveGuard();
    if (_inner)
        co_await _inner->fetchSections();
    if (!alive())
        co_return;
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
    const QDate today = monitoringToday();
    _weeks = MonitoringWeek::buildYear(today.year());
    const std::optional<MonitoringWeek> week =
        MonitoringWeek::resolveSelection(_isWeekChosenByUser && !resetToToday, today, selectedWeek.value(), _weeks);
    if (week != selectedWeek.value())
        selectedWeek = week;
    syncDaysWithWeek();
}

void MonitoringTableController::syncDaysWithWeek()
{
    const std::optional<MonitoringWeek> week = selectedWeek.value();
    if (!week)
        return;
    QList<QDate> list;
    for (QDate day = week->start; day <= week->end; day = day.addDays(1))
        list.append(day);
    days = list;
}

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
    const qsizetype index = week ? _weeks.indexOf(*week) : -1;
    if (index < 0 || index + 1 >= _weeks.size())
        return;
    selectWeekByUser(_weeks[index + 1]);
}

void MonitoringTableController::goToPrevWeek()
{
    const auto week = selectedWeek.value();
    const qsizetype index = week ? _weeks.indexOf(*week) : -1;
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
    selectedSector = sector && !sector->id.isEmpty() ? sector : std::nullopt;
    launch(loadForCurrentSection(), QStringLiteral("monitoring load of another sector"));
}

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

// --- loading ---

QCoro::Task<> MonitoringTableController::loadForCurrentSection()
{
    const auto alive = aliveGuard();
    const auto section = selectedSection();
    const auto week = selectedWeek.value();
    const quint64 generation = ++_loadGeneration;
    syncSelectedSectorForSection();
    if (!section || !week) {
        resetMonitoringData();
        uiState = MonitoringUiState::loading;
        co_return;
    }
    syncDaysWithWeek();
    isLoading = true;
    loadFailure = std::nullopt;
    // A reload of the table on screen (the area's record or the selected section changed
    // under it) leaves the grid where it is: the loading picture would take the editor of the
    // cell being typed into, and what was typed with it. Its answer updates the rows in place;
    // only another week, sector or section shows the loading picture.
    const bool reloadsShownTable =
        uiState.value() == MonitoringUiState::ready && page.value() == MonitoringPage::mainTable && _shownTable == snapshot();
    if (uiState.value() != MonitoringUiState::settings && !reloadsShownTable)
        uiState = MonitoringUiState::loading;
    const auto sector = selectedSector.value();
    const std::optional<QString> sectorId = sector ? std::optional<QString>(sector->id) : std::nullopt;
    auto pending = _getUseCase.call(week->start, section->id, sectorId, week->end);
    const auto result = co_await std::move(pending);
    if (!alive() || generation != _loadGeneration)
        co_return;
    if (result.isSuccess()) {
        const MonitoringTableModel loaded = result.value();
        applyMonitoringTable(loaded);
        auto weather = syncWeatherForecastForTable(loaded);
        co_await std::move(weather);
        if (!alive() || generation != _loadGeneration)
            co_return;
        uiState = resolveUiStateForTable(loaded);
    } else if (result.failure().is(MonitoringTableFailureKind::notFound)) {
        resetMonitoringData(true);
        _configuration.clearSelections();
        uiState = MonitoringUiState::empty;
    } else if (reloadsShownTable && uiState.value() == MonitoringUiState::ready) {
        // The error view would take the grid, and with it the cell being typed into: the
        // table on screen stays (what is typed is still sent when the cell is left) and the
        // failure overlay tells the grower that it could not be brought up to date.
        loadFailure = result.failure();
        showError(result.failure().message());
    } else {
        resetMonitoringData();
        loadFailure = result.failure();
        uiState = MonitoringUiState::error;
    }
    if (generation == _loadGeneration)
        isLoading = false;
}

void MonitoringTableController::redrawStageVisualizationsFromScratch(const QString &sectionId)
{
    stageRedrawCounter = stageRedrawCounter.value() + 1;
    updateView();
    const auto section = selectedSection();
    if (section && section->id == sectionId)
        launch(loadForCurrentSection(), QStringLiteral("monitoring load after a stage change"));
}

QString MonitoringTableController::loadFailureMessage() const
{
    return loadFailure.value() ? loadFailure.value()->message() : QString();
}

MonitoringUiState MonitoringTableController::resolveUiStateForTable(const MonitoringTableModel &table)
{
    if (!table.parameters.isEmpty())
        return MonitoringUiState::ready;
    return table.keyDates.isEmpty() ? MonitoringUiState::empty : MonitoringUiState::ready;
}

MonitoringRange MonitoringTableController::currentRange() const
{
    if (const auto week = selectedWeek.value())
        return {week->start, week->end};
    if (const auto &loaded = table.value())
        return {loaded->fromDate, loaded->toDate};
    const QDate today = monitoringToday();
    return {today, today};
}

MonitoringTableController::Snapshot MonitoringTableController::snapshot() const
{
    const MonitoringRange range = currentRange();
    const std::optional<SectionModel> section = selectedSection();
    const std::optional<SectionSectorModel> &sector = selectedSector.value();
    return {section ? section->id : QString(), sector ? sector->id : QString(),
            table.value() ? table.value()->id : QString(), range.from, range.to};
}

void MonitoringTableController::applyMonitoringTable(const MonitoringTableModel &loaded)
{
    std::optional<SectionSectorModel> sector;
    if (!loaded.sectorId.isEmpty()) {
        for (const SectionSectorModel &candidate : availableSectors()) {
            if (candidate.id == loaded.sectorId)
                sector = candidate;
        }
    }
    selectedSector = sector;
    table = loaded;
    loadFailure = std::nullopt;

    _configuration.showTable(loaded);
    _keyDates.showTable(loaded);
    rows = MonitoringRows::buildRows(loaded, [](const QString &key) { return translate(key); });
    _cellEdits.showTable(loaded);
    syncCurrentWeekWithTable(loaded);
    // The table's own days: seven from its first day.
    QList<QDate> list;
    if (loaded.toDate >= loaded.fromDate) {
        for (int i = 0; i < 7; ++i)
            list.append(loaded.fromDate.addDays(i));
    }
    days = list;
    buildStages(loaded);
    _shownTable = snapshot();
    updateView();
}

bool MonitoringTableController::applySavedTableIfShown(const Snapshot &asked, const MonitoringTableModel &saved)
{
    // A reply for a table that is no longer shown (another week, sector or section was
    // loaded meanwhile) must not replace the shown one.
    if (snapshot() != asked)
        return false;
    applyMonitoringTable(saved);
    uiState = resolveUiStateForTable(saved);
    return true;
}

MonitoringTableController *MonitoringTableController::openNow()
{
    ControllerRegistry &registry = monitoringRegistry();
    if (!registry.isCreated<MonitoringTableController>())
        return nullptr;
    MonitoringTableController *open = registry.find<MonitoringTableController>();
    return open->isClosed() ? nullptr : open;
}

QCoro::Task<> MonitoringTableController::showCreatedTable(MonitoringTableModel created)
{
    const auto alive = aliveGuard();
    syncCurrentWeekWithTable(created);
    stageRedrawCounter = stageRedrawCounter.value() + 1;
    co_await loadForCurrentSection();
    if (!alive())
        co_return;
    if (!table.value()) {
        applyMonitoringTable(created);
        uiState = resolveUiStateForTable(created);
    }
}

void MonitoringTableController::buildStages(const MonitoringTableModel &loaded)
{
    const StageSegmentBuilder builder(GrowingAreaTimeConverter::offsetMicroseconds(monitoringTzOffset()),
                                      monitoringNow());
    const std::optional<SectionModel> section = resolveSectionForStageTimeline(loaded.sectionId);
    stageSegments = section ? builder.forSection(*section) : builder.fallbackFromTable(loaded);
}

QString MonitoringTableController::resolveMonitoringLabel(const QString &key)
{
    return MonitoringDefinitions::resolveLabel(key, [](const QString &titleKey) { return translate(titleKey); });
}

void MonitoringTableController::syncCurrentWeekWithTable(const MonitoringTableModel &loaded)
{
    const QDate start = loaded.fromDate;
    QDate end = loaded.toDate;
    // The backend may answer with the exclusive end.
    if (start.daysTo(end) == 7)
        end = end.addDays(-1);
    std::optional<MonitoringWeek> found;
    for (const MonitoringWeek &week : _weeks) {
        if (week.matchesRange(start, end)) {
            found = week;
            break;
        }
    }
    if (!found)
        found = MonitoringWeek::findForDate(_weeks, start, false);
    if (!found)
        return;
    const auto current = selectedWeek.value();
    if (!current || current->start != found->start || current->end != found->end)
        selectedWeek = found;
}

void MonitoringTableController::resetMonitoringData(bool keepSelections)
{
    table = std::nullopt;
    _shownTable = std::nullopt;
    stageSegments = QList<StageBarSegment>();
    rows = QList<MonitoringRow>();
    clearWeatherForecast();
    _cellEdits.clear();
    loadFailure = std::nullopt;
    _configuration.reset(keepSelections);
    clearTransientState();
    updateView();
}

void MonitoringTableController::clearTransientState()
{
    page = MonitoringPage::mainTable;
    hoveredRowIndex = -1;
    selectedRowIndex = -1;
    focusedPhotoCellKey = std::nullopt;
    focusedChartCellKey = std::nullopt;
    isWeekDropdownOpen = false;
    isSectorMenuOpen = false;
}

// --- cells ---

QString MonitoringTableController::valueKey(const QString &parameterKey, const QDate &day)
{
    return MonitoringRows::valueKey(parameterKey, day);
}

bool MonitoringTableController::isManualValue(const QString &parameterKey, const QDate &day) const
{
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
    return definition && definition->isAutomatic && !isManualValue(parameterKey, day);
}

bool MonitoringTableController::shouldShowAutomaticAverageMarker(const QString &parameterKey) const
{
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    return definition && definition->isAutomatic && !hasManualValueForIndicator(parameterKey);
}

std::optional<double> MonitoringTableController::getAverageForIndicator(const QString &parameterKey) const
{
    using namespace monitoring_keys;
    if (parameterKey == weatherForecast || parameterKey == bbchCode || parameterKey == irrigationStart
        || parameterKey == irrigationEnd)
        return std::nullopt;
    double sum = 0;
    int count = 0;
    for (const QDate &day : days.value()) {
        const auto value = getValue(parameterKey, day);
        if (value && value->numericValue) {
            sum += *value->numericValue;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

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
    if (focusedPhotoCellKey.value() == key && !focusedChartCellKey.value())
        return;
    focusedPhotoCellKey = key;
    focusedChartCellKey = std::nullopt;
    updateView();
}

bool MonitoringTableController::isFocusedPhotoCell(const QString &parameterKey, const QDate &day) const
{
    return focusedPhotoCellKey.value() == valueKey(parameterKey, day);
}

bool MonitoringTableController::isFocusedChartCell(const QString &parameterKey, const QDate &day) const
{
    return focusedChartCellKey.value() == valueKey(parameterKey, day);
}

void MonitoringTableController::clearFocusedPhotoCellIfMatches(const QString &parameterKey, const QDate &day)
{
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
    if (!focusedPhotoCellKey.value() && !focusedChartCellKey.value())
        return;
    focusedPhotoCellKey = std::nullopt;
    focusedChartCellKey = std::nullopt;
    updateView();
}

void MonitoringTableController::setHoveredRow(int index)
{
    if (hoveredRowIndex.value() == index)
        return;
    hoveredRowIndex = index;
    updateView();
}

void MonitoringTableController::clearHoveredRow(int index)
{
    if (hoveredRowIndex.value() != index)
        return;
    hoveredRowIndex = -1;
    updateView();
}

void MonitoringTableController::toggleRowSelection(int index)
{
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
    return definition && definition->hasChart && resolveChartMark(parameterKey).has_value();
}

bool MonitoringTableController::canOpenAutomaticChartForDay(const QString &parameterKey, const QDate &day) const
{
    return canOpenAutomaticChart(parameterKey) && !isManualValue(parameterKey, day);
}

void MonitoringTableController::openAutomaticIndicatorChart(const QString &parameterKey, const QDate &day)
{
    const auto mark = resolveChartMark(parameterKey);
    if (!mark)
        return;
    const QString key = valueKey(parameterKey, day);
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
    qCDebug(lcMonitoringTable).noquote() << u"[MonitoringTable] "_qs + message;
    showAnimatedContainer(false);
}

// --- weather row ---

void MonitoringTableController::clearWeatherForecast(bool clearFailure)
{
    _weather.clear();
    if (clearFailure)
        weatherForecastFailure = std::nullopt;
}

QCoro::Task<> MonitoringTableController::syncWeatherForecastForTable(MonitoringTableModel loaded)
{
    const auto alive = aliveGuard();
    QDate last;
    if (!days.value().isEmpty())
        last = days.value().last();
    else if (selectedWeek.value())
        last = selectedWeek.value()->end;
    else
        last = loaded.fromDate.addDays(6);
    const std::optional<MonitoringWeatherForecasts::Request> request =
        MonitoringWeatherForecasts::requestFor(loaded, last, monitoringToday());
    if (!request) {
        clearWeatherForecast();
        co_return;
    }
    if (_weather.covers(*request)) {
        weatherForecastFailure = std::nullopt;
        co_return;
    }
    _weather.begin(*request);
    auto pending = _forecastUseCase.call(request->days, request->sectionId);
    const auto result = co_await std::move(pending);
    if (!alive() || !_weather.isNewest(*request))
        co_return;
    if (result.isSuccess()) {
        _weather.store(*request, result.value());
        weatherForecastFailure = std::nullopt;
    } else {
        clearWeatherForecast(false);
        weatherForecastFailure = result.failure();
    }
    updateView();
}
