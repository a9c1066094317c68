#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include "common/models/indicator.h"
#include "common/models/measurement_model.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

QStringList uniqueKeysPreservingOrder(const QStringList &keys)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &key : keys) {
        const QString trimmed = key.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        result.append(trimmed);
    }
    return result;
}

QString keyDateFieldText(const QDate &date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

// The parameter keys that map to a chart mark of another name.
const QHash<QString, QString> &fixedMonitoringChartMarks()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("leaf_temperature_average_c"), QStringLiteral("leaf_surface_temperature")},
        {QStringLiteral("leaf_humidity_average_percent"), QStringLiteral("leaf_surface_humidity")},
        {QStringLiteral("precipitation_last_mm"), QStringLiteral("precipitation")},
        {QStringLiteral("wind_direction_average_degree"), QStringLiteral("wind_direction")},
    };
    return map;
}

// Tried in this order: a longer mark comes before the mark it begins with.
const QStringList &orderedMonitoringChartMarks()
{
    static const QStringList marks{
        "heating_supply_temperature", "heating_return_temperature", "air_temperature_outside",
        "radiation_exposure_outside", "air_humidity_outside", "air_velocity_outside", "co2_concentration",
        "solution_temperature", "substrate_temperature", "substrate_humidity", "radiation_exposure",
        "atmospheric_pressure", "irrigation_amount", "drainage_amount", "solution_ec", "solution_ph", "substrate_ec",
        "substrate_ph", "drainage_ec", "drainage_ph", "water_temperature", "irradiance_outside", "illuminance",
        "irradiance", "air_temperature", "air_humidity", "air_velocity", "wind_direction", "precipitation", "vpd",
        "dpd", "ppfd"};
    return marks;
}

ControllerRegistry &monitoringRegistry()
{
    return ControllerRegistry::instance();
}

} // namespace

MonitoringTableController::MonitoringTableController(std::optional<RetryOptions> retryOptions)
    : _createUseCase(retryOptions)
    , _getUseCase(retryOptions)
    , _forecastUseCase(retryOptions)
    , _updateKeyDateUseCase(retryOptions)
    , _updateParametersUseCase(retryOptions)
    , _updateValueUseCase(retryOptions)
    , _updateEntryUseCase(retryOptions)
    , _customParameterDraftText(std::make_unique<TextEditingController>())
    , _customKeyDateDraftText(std::make_unique<TextEditingController>())
{
}

MonitoringTableController::~MonitoringTableController()
{
    qDeleteAll(_keyDateTextControllers);
}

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
    if (uiState.value() != MonitoringUiState::settings)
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
        applyDefaultSelectionsForEmptyState();
        uiState = MonitoringUiState::empty;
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
    return {_loadGeneration, table.value() ? table.value()->id : QString(), range.from, range.to};
}

void MonitoringTableController::applyMonitoringTable(const MonitoringTableModel &loaded)
{
    isCustomParameterDraftOpen = false;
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

    QStringList customParameters;
    for (const QString &key : loaded.parameters) {
        if (!MonitoringDefinitions::parameterByKey(key))
            customParameters.append(key);
    }
    QStringList customKeyDates;
    for (const QString &key : loaded.keyDateKeys) {
        if (!MonitoringDefinitions::allKeyDateKeys().contains(key))
            customKeyDates.append(key);
    }
    customParameterKeys = customParameters;
    customKeyDateKeys = customKeyDates;
    selectedParameterKeys = loaded.parameters;
    selectedKeyDateKeys = loaded.keyDateKeys;

    syncKeyDateControllers(loaded);
    syncManualValueKeys(loaded);
    rows = MonitoringRows::buildRows(loaded, [](const QString &key) { return translate(key); });
    _values = MonitoringRows::buildValues(loaded, manualValueKeys.value());
    reapplyPendingCellUpdates();
    syncCurrentWeekWithTable(loaded);
    // The table's own days: seven from its first day.
    QList<QDate> list;
    if (loaded.toDate >= loaded.fromDate) {
        for (int i = 0; i < 7; ++i)
            list.append(loaded.fromDate.addDays(i));
    }
    days = list;
    buildStages(loaded);
    updateView();
}

