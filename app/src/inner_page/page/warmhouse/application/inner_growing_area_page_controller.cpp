#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/growing_area_settings_dialog.h"

#include "common/data/api_client.h"
#include "common/database/data_repository.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/models/indicator.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/session/preferences.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/specific_chart_navigation_args.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/pop_ups/chart_overlay_panel.h"
#include "inner_page/page/warmhouse/pop_ups/error_snack_bar_body.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"
#include "inner_page/page/warmhouse/pop_ups/user_input_data.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString areaPageWarmhousePageTag = QStringLiteral("warmhouse_page");
const QString areaPageInnerSensorPageTag = QStringLiteral("inner_sensor_page");
constexpr auto areaPageSettleAfterSections = 200ms;
constexpr auto areaPageSettleAfterControlUnits = 200ms;
constexpr auto areaPageGuideMarkDelay = 500ms;
constexpr auto areaPageErrorSnackBarTime = 20s;
constexpr auto areaPageDetachedOverlayDelay = 120ms;

QString &areaPageNavigationChartTag()
{
    static QString tag = areaPageInnerSensorPageTag;
    return tag;
}

const QList<SourceType> areaPageAllSourceTypes{SourceType::sensor, SourceType::manual, SourceType::meteo, SourceType::calculated};

QVariantMap areaPageSubPageEntry(const QString &route, const QVariant &arguments = {})
{
    return {{QStringLiteral("route"), route}, {QStringLiteral("arguments"), arguments}};
}

QList<QString> areaPageTrimmedIds(const QList<QString> &ids)
{
    QList<QString> result;
    for (const QString &id : ids) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

QList<QString> areaPageChartSensorIds(const QList<Sensors> &chartSensors)
{
    QList<QString> ids;
    for (const Sensors &sensor : chartSensors)
        ids.append(sensor.sensorId);
    return areaPageTrimmedIds(ids);
}

QList<QString> areaPageBackendSensorIds(const QList<BackendSensor> &backend)
{
    QList<QString> ids;
    for (const BackendSensor &sensor : backend)
        ids.append(sensor.id);
    return areaPageTrimmedIds(ids);
}

QList<Sensors> areaPageChartSensorsOf(const QList<BackendSensor> &backend)
{
    QList<Sensors> result;
    for (const BackendSensor &sensor : backend)
        result.append(Sensors::fromBackendSensor(sensor));
    return result;
}

bool areaPageIsWide()
{
    return CustomSizeSelection::isMoreThen550();
}

const InnerPageHooks &areaPageHooks()
{
    return InnerPageHooks::installed();
}

bool areaPageHookFlag(const std::function<bool()> &hook)
{
    return hook ? hook() : false;
}

} // namespace

InnerGrowingAreaPageController::InnerGrowingAreaPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
    subPageStack = QList<QVariantMap>{areaPageSubPageEntry(innerPageSubPage)};
}

InnerGrowingAreaPageController::~InnerGrowingAreaPageController() = default;

GrowingAreasRepository InnerGrowingAreaPageController::_growingAreasRepository() const
{
    return GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

MeasurementsRepository InnerGrowingAreaPageController::_measurementsRepository() const
{
    return MeasurementsRepository(MeasurementsProvider(ApiClient::instance().httpClient(),
                                                       _retryOptions.value_or(MeasurementsProvider::defaultRetryOptions())));
}

SensorsRepository InnerGrowingAreaPageController::_sensorsRepository() const
{
    return SensorsRepository(
        SensorsProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(SensorsProvider::defaultRetryOptions())));
}

