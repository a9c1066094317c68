// The monitoring tab's loads: a week of the selected section (or sector) from the backend,
// the table it answers with made what the tab shows, and the weather row that follows each
// table. The rest of the controller is in monitoring_table_controller.cpp.
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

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

// --- the shown table ---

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