bool MonitoringTableController::applySavedTableIfShown(const Snapshot &asked, const MonitoringTableModel &saved)
{
    // A reply for a table that is no longer shown (another week, sector or section was
    // loaded meanwhile) must not replace the shown one: the change is saved all the same.
    if (snapshot() != asked)
        return false;
    applyMonitoringTable(saved);
    uiState = resolveUiStateForTable(saved);
    return true;
}

void MonitoringTableController::buildStages(const MonitoringTableModel &loaded)
{
    const StageSegmentBuilder builder(GrowingAreaTimeConverter::offsetMicroseconds(monitoringTzOffset()),
                                      monitoringNow());
    const std::optional<SectionModel> section = resolveSectionForStageTimeline(loaded.sectionId);
    stageSegments = section ? builder.forSection(*section) : builder.fallbackFromTable(loaded);
}

void MonitoringTableController::syncKeyDateControllers(const MonitoringTableModel &loaded)
{
    QStringList keys = selectedKeyDateKeys.value();
    for (const QString &key : loaded.keyDateKeys) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (auto it = _keyDateTextControllers.begin(); it != _keyDateTextControllers.end();) {
        if (!keys.contains(it.key())) {
            delete it.value();
            it = _keyDateTextControllers.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &key : keys) {
        const std::optional<QDate> date = loaded.keyDate(key);
        keyDateTextController(key).setText(date ? keyDateFieldText(*date) : QString());
    }
}

TextEditingController &MonitoringTableController::keyDateTextController(const QString &key)
{
    auto it = _keyDateTextControllers.find(key);
    if (it == _keyDateTextControllers.end())
        it = _keyDateTextControllers.insert(key, new TextEditingController);
    return **it;
}

void MonitoringTableController::syncManualValueKeys(const MonitoringTableModel &loaded)
{
    QSet<QString> manual = manualValueKeys.value();
    if (_manualKeysTableId != loaded.id) {
        manual.clear();
        _manualKeysTableId = loaded.id;
    }
    QSet<QString> withEntry;
    QSet<QString> marked;
    for (auto it = loaded.parameterEntries.begin(); it != loaded.parameterEntries.end(); ++it) {
        for (const MonitoringTableParameterEntry &entry : it.value()) {
            const QString key = valueKey(it.key(), entry.day);
            withEntry.insert(key);
            if (MonitoringRows::isManualSource(entry.sourceType))
                marked.insert(key);
        }
    }
    for (auto it = manual.begin(); it != manual.end();) {
        if (!withEntry.contains(*it))
            it = manual.erase(it);
        else
            ++it;
    }
    manual.unite(marked);
    manualValueKeys = manual;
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
    stageSegments = QList<StageBarSegment>();
    rows = QList<MonitoringRow>();
    _values.clear();
    clearWeatherForecast();
    manualValueKeys = QSet<QString>();
    _pendingCellUpdates.clear();
    _manualKeysTableId.reset();
    loadFailure = std::nullopt;
    isCustomParameterDraftOpen = false;
    if (keepSelections) {
        QStringList parameters;
        for (const QString &key : selectedParameterKeys.value()) {
            if (!MonitoringDefinitions::parameterByKey(key))
                parameters.append(key);
        }
        QStringList keyDates;
        for (const QString &key : selectedKeyDateKeys.value()) {
            if (!MonitoringDefinitions::keyDateByKey(key))
                keyDates.append(key);
        }
        customParameterKeys = parameters;
        customKeyDateKeys = keyDates;
    } else {
        customParameterKeys = QStringList();
        customKeyDateKeys = QStringList();
        selectedParameterKeys = QStringList();
        selectedKeyDateKeys = QStringList();
    }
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

void MonitoringTableController::applyDefaultSelectionsForEmptyState()
{
    customParameterKeys = QStringList();
    customKeyDateKeys = QStringList();
    selectedParameterKeys = QStringList();
    selectedKeyDateKeys = QStringList();
    cancelCustomParameterDraft();
    cancelCustomKeyDateDraft();
}

// --- cells ---

QString MonitoringTableController::valueKey(const QString &parameterKey, const QDate &day)
{
    return MonitoringRows::valueKey(parameterKey, day);
}

std::optional<MonitoringValue> MonitoringTableController::getValue(const QString &parameterKey, const QDate &day) const
{
    const auto it = _values.constFind(valueKey(parameterKey, day));
    if (it == _values.cend())
        return std::nullopt;
    return *it;
}

void MonitoringTableController::setManualKey(const QString &key, bool manual)
{
    QSet<QString> keys = manualValueKeys.value();
    if (manual)
        keys.insert(key);
    else
        keys.remove(key);
    manualValueKeys = keys;
}

void MonitoringTableController::applyLocalCellValue(const QString &parameterKey, const QDate &day, const QString &text,
                                                    bool manual)
{
    const QString key = valueKey(parameterKey, day);
    if (text.isEmpty()) {
        _values.remove(key);
        setManualKey(key, false);
        return;
    }
    const auto previous = _values.constFind(key);
    MonitoringValue value{text, MonitoringRows::tryParseNumber(text), QString(), {}, manual};
    if (previous != _values.cend()) {
        value.comment = previous->comment;
        value.images = previous->images;
    }
    _values.insert(key, value);
    setManualKey(key, manual);
}

void MonitoringTableController::restoreLocalCellValue(const QString &key, const std::optional<MonitoringValue> &previous,
                                                      bool previousManual)
{
    if (previous)
        _values.insert(key, *previous);
    else
        _values.remove(key);
    setManualKey(key, previous && previousManual);
}

void MonitoringTableController::reapplyPendingCellUpdates()
{
    for (const MonitoringPendingCellUpdate &update : _pendingCellUpdates.activeUpdates())
        applyLocalCellValue(update.parameterKey, update.day, update.rawValue, update.isManual);
}

QCoro::Task<bool> MonitoringTableController::setValueFromRaw(QString parameterKey, QDate day, QString text,
                                                             bool markAsManual)
{
    const auto alive = aliveGuard();
    if (!table.value())
        co_return false;
    const QString trimmed = text.trimmed();
    const QString key = valueKey(parameterKey, day);
    const std::optional<MonitoringValue> previous = getValue(parameterKey, day);
    const bool previousManual = manualValueKeys.value().contains(key);
    const bool manual = markAsManual || previousManual;
    QString previousText;
    if (previous) {
        previousText = previous->rawValue.trimmed();
        if (previousText.isEmpty() && previous->numericValue)
            previousText = QString::number(*previous->numericValue);
    }
    if (trimmed == previousText && !(markAsManual && !previousManual))
        co_return false;
    applyLocalCellValue(parameterKey, day, trimmed, manual);
    updateView();
    const MonitoringPendingCellUpdate update = _pendingCellUpdates.begin(day, manual, key, parameterKey, trimmed);
    const QString tableId = table.value()->id;
    const Snapshot asked = snapshot();
    auto pending = _updateValueUseCase.call(day, currentRange(), manual, tableId, parameterKey, trimmed);
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return false;
    if (result.isSuccess()) {
        applySavedTableIfShown(asked, result.value());
        _pendingCellUpdates.completeIfCurrent(key, update.sequence);
        co_return true;
    }
    if (_pendingCellUpdates.isCurrent(key, update.sequence)) {
        _pendingCellUpdates.completeIfCurrent(key, update.sequence);
        if (snapshot() == asked) {
            restoreLocalCellValue(key, previous, previousManual);
            updateView();
        }
        showError(result.failure().message());
    }
    co_return false;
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

QCoro::Task<bool> MonitoringTableController::saveCellPhotoEntry(std::optional<CancelToken> cancelToken, QString comment,
                                                                QDate day, QString parameterKey, QList<TaskPhoto> photos)
{
    const auto alive = aliveGuard();
    const std::optional<MonitoringTableModel> before = table.value();
    if (!before)
        co_return false;
    UpdateMonitoringTableParameterEntryRequest request;
    request.comment = comment.trimmed();
    request.range = currentRange();
    for (const TaskPhoto &photo : photos) {
        if (photo.originalUrl && !photo.originalUrl->isEmpty()) {
            const QString url = photo.originalUrl->trimmed().isEmpty() ? photo.thumbnailUrl.value_or(QString())
                                                                        : *photo.originalUrl;
            if (!url.trimmed().isEmpty())
                request.keptImageUrls.append(url);
        }
        if (photo.localFile)
            request.newImages.append(*photo.localFile);
    }
    const Snapshot asked = snapshot();
    auto pending = _updateEntryUseCase.call(before->id, parameterKey, day, std::move(request), std::move(cancelToken));
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return false;
    // A reply for a table that is no longer shown (another week, sector or section was
    // loaded meanwhile) must neither replace the shown table nor roll it back.
    if (result.isSuccess()) {
        applySavedTableIfShown(asked, result.value());
        co_return true;
    }
    if (snapshot() == asked)
        applyMonitoringTable(*before);
    if (!result.failure().is(MonitoringTableFailureKind::cancelled))
        showError(result.failure().message());
    co_return false;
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
    const auto fixed = fixedMonitoringChartMarks().constFind(parameterKey);
    if (fixed != fixedMonitoringChartMarks().cend())
        return *fixed;
    for (const QString &mark : orderedMonitoringChartMarks()) {
        if (parameterKey == mark || parameterKey.startsWith(mark + u'_'))
            return mark;
    }
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    if (definition && definition->hasChart)
        return parameterKey;
    return std::nullopt;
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
    const auto *definition = MonitoringDefinitions::parameterByKey(parameterKey);
    QList<SourceType> kinds;
    if (definition && definition->category == MonitoringDefinitionCategory::externalClimate)
        kinds = {SourceType::meteo};
    else if (IndicatorHelper::isFormulaBased(*mark))
        kinds = {SourceType::calculated};
    else
        kinds = {SourceType::sensor};
    if (_inner)
        _inner->navigation().openMonitoringChartOverlay(QDateTime(day, QTime(0, 0)), *mark, parameterKey, kinds);
}

// --- key dates ---

std::optional<QDate> MonitoringTableController::parseKeyDateInput(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (const auto match = dotted.match(trimmed); match.hasMatch()) {
        day = match.captured(1).toInt();
        month = match.captured(2).toInt();
        year = match.captured(3).toInt();
    } else if (const auto isoMatch = iso.match(trimmed); isoMatch.hasMatch()) {
        year = isoMatch.captured(1).toInt();
        month = isoMatch.captured(2).toInt();
        day = isoMatch.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    // QDate refuses a day or month that does not exist (31 February, month 13, day 00).
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QCoro::Task<bool> MonitoringTableController::saveKeyDateValues(QList<std::pair<QString, QString>> texts)
{
    const auto alive = aliveGuard();
    if (!table.value())
        co_return false;
    QList<std::pair<QString, QDate>> changes;
    for (const auto &[key, text] : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        const auto date = parseKeyDateInput(trimmed);
        if (!date) {
            showError(u"Некорректная дата для \""_qs + resolveMonitoringLabel(key) + u'"');
            co_return false;
        }
        if (table.value()->keyDate(key) == date)
            continue;
        changes.append({key, *date});
    }
    // Every change goes to the table of the dialog even when another week is shown by the
    // time its reply comes; only replies for the shown table are applied.
    const MonitoringRange range = currentRange();
    const QString tableId = table.value()->id;
    const Snapshot asked = snapshot();
    for (const auto &[key, date] : changes) {
        auto pending = _updateKeyDateUseCase.call(range, tableId, key, date);
        const auto result = co_await std::move(pending);
        if (!alive())
            co_return false;
        if (!result.isSuccess()) {
            showError(result.failure().message());
            co_return false;
        }
        applySavedTableIfShown(asked, result.value());
    }
    updateView();
    co_return true;
}

namespace {

QStringList orderedKeyDateKeys(const QStringList &selected, const std::optional<MonitoringTableModel> &table)
{
    if (!selected.isEmpty())
        return selected;
    return table ? table->keyDateKeys : QStringList();
}

QString keyDateHeaderLabel(const QString &key)
{
    if (key == u"sowing_date")
        return translate(QStringLiteral("date_of_sowing"));
    if (key == u"transplant_date")
        return translate(QStringLiteral("boarding_date"));
    if (key == u"first_harvest_date")
        return translate(QStringLiteral("date_of_the_first_collection"));
    return MonitoringTableController::resolveMonitoringLabel(key);
}

QString keyDateCompactLabel(const QString &key)
{
    if (key == u"planting_date")
        return translate(QStringLiteral("date_row_with_offset"));
    if (key == u"flowering_start_date")
        return translate(QStringLiteral("date_start_bloom"));
    return keyDateHeaderLabel(key);
}

} // namespace

bool MonitoringTableController::hasAnyKeyDateFields() const
{
    return !orderedKeyDateKeys(selectedKeyDateKeys.value(), table.value()).isEmpty();
}

QList<MonitoringDateFieldData> MonitoringTableController::headerDateFields()
{
    const QStringList ordered = orderedKeyDateKeys(selectedKeyDateKeys.value(), table.value());
    QList<MonitoringDateFieldData> fields;
    for (const char *key : {"sowing_date", "transplant_date", "first_harvest_date"}) {
        const QString name = QString::fromLatin1(key);
        if (ordered.contains(name))
            fields.append({name, keyDateHeaderLabel(name), &keyDateTextController(name)});
    }
    return fields;
}

QList<MonitoringDateFieldData> MonitoringTableController::allDateFields()
{
    QList<MonitoringDateFieldData> fields;
    for (const QString &key : orderedKeyDateKeys(selectedKeyDateKeys.value(), table.value()))
        fields.append({key, keyDateCompactLabel(key), &keyDateTextController(key)});
    return fields;
}

// --- settings ---

QStringList MonitoringTableController::availableParameters() const
{
    QStringList keys = MonitoringDefinitions::allParameterKeys();
    keys << monitoring_keys::stageTimeline << monitoring_keys::weatherForecast << monitoring_keys::bbchCode;
    keys += customParameterKeys.value();
    if (table.value())
        keys += table.value()->parameters;
    return uniqueKeysPreservingOrder(keys);
}

QStringList MonitoringTableController::availableKeyDates() const
{
    QStringList keys = MonitoringDefinitions::allKeyDateKeys();
    keys << QStringLiteral("sowing_date") << QStringLiteral("transplant_date") << QStringLiteral("first_harvest_date");
    keys += customKeyDateKeys.value();
    if (table.value())
        keys += table.value()->keyDateKeys;
    return uniqueKeysPreservingOrder(keys);
}

QList<MonitoringSettingsSection> MonitoringTableController::settingsSections() const
{
    QList<MonitoringSettingsSection> sections;
    for (MonitoringDefinitionCategory category : MonitoringDefinitions::displayOrder()) {
        if (category == MonitoringDefinitionCategory::keyDates) {
            sections.append({QStringLiteral("keyDates"), translate(MonitoringDefinitions::categoryTitleKey(category)),
                             availableKeyDates(), true});
            continue;
        }
        QStringList keys;
        for (const auto &definition : MonitoringDefinitions::parametersForCategory(category))
            keys.append(definition.key);
        sections.append({MonitoringDefinitions::categoryName(category),
                         translate(MonitoringDefinitions::categoryTitleKey(category)), keys, false});
    }
    sections.append({QStringLiteral("custom_parameters"), translate(MonitoringDefinitions::customParametersTitleKey),
                     uniqueKeysPreservingOrder(customParameterKeys.value()), false});
    return sections;
}

namespace {

QStringList toggledSelection(const QStringList &selection, const QString &key, bool selected, const QStringList &available)
{
    QSet<QString> set(selection.begin(), selection.end());
    if (selected)
        set.insert(key);
    else
        set.remove(key);
    QStringList result;
    for (const QString &candidate : available) {
        if (set.contains(candidate))
            result.append(candidate);
    }
    return result;
}

} // namespace

void MonitoringTableController::toggleParameterSelection(const QString &key, bool selected)
{
    selectedParameterKeys = toggledSelection(selectedParameterKeys.value(), key, selected, availableParameters());
}

void MonitoringTableController::toggleKeyDateSelection(const QString &key, bool selected)
{
    selectedKeyDateKeys = toggledSelection(selectedKeyDateKeys.value(), key, selected, availableKeyDates());
}

void MonitoringTableController::requestFocusLater(bool parameter)
{
    QTimer::singleShot(0, this, [this, parameter] {
        if (isClosed())
            return;
        if (parameter)
            emit customParameterFocusRequested();
        else
            emit customKeyDateFocusRequested();
    });
}

void MonitoringTableController::startCustomParameterDraft()
{
    if (!isCustomParameterDraftOpen.value()) {
        isCustomParameterDraftOpen = true;
        customParameterDraftSelected = true;
        _customParameterDraftText->setText(QString());
    }
    requestFocusLater(true);
}

void MonitoringTableController::startCustomKeyDateDraft()
{
    if (!isCustomKeyDateDraftOpen.value()) {
        isCustomKeyDateDraftOpen = true;
        customKeyDateDraftSelected = true;
        _customKeyDateDraftText->setText(QString());
    }
    requestFocusLater(false);
}

bool MonitoringTableController::hasLabelConflict(const QString &text, const QStringList &available) const
{
    const QString normalized = MonitoringDefinitions::normalizeLabel(text);
    if (normalized.isEmpty())
        return false;
    return std::any_of(available.begin(), available.end(), [&](const QString &key) {
        return MonitoringDefinitions::normalizeLabel(resolveMonitoringLabel(key)) == normalized;
    });
}

void MonitoringTableController::commitCustomParameterDraft()
{
    commitCustomDraft(true);
}

void MonitoringTableController::commitCustomKeyDateDraft()
{
    commitCustomDraft(false);
}

void MonitoringTableController::commitCustomDraft(bool parameter)
{
    TextEditingController &draft = parameter ? *_customParameterDraftText : *_customKeyDateDraftText;
    const QString text = draft.text().trimmed();
    if (text.isEmpty()) {
        parameter ? cancelCustomParameterDraft() : cancelCustomKeyDateDraft();
        return;
    }
    if (hasLabelConflict(text, parameter ? availableParameters() : availableKeyDates())) {
        showError((parameter ? u"Параметр \""_qs : u"Дата \""_qs) + text + u"\" уже существует"_qs);
        requestFocusLater(parameter);
        return;
    }
    const QString stripped = MonitoringDefinitions::stripPrefix(text);
    if (!stripped.isEmpty()) {
        const QString key =
            (parameter ? MonitoringDefinitions::customParameterPrefix : monitoring_keys::keyDatePrefix) + stripped;
        QProperty<QStringList> &customKeys = parameter ? customParameterKeys : customKeyDateKeys;
        const bool inCatalogue =
            parameter ? MonitoringDefinitions::parameterByKey(key) != nullptr : MonitoringDefinitions::keyDateByKey(key) != nullptr;
        QStringList custom = customKeys.value();
        if (!custom.contains(key) && !inCatalogue) {
            custom.append(key);
            customKeys = uniqueKeysPreservingOrder(custom);
        }
        if (parameter)
            toggleParameterSelection(key, customParameterDraftSelected.value());
        else
            toggleKeyDateSelection(key, customKeyDateDraftSelected.value());
    }
    parameter ? cancelCustomParameterDraft() : cancelCustomKeyDateDraft();
}

void MonitoringTableController::cancelCustomParameterDraft()
{
    isCustomParameterDraftOpen = false;
    customParameterDraftSelected = true;
    _customParameterDraftText->setText(QString());
}

void MonitoringTableController::cancelCustomKeyDateDraft()
{
    isCustomKeyDateDraftOpen = false;
    customKeyDateDraftSelected = true;
    _customKeyDateDraftText->setText(QString());
}

void MonitoringTableController::customParameterFocusLost()
{
    if (isCustomParameterDraftOpen.value())
        commitCustomParameterDraft();
}

void MonitoringTableController::customKeyDateFocusLost()
{
    if (isCustomKeyDateDraftOpen.value())
        commitCustomKeyDateDraft();
}

void MonitoringTableController::syncActiveSettingsCategory(const QList<MonitoringSettingsItemPosition> &positions)
{
    QList<MonitoringSettingsItemPosition> visible;
    for (const auto &position : positions) {
        if (position.trailingEdge > 0 && position.leadingEdge < 1)
            visible.append(position);
    }
    if (visible.isEmpty())
        return;
    const MonitoringSettingsItemPosition *candidate = &visible.first();
    for (const auto &position : visible) {
        if (position.leadingEdge < candidate->leadingEdge)
            candidate = &position;
    }
    int index = candidate->index;
    int nearTop = -1;
    for (const auto &position : visible) {
        if (position.leadingEdge < 0.25 && (nearTop < 0 || position.index < nearTop))
            nearTop = position.index;
    }
    if (nearTop >= 0)
        index = nearTop;
    if (index >= 0 && index < settingsSections().size() && index != activeSettingsCategoryIndex.value())
        activeSettingsCategoryIndex = index;
}

// --- stages ---

std::optional<SectionModel> MonitoringTableController::resolveSectionForStageTimeline(const QString &sectionId) const
{
    if (const std::optional<SectionModel> selected = selectedSection(); selected && selected->id == sectionId)
        return selected;
    if (_inner) {
        for (const SectionModel &section : _inner->sections.value()) {
            if (section.id == sectionId)
                return section;
        }
    }
    return std::nullopt;
}

std::optional<StageBarSegment> MonitoringTableController::getStageSegment(const QString &rowKey, const QDate &day) const
{
    if (rowKey != monitoring_keys::stageTimeline)
        return std::nullopt;
    for (const StageBarSegment &segment : stageSegments.value()) {
        if (segment.fromDate <= day && day <= segment.toDate)
            return segment;
    }
    return std::nullopt;
}

bool MonitoringTableController::shouldShowInitialStagePrompt() const
{
    const std::optional<SectionModel> section = selectedSection();
    return section && AllStagesTableController::isAtInitialStage(*section);
}

void MonitoringTableController::openStageSelectionForSection(const SectionModel &section)
{
    clearFocusedPhotoCell();
    clearFocusedChartCell();
    if (_innerPage)
        _innerPage->onTabClick(1);
    if (monitoringRegistry().isRegistered<InnerHousekindPageController>())
        monitoringRegistry().find<InnerHousekindPageController>()->toSelectStepPage(section);
}

AllStagesTableController &MonitoringTableController::resolveAllStagesTableController(double leftColumnWidth,
                                                                                     bool recreateIfLayoutDiff)
{
    ControllerRegistry &registry = monitoringRegistry();
    if (registry.isRegistered<AllStagesTableController>()) {
        AllStagesTableController *existing = registry.find<AllStagesTableController>();
        if (!recreateIfLayoutDiff || existing->leftColumnWidth() == leftColumnWidth)
            return *existing;
        registry.remove<AllStagesTableController>();
    }
    QList<SectionModel> sections = _inner ? _inner->sections.value() : QList<SectionModel>{};
    return *registry.put(std::make_unique<AllStagesTableController>(std::move(sections), leftColumnWidth));
}

QCoro::Task<> MonitoringTableController::showAllStagesTable(double leftColumnWidth)
{
    const auto alive = aliveGuard();
    if (_inner) {
        auto fetching = _inner->fetchSections();
        co_await std::move(fetching);
        if (!alive())
            co_return;
    }
    resolveAllStagesTableController(leftColumnWidth, true);
    page = MonitoringPage::stagesTable;
    updateView();
}

QCoro::Task<> MonitoringTableController::showStageDialogForMonitoringSegment(StageBarSegment segment)
{
    if (!table.value())
        co_return;
    const std::optional<SectionModel> section = resolveSectionForStageTimeline(table.value()->sectionId);
    if (!section)
        co_return;
    AllStagesTableController &stages = resolveAllStagesTableController();
    auto showing = stages.showStageDialog(StageTableSectionRow::make(*section, selectedSector.value()), segment);
    co_await std::move(showing);
}

void MonitoringTableController::backToMonitoring()
{
    monitoringRegistry().remove<AllStagesTableController>();
    page = MonitoringPage::mainTable;
    updateView();
}

void MonitoringTableController::openCreateSettings()
{
    applyDefaultSelectionsForEmptyState();
    activeSettingsCategoryIndex = 0;
    page = MonitoringPage::mainTable;
    uiState = MonitoringUiState::settings;
}

void MonitoringTableController::openSettingsDialog()
{
    activeSettingsCategoryIndex = 0;
    page = MonitoringPage::mainTable;
    uiState = MonitoringUiState::settings;
}

void MonitoringTableController::backFromSettings()
{
    cancelCustomParameterDraft();
    cancelCustomKeyDateDraft();
    uiState = table.value() ? resolveUiStateForTable(*table.value()) : MonitoringUiState::empty;
}

bool MonitoringTableController::canSubmitSettings() const
{
    return !selectedParameterKeys.value().isEmpty() || !selectedKeyDateKeys.value().isEmpty();
}

QCoro::Task<> MonitoringTableController::saveSettingsFromPage()
{
    if (!canSubmitSettings() || isSavingConfiguration.value())
        co_return;
    QStringList keyDates = selectedKeyDateKeys.value();
    QStringList parameters = selectedParameterKeys.value();
    co_await updateMonitoringConfiguration(std::move(keyDates), std::move(parameters));
}

QCoro::Task<> MonitoringTableController::updateMonitoringConfiguration(QStringList keyDateKeys,
                                                                       QStringList parameterKeys)
{
    const auto alive = aliveGuard();
    const auto section = selectedSection();
    if (!section)
        co_return;
    const MonitoringRange range = currentRange();
    const MonitoringUiState stateBefore = uiState.value();
    const std::optional<MonitoringTableModel> before = table.value();
    const Snapshot asked = snapshot();
    isSavingConfiguration = true;
    uiState = MonitoringUiState::loading;
    const bool creating = !before;
    std::optional<Result<MonitoringTableModel, MonitoringTableFailure>> result;
    if (creating) {
        const auto sector = selectedSector.value();
        const std::optional<QString> sectorId = sector ? std::optional<QString>(sector->id) : std::nullopt;
        auto pending = _createUseCase.call(section->id, parameterKeys, keyDateKeys, sectorId);
        result = co_await std::move(pending);
    } else {
        auto pending = _updateParametersUseCase.call(before->id, parameterKeys, keyDateKeys, range);
        result = co_await std::move(pending);
    }
    if (!alive())
        co_return;
    isSavingConfiguration = false;
    // Another load, sector or week took the tab meanwhile: that load owns what is shown.
    if (snapshot() != asked)
        co_return;
    if (result->isSuccess()) {
        const MonitoringTableModel saved = result->value();
        if (creating) {
            syncCurrentWeekWithTable(saved);
            stageRedrawCounter = stageRedrawCounter.value() + 1;
            co_await loadForCurrentSection();
            if (!alive())
                co_return;
            if (!table.value()) {
                applyMonitoringTable(saved);
                uiState = resolveUiStateForTable(saved);
            }
            co_return;
        }
        applyMonitoringTable(saved);
        auto weather = syncWeatherForecastForTable(saved);
        co_await std::move(weather);
        if (!alive())
            co_return;
        uiState = resolveUiStateForTable(saved);
        QTimer::singleShot(0, this, [] { showAnimatedContainerWithText(translate(QStringLiteral("changes_saved_2"))); });
        co_return;
    }
    loadFailure = result->failure();
    if (stateBefore == MonitoringUiState::settings)
        uiState = MonitoringUiState::settings;
    else if (!before)
        uiState = MonitoringUiState::empty;
    else
        uiState = resolveUiStateForTable(*before);
    showError(result->failure().message());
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