ControlUnitBackendRepository InnerGrowingAreaPageController::_controlUnitRepository() const
{
    return ControlUnitBackendRepository(
        ControlUnitBackendProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

void InnerGrowingAreaPageController::onInit()
{
    isIndicatorsLoading = true;
    if (areaPageHooks().followStoredGrowingAreas) {
        // What the wizard and the settings store replaces the open model, never another's.
        areaPageHooks().followStoredGrowingAreas(this, [this](const GrowingAreaModel &model) {
            if (!isClosed() && hasCurrentGrowingAreaModel() && currentGrowingAreaModel.value()->id == model.id)
                currentGrowingAreaModel = model;
        });
    }
    Navigator *navigator = Navigator::instance();
    const QVariantMap arguments = navigator ? navigator->arguments() : QVariantMap();
    const QVariant id = arguments.value(QStringLiteral("simple_growing_area_model_id"));
    if (!id.isValid() || id.toString().isEmpty()) {
        isIndicatorsLoading = false;
        return;
    }
    growingAreaId = id.toString();
    const QVariant section = arguments.value(QStringLiteral("section_id"));
    if (section.isValid() && !section.isNull())
        initialSectionId = section.toString();
    launch(getFullGrowingArea(), QStringLiteral("InnerGrowingAreaPageController.getFullGrowingArea"));
}

void InnerGrowingAreaPageController::onClose()
{
    ++_loadGeneration; // no load writes after the close
    removeCustomChartOverlay();
    removeControlUnitsOverlay();
    cancelDetachControlUnit();
    dismissErrorSnackBar();
    _guideTimer.reset();
}

// --- loading and sections ---------------------------------------------------------------

QCoro::Task<> InnerGrowingAreaPageController::getFullGrowingArea(std::optional<SimpleGrowingAreaModel> growingArea)
{
    const auto alive = aliveGuard();
    const quint64 generation = ++_loadGeneration;
    const auto current = [&] { return alive() && _isCurrentLoad(generation); };
    setIsIndicatorsLoading(true);
    const QString id = growingArea ? growingArea->id : growingAreaId;
    const GrowingAreasRepository repository = _growingAreasRepository();
    const auto result = co_await repository.getGrowingArea(id);
    if (!current())
        co_return;
    if (result.isSuccess()) {
        const GrowingAreaModel model = result.value();
        if (areaPageHooks().rememberGrowingArea)
            areaPageHooks().rememberGrowingArea(model);
        growingAreaId = model.id;
        co_await loadMarksSettings(model.id);
        if (!current())
            co_return;
        setCurrentGrowingAreaModelSafe(model);
        co_await fetchMeteoIndicators();
        if (!current())
            co_return;
        co_await fetchSections();
        if (!current())
            co_return;
        co_await fetchControlUnits();
        if (!current())
            co_return;
        if (areaPageHooks().generateJournalTasks)
            areaPageHooks().generateJournalTasks();
    } else if (result.failure().is(GrowingAreaFailureKind::requestCancelled)) {
        qCInfo(lcInnerPage) << "[GrowingArea][Inner] getFullGrowingArea cancelled";
    } else {
        showAnimatedContainer(false);
    }

    const QList<SectionModel> held = sections.value();
    const auto initial = std::find_if(held.cbegin(), held.cend(), [this](const SectionModel &section) {
        return initialSectionId && section.id == *initialSectionId;
    });
    if (initial != held.cend()) {
        SectionModel chosen = *initial;
        co_await setSelectedSection(std::move(chosen));
        if (!current())
            co_return;
        initialSectionId.reset();
    } else {
        sectionSensorsByIndicator = QHash<QString, QList<BackendSensor>>();
        co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
        if (!current())
            co_return;
    }
    if (areaPageHooks().updateAllSensorsCharts) {
        co_await areaPageHooks().updateAllSensorsCharts();
        if (!current())
            co_return;
    }
    setIsIndicatorsLoading(false);
}

QCoro::Task<> InnerGrowingAreaPageController::fetchSections()
{
    const auto alive = aliveGuard();
    const quint64 generation = _loadGeneration;
    if (!hasCurrentGrowingAreaModel())
        co_return;
    const QString areaId = currentGrowingAreaModel.value()->id;
    const std::optional<QString> rememberedId =
        selectedSection.value() ? std::optional<QString>(selectedSection.value()->id) : std::nullopt;
    const GrowingAreasRepository repository = _growingAreasRepository();
    const auto result = co_await repository.getSections(areaId);
    if (!alive() || !_isCurrentLoad(generation))
        co_return;
    if (result.isSuccess()) {
        const QList<SectionModel> received = result.value();
        _sectionsGrowingAreaId = areaId;
        if (!received.isEmpty()) {
            _isAddHousekindScheduled = false;
            int index = 0;
            for (int i = 0; i < received.size(); ++i) {
                if (rememberedId && received[i].id == *rememberedId) {
                    index = i;
                    break;
                }
            }
            selectedSection = received[index];
            selectedSectionIndex = index;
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
        selectedSection = std::nullopt;
        selectedSectionIndex = 0;
        sections = QList<SectionModel>();
    }
    co_await Clock::instance().sleep(areaPageSettleAfterSections);
}

void InnerGrowingAreaPageController::_scheduleAddHousekindIfEmpty()
{
    if (_isAddHousekindScheduled)
        return;
    _isAddHousekindScheduled = true;
    // After the next frame: the page has drawn its empty state first.
    QTimer::singleShot(0, this, [this] {
        _isAddHousekindScheduled = false;
        if (isClosed() || !sections.value().isEmpty() || !hasCurrentGrowingAreaModel())
            return;
        Navigator *navigator = Navigator::instance();
        const QString route = navigator ? navigator->currentRoute() : QString();
        if (route != RouteName::innerPage && route != RouteName::taskForDayPage)
            return;
        if (areaPageHooks().addHousekind)
            areaPageHooks().addHousekind(true);
    });
}

QCoro::Task<> InnerGrowingAreaPageController::setSelectedSection(SectionModel section)
{
    const auto alive = aliveGuard();
    const quint64 generation = _loadGeneration;
    setIsIndicatorsLoading(true);
    const QList<SectionModel> held = sections.value();
    int index = 0;
    for (int i = 0; i < held.size(); ++i) {
        if (held[i].id == section.id) {
            index = i;
            break;
        }
    }
    selectedSection = section;
    selectedSectionIndex = index;
    sensors = QList<Sensors>();
    if (areaPageHooks().updateSensorsByHousekind)
        areaPageHooks().updateSensorsByHousekind({});
    if (areaPageHooks().updateAllSensorsCharts)
        launch(areaPageHooks().updateAllSensorsCharts(), QStringLiteral("InnerGrowingAreaPageController.updateAllSensorsCharts"));
    if (subPage.value() == indicatorSensorsSubPage && !currentIndicator.value().isEmpty()) {
        co_await fetchSectionSensorsForCurrentIndicator();
        if (!alive())
            co_return;
    }
    sectionSensorsByIndicator = QHash<QString, QList<BackendSensor>>();
    co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
    if (!alive() || !_isCurrentLoad(generation))
        co_return;
    setIsPageLoading(false);
    setIsIndicatorsLoading(false);
}

void InnerGrowingAreaPageController::setCurrentGrowingAreaModelSafe(const GrowingAreaModel &model)
{
    currentGrowingAreaModel = model;
    currentGrowingAreaNullable = model;
    GrowingAreaTimeConverter::configureForGrowingArea(model);
}

QCoro::Task<> InnerGrowingAreaPageController::updateWarmhouseData(SimpleGrowingAreaModel growingArea)
{
    const auto alive = aliveGuard();
    setIsPageLoading(true);
    setIsPageVisible(true);
    setIsIndicatorsLoading(true);
    if (areaPageHooks().startAllSensorsChartsReload)
        areaPageHooks().startAllSensorsChartsReload();
    if (areaPageHooks().resetTechmapSubPage)
        areaPageHooks().resetTechmapSubPage();
    const quint64 before = _loadGeneration;
    co_await getFullGrowingArea(growingArea);
    // A later switch owns the flag.
    if (!alive() || _loadGeneration != before + 1)
        co_return;
    setIsPageLoading(false);
}

void InnerGrowingAreaPageController::reloadPage()
{
    if (isPageLoading.value())
        getDataFromServer();
}

void InnerGrowingAreaPageController::getDataFromServer()
{
    if (areaPageHooks().generateTechmapLists)
        areaPageHooks().generateTechmapLists(int(sections.value().size()));
    sections = QList<SectionModel>(sections.value());
}

QList<SimpleGrowingAreaModel> InnerGrowingAreaPageController::getListOfGrowingAreas() const
{
    return areaPageHooks().growingAreas ? areaPageHooks().growingAreas() : QList<SimpleGrowingAreaModel>();
}

std::optional<GrowingAreaModel> InnerGrowingAreaPageController::currentGrowingAreaOrNull() const
{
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
    return area ? area->name.value_or(QString()) : QString();
}

void InnerGrowingAreaPageController::setIsIndicatorsLoading(bool value)
{
    isIndicatorsLoading = value;
    if (value)
        return;
    _guideTimer = Clock::instance().startSingleShot(areaPageGuideMarkDelay, [] {
        if (!Preferences::getBool(guideAverageValueShownKey).value_or(false))
            Preferences::setBool(guideAverageValueShownKey, true);
    });
}

void InnerGrowingAreaPageController::showErrorSnackBar(const QString &message, std::function<void()> action)
{
    if (isErrorSnackBarVisible.value() || _errorSnackBarEntry)
        return;
    Navigator *navigator = Navigator::instance();
    if (!navigator) {
        isErrorSnackBarVisible = false;
        if (action)
            action();
        return;
    }
    isErrorSnackBarVisible = true;
    _errorSnackBarAction = std::move(action);
    const QPointer<InnerGrowingAreaPageController> self(this);
    const auto close = [self] {
        if (!self)
            return;
        // Taken before the dismissal: only the snack bar still shown runs its action.
        std::function<void()> pending = std::exchange(self->_errorSnackBarAction, {});
        const bool wasShown = self->_errorSnackBarEntry != nullptr;
        self->dismissErrorSnackBar();
        if (wasShown && pending)
            pending();
    };
    OverlayOptions options;
    options.kind = OverlayKind::Entry;
    options.modal = false;
    options.placement = [](const QRect &area, const QWidget &content) {
        const int width = std::max(0, area.width() - 40);
        const int height = content.heightForWidth(width) > 0 ? content.heightForWidth(width) : content.sizeHint().height();
        return QRect(area.left() + 20, area.bottom() - 20 - height + 1, width, height);
    };
    _errorSnackBarEntry = navigator->overlay().show([message, close] { return new ErrorSnackBarBody(message, close); },
                                                    options);
    _errorSnackBarTimer = Clock::instance().startSingleShot(areaPageErrorSnackBarTime, close);
}

void InnerGrowingAreaPageController::dismissErrorSnackBar()
{
    _errorSnackBarTimer.reset();
    if (OverlayEntry *entry = _errorSnackBarEntry) {
        _errorSnackBarEntry = nullptr;
        entry->close();
    }
    if (isErrorSnackBarVisible.value())
        isErrorSnackBarVisible = false;
}

// --- latest values ---------------------------------------------------------------------

QCoro::Task<> InnerGrowingAreaPageController::fetchLastMeasurementsForSelectedSectionIfNeeded()
{
    const auto alive = aliveGuard();
    if (!selectedSection.value()) {
        lastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
        seededLastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
        lastMeasurementsByIndicator = OrderedMap<QList<MeasurementLastItem>>();
        co_return;
    }
    const quint64 request = ++_lastMeasurementsRequestCounter;
    lastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
    seededLastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
    lastMeasurementsByIndicator = OrderedMap<QList<MeasurementLastItem>>();
    const MeasurementsRepository repository = _measurementsRepository();
    const QString sectionId = selectedSection.value()->id;
    const auto result = co_await repository.getMeasurementsLast(sectionId);
    if (!alive() || request != _lastMeasurementsRequestCounter)
        co_return;
    if (result.isFailure()) {
        lastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
        seededLastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
        lastMeasurementsByIndicator = OrderedMap<QList<MeasurementLastItem>>();
        co_return;
    }
    LastMeasurementRules::Grouped grouped = LastMeasurementRules::group(result.value(), areaPageIsWide());
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    for (auto it = grouped.latest.cbegin(); it != grouped.latest.cend(); ++it)
        seeded.remove(it.key());
    seededLastMeasurementByIndicator = seeded;
    lastMeasurementsByIndicator = std::move(grouped.all);
    lastMeasurementByIndicator = std::move(grouped.latest);
}

bool InnerGrowingAreaPageController::shouldAccumulateLastMeasurement(const MeasurementLastItem &item) const
{
    return LastMeasurementRules::shouldAccumulate(item, areaPageIsWide());
}

void InnerGrowingAreaPageController::seedLastMeasurementFromSectionSensors(const QList<BackendSensor> &sensorList,
                                                                          const QString &indicator)
{
    const auto seed = LastMeasurementRules::seedFromSectionSensors(sensorList, indicator);
    if (!seed)
        return;
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    seeded.insert(indicator, *seed);
    seededLastMeasurementByIndicator = seeded;
}

void InnerGrowingAreaPageController::clearSeededLastMeasurement(const QString &indicator)
{
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    if (seeded.remove(indicator) > 0)
        seededLastMeasurementByIndicator = seeded;
}

std::optional<MeasurementLastItem>
InnerGrowingAreaPageController::getEffectiveLastMeasurementByIndicator(const QString &indicator) const
{
    const auto backend = lastMeasurementByIndicator.value().constFind(indicator);
    if (backend != lastMeasurementByIndicator.value().cend())
        return *backend;
    const auto seeded = seededLastMeasurementByIndicator.value().constFind(indicator);
    if (seeded != seededLastMeasurementByIndicator.value().cend())
        return *seeded;
    return std::nullopt;
}

QList<BackendSensor> InnerGrowingAreaPageController::getSectionSensorsForIndicator(const QString &indicator) const
{
    return sectionSensorsByIndicator.value().value(indicator);
}

std::optional<LastMeasurementRules::MatrixCounts> InnerGrowingAreaPageController::matrixCounts(const QString &indicator) const
{
    return LastMeasurementRules::matrixCounts(getEffectiveLastMeasurementByIndicator(indicator));
}

QCoro::Task<> InnerGrowingAreaPageController::updateIndicatorsLastValues()
{
    if (isUpdatingIndicators.value())
        co_return;
    const auto alive = aliveGuard();
    isUpdatingIndicators = true;
    setIsIndicatorsLoading(true);
    try {
        co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
    } catch (...) {
        if (alive()) {
            isUpdatingIndicators = false;
            setIsIndicatorsLoading(false);
        }
        throw;
    }
    if (!alive())
        co_return;
    isUpdatingIndicators = false;
    setIsIndicatorsLoading(false);
}

QCoro::Task<> InnerGrowingAreaPageController::fetchSectionSensorsForCurrentIndicator()
{
    const auto alive = aliveGuard();
    const quint64 request = ++_sectionSensorsRequestCounter;
    if (!selectedSection.value() || currentIndicator.value().isEmpty()) {
        sectionSensors = QList<BackendSensor>();
        co_return;
    }
    isSectionSensorsLoading = true;
    const SensorsRepository repository = _sensorsRepository();
    const QString indicator = currentIndicator.value();
    const QString sectionId = selectedSection.value()->id;
    const auto result = co_await repository.retrieveSensorsSection(indicator, sectionId);
    if (!alive() || request != _sectionSensorsRequestCounter)
        co_return;
    if (result.isSuccess()) {
        sectionSensors = result.value();
    } else {
        sectionSensors = QList<BackendSensor>();
        showAnimatedContainer(false);
    }
    isSectionSensorsLoading = false;
}

QCoro::Task<bool> InnerGrowingAreaPageController::detachSectionSensor(QString sensorId)
{
    if (isDetachingSectionSensor.value())
        co_return false;
    const auto alive = aliveGuard();
    isDetachingSectionSensor = true;
    showLoadingContainer();
    const SensorsRepository repository = _sensorsRepository();
    const auto result = co_await repository.deleteSensor(sensorId);
    hideLoadingDialog();
    if (!alive())
        co_return false;
    if (result.isFailure()) {
        isDetachingSectionSensor = false;
        showAnimatedContainer(false);
        co_return false;
    }
    Navigator *navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() == RouteName::sectionSensorsSettingsPage)
        navigator->back();
    co_await fetchSectionSensorsForCurrentIndicator();
    if (!alive())
        co_return false;
    co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
    if (!alive())
        co_return false;
    if (sectionSensors.value().isEmpty() && subPage.value() != innerPageSubPage)
        _resetSubPages();
    co_await Clock::instance().sleep(areaPageDetachedOverlayDelay);
    if (!alive())
        co_return false;
    isDetachingSectionSensor = false;
    const QString detached = translate(QStringLiteral("sensor_detached_successfully"));
    co_await showAnimatedContainerWithText(detached);
    co_return true;
}

QString InnerGrowingAreaPageController::sectionSensorsIndicatorTitle() const
{
    return IndicatorHelper::getTitle(currentIndicator.value());
}

QString InnerGrowingAreaPageController::sectionSensorsIndicatorTitleWithUnit() const
{
    const QString symbol = IndicatorHelper::getSymbolNoSpaceWithBracket(currentIndicator.value());
    return symbol.isEmpty() ? sectionSensorsIndicatorTitle() : sectionSensorsIndicatorTitle() + u' ' + symbol;
}

// --- marks and weather -----------------------------------------------------------------

QStringList InnerGrowingAreaPageController::sortMarks(const QStringList &registered, const QList<QVariantMap> &stored)
{
    QHash<QString, int> positions;
    for (const QVariantMap &record : stored)
        positions.insert(record.value(QStringLiteral("MARK")).toString(), record.value(QStringLiteral("POSITION")).toInt());
    const auto positionOf = [&](const QString &code) {
        const auto found = positions.constFind(code);
        return found != positions.cend() ? *found : IndicatorHelper::getPosition(code);
    };
    QStringList sorted = registered;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return positionOf(a) < positionOf(b); });
    sorted.removeDuplicates();
    return sorted;
}

QCoro::Task<> InnerGrowingAreaPageController::loadMarksSettings(QString id)
{
    const auto alive = aliveGuard();
    const quint64 generation = _loadGeneration;
    const QList<QVariantMap> stored = co_await DataRepository::getAllMarksWithPositions(id);
    if (!alive() || !_isCurrentLoad(generation))
        co_return;
    const QStringList hidden = co_await DataRepository::getDisabledMarks(id);
    if (!alive() || !_isCurrentLoad(generation))
        co_return;
    allMarks = sortMarks(IndicatorHelper::registeredCodes(), stored);
    disabledMarks = hidden;
    updateDisabledMarks(hidden);
}

QCoro::Task<> InnerGrowingAreaPageController::updateMarksOrder(QString id, QStringList marks)
{
    const auto alive = aliveGuard();
    allMarks = marks;
    updateDisabledMarks(disabledMarks.value());
    for (int i = 0; i < marks.size(); ++i) {
        co_await DataRepository::updateMarkPosition(id, marks[i], i + 1);
        if (!alive())
            co_return;
    }
}

void InnerGrowingAreaPageController::updateDisabledMarks(const QStringList &marks)
{
    disabledMarks = marks;
    QStringList visible;
    for (const QString &code : allMarks.value()) {
        if (!marks.contains(code) && !visible.contains(code))
            visible.append(code);
    }
    visibleMarks = visible;
}

QCoro::Task<> InnerGrowingAreaPageController::fetchMeteoIndicators()
{
    const auto alive = aliveGuard();
    const quint64 generation = _loadGeneration;
    if (!hasCurrentGrowingAreaModel())
        co_return;
    const GrowingAreasRepository repository = _growingAreasRepository();
    const auto result = co_await repository.getGrowingAreaMeteoIndicators(currentGrowingAreaModel.value()->id);
    if (!alive() || !_isCurrentLoad(generation))
        co_return;
    meteoIndicators = result.isSuccess() ? QStringList(result.value().indicators) : QStringList();
}

// --- control unit ----------------------------------------------------------------------

// --- charts and sub-pages --------------------------------------------------------------

QString InnerGrowingAreaPageController::currentNavigationChart()
{
    return areaPageNavigationChartTag();
}

QVariantMap InnerGrowingAreaPageController::buildSpecificChartArgs(const QString &indicator,
                                                                   const QList<SourceType> &sourceTypes,
                                                                   std::optional<Sensors> sensor,
                                                                   std::optional<QList<Sensors>> sensorsLocal,
                                                                   std::optional<QList<QString>> sensorIds,
                                                                   bool hasSectionSensors) const
{
    SpecificChartNavigationArgs args;
    args.growingArea = currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = selectedSection.value();
    args.mark = indicator;
    args.sensor = std::move(sensor);
    args.sensors = std::move(sensorsLocal);
    args.sourceTypes = sourceTypes;
    args.sensorIds = std::move(sensorIds);
    args.hasSectionSensors = hasSectionSensors;
    return args.toMap();
}

std::optional<QList<QString>>
InnerGrowingAreaPageController::resolveSensorIdsForChartRequest(const QList<BackendSensor> &backend,
                                                                const QList<Sensors> &chartSensors)
{
    const QList<QString> ids = backend.isEmpty() ? areaPageChartSensorIds(chartSensors) : areaPageBackendSensorIds(backend);
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

QCoro::Task<QList<BackendSensor>> InnerGrowingAreaPageController::_retrieveSectionSensorsForIndicator(QString indicator)
{
    if (!selectedSection.value() || indicator.isEmpty())
        co_return QList<BackendSensor>();
    const SensorsRepository repository = _sensorsRepository();
    const auto result = co_await repository.retrieveSensorsSection(indicator, selectedSection.value()->id);
    co_return result.isSuccess() ? QList<BackendSensor>(result.value()) : QList<BackendSensor>();
}

QCoro::Task<> InnerGrowingAreaPageController::openGroupSensorChartPageWeb(QString indicator)
{
    const auto alive = aliveGuard();
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    const QList<BackendSensor> backend = co_await _retrieveSectionSensorsForIndicator(indicator);
    if (!alive())
        co_return;
    const QList<Sensors> chartSensors =
        backend.isEmpty() ? getListOfSensorsByDisplayName(indicator) : areaPageChartSensorsOf(backend);
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, chartSensors,
                                              resolveSensorIdsForChartRequest(backend, chartSensors), !backend.isEmpty()));
}

void InnerGrowingAreaPageController::getToGroupSensorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    const QList<Sensors> chartSensors = getListOfSensorsByDisplayName(indicator);
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, chartSensors,
                                              areaPageChartSensorIds(chartSensors)));
}

void InnerGrowingAreaPageController::getToSectionSensorsChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, areaPageChartSensorsOf(sectionSensors.value()),
                                              areaPageBackendSensorIds(sectionSensors.value())));
}

void InnerGrowingAreaPageController::getToOneSensorChartPage(const Sensors &sensor)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(sensor.indicatorCode, areaPageAllSourceTypes, sensor, QList<Sensors>{sensor},
                                              QList<QString>{sensor.sensorId}));
}

void InnerGrowingAreaPageController::getToCalculatedIndicatorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageWarmhousePageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

void InnerGrowingAreaPageController::getToCalculatedIndicatorChartPageWeb(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

void InnerGrowingAreaPageController::openMonitoringChartOverlay(const QDateTime &focusDate, const QString &indicator,
                                                                const QString &monitoringParameterKey,
                                                                const QList<SourceType> &sourceTypes)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    SpecificChartNavigationArgs args;
    args.growingArea = currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = selectedSection.value();
    args.mark = indicator;
    args.sensors = getListOfSensorsByDisplayName(indicator);
    args.sourceTypes = sourceTypes;
    args.focusDate = focusDate;
    args.monitoringParameterKey = monitoringParameterKey;
    args.allowMonitoringManualEdit = true;
    _openSpecificChart(args.toMap());
}

void InnerGrowingAreaPageController::_openSpecificChart(const QVariantMap &arguments)
{
    if (areaPageIsWide()) {
        if (areaPageHooks().initialiseSpecificChart)
            areaPageHooks().initialiseSpecificChart(arguments);
        showCustomOverlayForChart();
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::groupSensorChartPage, arguments);
}

void InnerGrowingAreaPageController::openAllSensorsCharts()
{
    const QVariantMap arguments{{QStringLiteral("sensors"), QVariant::fromValue(QList<Sensors>())},
                                {QStringLiteral("boxUid"), QString()}};
    if (areaPageIsWide()) {
        if (areaPageHooks().initialiseAllSensorsCharts)
            areaPageHooks().initialiseAllSensorsCharts(arguments);
        setNewNavigation(allSensorsSubPage, arguments);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::chartForAllSensorsPage, arguments);
}

void InnerGrowingAreaPageController::showCustomOverlayForChart()
{
    if (_chartOverlayEntry) {
        isChartOverlayVisible = true;
        if (auto *panel = qobject_cast<ChartOverlayPanel *>(_chartOverlayEntry->content()))
            panel->rebuild();
        return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    isChartOverlayVisible = true;
    OverlayOptions options;
    options.kind = OverlayKind::Entry;
    options.modal = true;
    options.barrierDismissible = false;
    options.placement = [](const QRect &area, const QWidget &) {
        return QRect(area.left(), area.bottom() - chartOverlayHeight + 1, area.width(), chartOverlayHeight);
    };
    const QPointer<InnerGrowingAreaPageController> self(this);
    _chartOverlayEntry = navigator->overlay().show([] { return new ChartOverlayPanel(); }, options);
    if (_chartOverlayEntry) {
        connect(_chartOverlayEntry, &OverlayEntry::barrierTapped, this, [self] {
            if (self)
                self->removeCustomChartOverlay();
        });
    }
}

void InnerGrowingAreaPageController::removeCustomChartOverlay()
{
    if (OverlayEntry *entry = _chartOverlayEntry) {
        _chartOverlayEntry = nullptr;
        entry->close();
    }
    isChartOverlayVisible = false;
    if (areaPageHooks().removeSpecificChart)
        areaPageHooks().removeSpecificChart();
}

void InnerGrowingAreaPageController::closeChartOverlayIfOpen()
{
    if (_chartOverlayEntry || isChartOverlayVisible.value())
        removeCustomChartOverlay();
}

void InnerGrowingAreaPageController::updateSubPage(const QString &name)
{
    subPage = name;
    emit subPageUpdated();
}

void InnerGrowingAreaPageController::setNewNavigation(const QString &name, const QVariant &arguments)
{
    QList<QVariantMap> stack = subPageStack.value();
    if (!stack.isEmpty() && stack.last().value(QStringLiteral("route")).toString() == name)
        return;
    stack.append(areaPageSubPageEntry(name, arguments));
    subPageStack = stack;
    updateSubPage(name);
}

void InnerGrowingAreaPageController::backNavigation()
{
    QList<QVariantMap> stack = subPageStack.value();
    if (stack.size() <= 1) {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
        return;
    }
    stack.removeLast();
    subPageStack = stack;
    updateSubPage(stack.last().value(QStringLiteral("route")).toString());
}

void InnerGrowingAreaPageController::_resetSubPages()
{
    subPageStack = QList<QVariantMap>{areaPageSubPageEntry(innerPageSubPage)};
    updateSubPage(innerPageSubPage);
}

QCoro::Task<> InnerGrowingAreaPageController::openIndicatorSensorsPage(QString indicator)
{
    currentIndicator = indicator;
    setNewNavigation(indicatorSensorsSubPage);
    co_await fetchSectionSensorsForCurrentIndicator();
}

void InnerGrowingAreaPageController::openSectionSensorsSettingsPage()
{
    if (!areaPageHooks().hasAccessWithPopUp || !areaPageHooks().hasAccessWithPopUp())
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::sectionSensorsSettingsPage);
}

void InnerGrowingAreaPageController::openVpdInfoBottomSheet()
{
    if (!Navigator::instance())
        return;
    showCustomBottomSheet(new FormulaNoValueBottomSheet(areaPageIsWide()), 0.75);
}

void InnerGrowingAreaPageController::openVpdFormulaBottomSheet()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    navigator->overlay().closeTopmost();
    showCustomBottomSheet(new FormulaBottomSheet(areaPageIsWide()), 0.75);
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
    options.onDismissed = [self, flag] {
        if (self)
            (*self).*flag = false;
    };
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
    if (!currentGrowingAreaOrNull() || areas.isEmpty())
        return;
    const QString openId = currentGrowingAreaIdOrEmpty();
    areaPageOpenMenu<SimpleGrowingAreaModel>(
        *this, &InnerGrowingAreaPageController::isGrowingAreaMenuOpen, anchor, areas,
        [openId](const SimpleGrowingAreaModel &area) { return area.id == openId; },
        [](const SimpleGrowingAreaModel &area) { return area.name.value_or(QString()); },
        [](InnerGrowingAreaPageController &self, const SimpleGrowingAreaModel &area) {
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
            launch(self.setSelectedSection(section), QStringLiteral("InnerGrowingAreaPageController.setSelectedSection"));
        });
}

void InnerGrowingAreaPageController::openSettings()
{
    Navigator *navigator = Navigator::instance();
    const auto area = currentGrowingAreaOrNull();
    if (!navigator || !area)
        return;
    const bool employee = areaPageHookFlag(areaPageHooks().isEmployee);
    const bool expert = areaPageHookFlag(areaPageHooks().isExpert);
    if (CustomSizeSelection::isMoreThen550()) {
        showGrowingAreaSettingsDialog(*area, sections.value(), meteoIndicators.value(), employee, expert);
        return;
    }
    if (employee) {
        navigator->toNamed(RouteName::indicatorsSettingsPage, {{QStringLiteral("growingArea"), QVariant::fromValue(*area)}});
        return;
    }
    navigator->toNamed(RouteName::radavivuvUettingsPage,
                       {{QStringLiteral("growingArea"), QVariant::fromValue(*area)},
                        {QStringLiteral("sections"), QVariant::fromValue(sections.value())},
                        {QStringLiteral("meteoIndicators"), QStringList(meteoIndicators.value())},
                        {QStringLiteral("expertRestricted"), expert}});
}

// --- manual value ----------------------------------------------------------------------

std::optional<double> InnerGrowingAreaPageController::parseManualValue(const QString &text)
{
    QString normalised = text.trimmed();
    if (normalised.isEmpty())
        return std::nullopt;
    normalised.replace(u',', u'.');
    // Digits with at most one decimal point: no exponent, no "nan" or "inf", which JSON
    // cannot carry anyway.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(normalised).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QCoro::Task<> InnerGrowingAreaPageController::userSensorDataInput(QString indicator)
{
    const auto alive = aliveGuard();
    manualInputController.setText(QString());
    isManualInputDialogOpen = true;
    OverlayEntry *dialog = UserInputData::open(*this, indicator);
    if (dialog) {
        const QPointer<OverlayEntry> guard(dialog);
        co_await dialog->result();
    }
    if (!alive())
        co_return;
    isManualInputDialogOpen = false;
}

QCoro::Task<> InnerGrowingAreaPageController::postManualSensorState(QString indicator)
{
    const auto alive = aliveGuard();
    isManualValueSending = true;
    const std::optional<double> value = parseManualValue(manualInputController.text());
    const std::optional<SectionModel> section = selectedSection.value();
    if (!section || !value) {
        isManualValueSending = false;
        showAnimatedContainer(false);
        co_return;
    }
    IndicatorInputModel model{.sectionId = section->id, .indicator = indicator, .value = *value};
    const MeasurementsRepository repository = _measurementsRepository();
    const auto result = co_await repository.sendIndicator(std::move(model));
    if (!alive())
        co_return;
    if (isManualInputDialogOpen.value()) {
        isManualInputDialogOpen = false;
        UserInputData::closeOpen();
    }
    isManualValueSending = false;
    if (result.isFailure()) {
        showAnimatedContainer(false);
        qCWarning(lcInnerPage).noquote() << "IndicatorInput ERROR: " + result.failure().message();
        co_return;
    }
    // A value of the section before never lands in the one selected meanwhile.
    if (selectedSection.value() && selectedSection.value()->id == section->id) {
        upsertLastMeasurement(result.value());
        emit subPageUpdated();
    }
    showAnimatedContainerWithText(translate(QStringLiteral("data_successfully_send")));
}

void InnerGrowingAreaPageController::upsertLastMeasurement(const MeasurementLastItem &item)
{
    clearSeededLastMeasurement(item.indicator);
    if (item.indicator.isEmpty() || !shouldAccumulateLastMeasurement(item))
        return;
    QList<MeasurementLastItem> list = lastMeasurementsByIndicator.value().value(item.indicator).value_or(QList<MeasurementLastItem>());
    if (item.sourceType)
        list.removeIf([&item](const MeasurementLastItem &held) { return held.sourceType == item.sourceType; });
    list.append(item);
    OrderedMap<QList<MeasurementLastItem>> all = lastMeasurementsByIndicator.value();
    all.insert(item.indicator, list);
    QHash<QString, MeasurementLastItem> latest = lastMeasurementByIndicator.value();
    latest.insert(item.indicator, LastMeasurementRules::pickLatest(list));
    lastMeasurementsByIndicator = all;
    lastMeasurementByIndicator = latest;
}
