// The latest values of the selected section, the sensors of one indicator, the indicator
// order and visibility, the weather indicators and the manual entry of a value.

#include "inner_page/page/warmhouse/application/inner_page_indicators.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include "common/database/data_repository.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/models/indicator.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/inner_page_log.h"
#include "inner_page/page/warmhouse/pop_ups/user_input_data.h"
#include "platform/async/clock.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Pause between refreshing the page after a detach and showing the success overlay.
constexpr auto areaPageDetachedOverlayDelay = 120ms;

} // namespace

// The page is held by reference and has to outlive this object. Coroutines here that touch the
// page or these properties after a wait therefore take its alive guard first and test it on
// resuming.
InnerPageIndicators::InnerPageIndicators(InnerGrowingAreaPageController &page, InnerPageRepositories repositories)
    : _page(page)
    , _repositories(std::move(repositories))
{
}

// --- latest values ---------------------------------------------------------------------

void InnerPageIndicators::_clearLastMeasurements()
{
    // All three maps go together: getEffectiveLastMeasurementByIndicator falls back from the
    // backend values to the seeds, so a leftover in either would show a value of the section
    // before.
    lastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
    seededLastMeasurementByIndicator = QHash<QString, MeasurementLastItem>();
    lastMeasurementsByIndicator = OrderedMap<QList<MeasurementLastItem>>();
}

// Empties the maps, asks for the section's latest values and publishes them grouped by indicator.
// The maps stay empty while the request runs, and also after a failure.
QCoro::Task<> InnerPageIndicators::fetchLastMeasurementsForSelectedSectionIfNeeded()
{
    const auto alive = _page.aliveGuard();
    if (!_page.selectedSection.value()) {
        _clearLastMeasurements();
        co_return;
    }
    const quint64 request = ++_lastMeasurementsRequestCounter;
    _clearLastMeasurements();
    const MeasurementsRepository repository = _repositories.measurements();
    const QString sectionId = _page.selectedSection.value()->id;
    const auto result = co_await repository.getMeasurementsLast(sectionId);
    // A later call raises the counter, so an older reply is dropped: if request 5 starts while 4
    // is still out, the reply to 4 finds 4 != 5 and changes nothing.
    if (!alive() || request != _lastMeasurementsRequestCounter)
        co_return;
    if (result.isFailure()) {
        _clearLastMeasurements();
        co_return;
    }
    // The window width is read after the wait, so the filter follows the width at the time of the
    // reply, not of the request.
    LastMeasurementRules::Grouped grouped = LastMeasurementRules::group(result.value(), CustomSizeSelection::isMoreThen550());
    // Seeds may have been added while the request ran. Those whose indicator the reply covers are
    // removed, and the others stay as the fallback. With seeds for A and B and a reply holding
    // only A, the seed for B remains.
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    for (auto it = grouped.latest.cbegin(); it != grouped.latest.cend(); ++it)
        seeded.remove(it.key());
    seededLastMeasurementByIndicator = seeded;
    lastMeasurementsByIndicator = std::move(grouped.all);
    lastMeasurementByIndicator = std::move(grouped.latest);
}

bool InnerPageIndicators::shouldAccumulateLastMeasurement(const MeasurementLastItem &item) const
{
    return LastMeasurementRules::shouldAccumulate(item, CustomSizeSelection::isMoreThen550());
}

void InnerPageIndicators::seedLastMeasurementFromSectionSensors(const QList<BackendSensor> &sensorList,
                                                                          const QString &indicator)
{
    const auto seed = LastMeasurementRules::seedFromSectionSensors(sensorList, indicator);
    if (!seed)
        return;
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    seeded.insert(indicator, *seed);
    seededLastMeasurementByIndicator = seeded;
}

void InnerPageIndicators::clearSeededLastMeasurement(const QString &indicator)
{
    // Works on a copy and assigns it back only when an entry was really removed, so a call for an
    // indicator without a seed leaves the property untouched.
    QHash<QString, MeasurementLastItem> seeded = seededLastMeasurementByIndicator.value();
    if (seeded.remove(indicator) > 0)
        seededLastMeasurementByIndicator = seeded;
}

// The backend's value wins over the seed, and nothing is returned when neither map knows the
// indicator. Readers should come through here instead of choosing a map themselves, as
// matrixCounts does.
std::optional<MeasurementLastItem>
InnerPageIndicators::getEffectiveLastMeasurementByIndicator(const QString &indicator) const
{
    const auto backend = lastMeasurementByIndicator.value().constFind(indicator);
    if (backend != lastMeasurementByIndicator.value().cend())
        return *backend;
    const auto seeded = seededLastMeasurementByIndicator.value().constFind(indicator);
    if (seeded != seededLastMeasurementByIndicator.value().cend())
        return *seeded;
    return std::nullopt;
}

QList<BackendSensor> InnerPageIndicators::getSectionSensorsForIndicator(const QString &indicator) const
{
    return sectionSensorsByIndicator.value().value(indicator);
}

std::optional<LastMeasurementRules::MatrixCounts> InnerPageIndicators::matrixCounts(const QString &indicator) const
{
    return LastMeasurementRules::matrixCounts(getEffectiveLastMeasurementByIndicator(indicator));
}

// Wraps the latest-values fetch in the page's two busy flags. A call made while one is running
// returns at once without waiting for it.
QCoro::Task<> InnerPageIndicators::updateIndicatorsLastValues()
{
    if (_page.isUpdatingIndicators.value())
        co_return;
    const auto alive = _page.aliveGuard();
    _page.isUpdatingIndicators = true;
    _page.setIsIndicatorsLoading(true);
    // The flags must also fall when the fetch throws; a raised isUpdatingIndicators would turn
    // away each later call. The exception then goes on to the caller.
    try {
        co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
    } catch (...) {
        if (alive()) {
            _page.isUpdatingIndicators = false;
            _page.setIsIndicatorsLoading(false);
        }
        throw;
    }
    if (!alive())
        co_return;
    _page.isUpdatingIndicators = false;
    _page.setIsIndicatorsLoading(false);
}

// Loads the sensors of currentIndicator in the selected section into sectionSensors. A failed load
// empties the list and shows the failure overlay.
QCoro::Task<> InnerPageIndicators::fetchSectionSensorsForCurrentIndicator()
{
    const auto alive = _page.aliveGuard();
    // Counted before the check for something to load, so a call without a section or indicator
    // also outdates a request still running, whose reply could otherwise refill the list just
    // emptied.
    const quint64 request = ++_sectionSensorsRequestCounter;
    if (!_page.selectedSection.value() || currentIndicator.value().isEmpty()) {
        // Nothing to load: a flag raised by the caller (or by a request this one replaces)
        // must not leave the page waiting.
        sectionSensors = QList<BackendSensor>();
        isSectionSensorsLoading = false;
        co_return;
    }
    isSectionSensorsLoading = true;
    const SensorsRepository repository = _repositories.sensors();
    // Indicator and section id are copied before the wait, as both properties may change while the
    // request runs.
    const QString indicator = currentIndicator.value();
    const QString sectionId = _page.selectedSection.value()->id;
    const auto result = co_await repository.retrieveSensorsSection(indicator, sectionId);
    // An outdated reply leaves the loading flag alone: the newer request has taken it over and
    // lowers it itself.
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

// Answers the caller directly and leaves sectionSensors and the request counter alone, so it can
// run beside fetchSectionSensorsForCurrentIndicator. Nothing of the page is read after the wait,
// which is why no alive guard is taken. The indicator comes by value so that it lives as long as
// the coroutine.
QCoro::Task<QList<BackendSensor>> InnerPageIndicators::retrieveSectionSensors(QString indicator)
{
    if (!_page.selectedSection.value() || indicator.isEmpty())
        co_return QList<BackendSensor>();
    const SensorsRepository repository = _repositories.sensors();
    const auto result = co_await repository.retrieveSensorsSection(indicator, _page.selectedSection.value()->id);
    co_return result.isSuccess() ? QList<BackendSensor>(result.value()) : QList<BackendSensor>();
}

// Deletes the sensor, then closes its settings page, reloads the sensor list and the latest
// values, and reports success. Returns true only when the whole sequence ran with the page still
// open; false can therefore also follow a successful delete.
QCoro::Task<bool> InnerPageIndicators::detachSectionSensor(QString sensorId)
{
    // One detach at a time: a second tap while the flag is up sends no request.
    if (isDetachingSectionSensor.value())
        co_return false;
    const auto alive = _page.aliveGuard();
    isDetachingSectionSensor = true;
    showLoadingContainer();
    const SensorsRepository repository = _repositories.sensors();
    const auto result = co_await repository.deleteSensor(sensorId);
    // The loading overlay is taken down before the alive check, so that it does not stay on screen
    // when the page was closed during the request.
    hideLoadingDialog();
    if (!alive())
        co_return false;
    if (result.isFailure()) {
        isDetachingSectionSensor = false;
        showAnimatedContainer(false);
        co_return false;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::sectionSensorsSettingsPage);
    // The list is reloaded first because the check for an empty list below relies on it. Each wait
    // is followed by its own alive check, as the page may close during either reload.
    co_await fetchSectionSensorsForCurrentIndicator();
    if (!alive())
        co_return false;
    co_await fetchLastMeasurementsForSelectedSectionIfNeeded();
    if (!alive())
        co_return false;
    // With no sensors left there is nothing to show on a sensor sub-page, so the sub-pages are
    // reset, unless the inner page sub-page is the current one.
    if (sectionSensors.value().isEmpty() && _page.navigation().subPage.value() != InnerPageChartNavigation::innerPageSubPage)
        _page.navigation().resetSubPages();
    if (const bool slept = co_await _page.sleepWhileOpen(areaPageDetachedOverlayDelay); !slept || !alive())
        co_return false;
    // Lowered before the success overlay is awaited, so another detach need not wait for that
    // overlay to finish.
    isDetachingSectionSensor = false;
    const QString detached = translate(QStringLiteral("sensor_detached_successfully"));
    co_await showAnimatedContainerWithText(detached);
    co_return true;
}

QString InnerPageIndicators::sectionSensorsIndicatorTitle() const
{
    return IndicatorHelper::getTitle(currentIndicator.value());
}

// Title and bracketed unit joined by a space; an indicator without a symbol gets the bare title,
// with no trailing space.
QString InnerPageIndicators::sectionSensorsIndicatorTitleWithUnit() const
{
    const QString symbol = IndicatorHelper::getSymbolNoSpaceWithBracket(currentIndicator.value());
    return symbol.isEmpty() ? sectionSensorsIndicatorTitle() : sectionSensorsIndicatorTitle() + u' ' + symbol;
}

// --- marks and weather -----------------------------------------------------------------

QStringList InnerPageIndicators::sortMarks(const QStringList &registered, const QList<QVariantMap> &stored)
{
    // When a mark is stored more than once, the last record wins, because insert replaces the
    // earlier position. Stored marks that are not registered have no effect on the result.
    QHash<QString, int> positions;
    for (const QVariantMap &record : stored)
        positions.insert(record.value(QStringLiteral("MARK")).toString(), record.value(QStringLiteral("POSITION")).toInt());
    const auto positionOf = [&](const QString &code) {
        const auto found = positions.constFind(code);
        return found != positions.cend() ? *found : IndicatorHelper::getPosition(code);
    };
    QStringList sorted = registered;
    // Stable, so marks with equal positions keep their registered order. With A, B, C at defaults
    // 1, 2, 3 and C stored at 1, the positions are 1, 2, 1 and the result is A, C, B.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return positionOf(a) < positionOf(b); });
    sorted.removeDuplicates();
    return sorted;
}

// Reads the stored order and the hidden marks of a growing area. Both reads finish before anything
// is published, and the load generation is tested after each, so settings of an area left
// meanwhile are not applied.
QCoro::Task<> InnerPageIndicators::loadMarksSettings(QString id)
{
    const auto alive = _page.aliveGuard();
    const quint64 generation = _page.loadGeneration();
    const QList<QVariantMap> stored = co_await DataRepository::getAllMarksWithPositions(id);
    if (!alive() || !_page.isCurrentLoad(generation))
        co_return;
    const QStringList hidden = co_await DataRepository::getDisabledMarks(id);
    if (!alive() || !_page.isCurrentLoad(generation))
        co_return;
    // Set before updateDisabledMarks, which derives visibleMarks from allMarks.
    allMarks = sortMarks(IndicatorHelper::registeredCodes(), stored);
    disabledMarks = hidden;
    updateDisabledMarks(hidden);
}

// Shows the new order at once and then stores it mark by mark. Positions start at 1: the first
// mark of the list is saved with 1, the second with 2.
QCoro::Task<> InnerPageIndicators::updateMarksOrder(QString id, QStringList marks)
{
    const auto alive = _page.aliveGuard();
    allMarks = marks;
    updateDisabledMarks(disabledMarks.value());
    for (int i = 0; i < marks.size(); ++i) {
        co_await DataRepository::updateMarkPosition(id, marks[i], i + 1);
        if (!alive())
            co_return;
    }
}

// Rebuilds visibleMarks in the order of allMarks, leaving out hidden and repeated codes. With
// allMarks A, B, C and B hidden, A and C are visible. Call it after either list changes, since
// nothing else here recomputes visibleMarks.
void InnerPageIndicators::updateDisabledMarks(const QStringList &marks)
{
    disabledMarks = marks;
    QStringList visible;
    for (const QString &code : allMarks.value()) {
        if (!marks.contains(code) && !visible.contains(code))
            visible.append(code);
    }
    visibleMarks = visible;
}

QCoro::Task<> InnerPageIndicators::fetchMeteoIndicators()
{
    const auto alive = _page.aliveGuard();
    const quint64 generation = _page.loadGeneration();
    // The model's id is dereferenced below, so without a current model the coroutine ends and the
    // indicators stay as they were.
    if (!_page.hasCurrentGrowingAreaModel())
        co_return;
    const GrowingAreasRepository repository = _repositories.growingAreas();
    const auto result = co_await repository.getGrowingAreaMeteoIndicators(_page.currentGrowingAreaModel.value()->id);
    if (!alive() || !_page.isCurrentLoad(generation))
        co_return;
    // A failure gives an empty list, not the indicators from before.
    meteoIndicators = result.isSuccess() ? QStringList(result.value().indicators) : QStringList();
}

// --- manual value ----------------------------------------------------------------------

std::optional<double> InnerPageIndicators::parseManualValue(const QString &text)
{
    QString normalised = text.trimmed();
    if (normalised.isEmpty())
        return std::nullopt;
    // The comma counts as a decimal sign, never as a thousands separator: " 12,5 " becomes 12.5,
    // while "1,234.5" becomes "1.234.5" and is refused by the pattern for its two points.
    normalised.replace(u',', u'.');
    // Digits with at most one decimal point: no exponent, no "nan" or "inf", which JSON
    // cannot carry anyway.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(normalised).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised, &ok);
    // A long enough run of digits passes the pattern yet exceeds the range of a double, so the
    // conversion result is checked as well.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Opens the input dialog with an empty field and waits until it gives its result. The flag is up
// for that time, which lets postManualSensorState know whether there is a dialog to close.
QCoro::Task<> InnerPageIndicators::userSensorDataInput(QString indicator)
{
    const auto alive = _page.aliveGuard();
    manualInputController.setText(QString());
    isManualInputDialogOpen = true;
    OverlayEntry *dialog = UserInputData::open(_page, indicator);
    if (dialog) {
        const QPointer<OverlayEntry> guard(dialog);
        co_await dialog->result();
    }
    if (!alive())
        co_return;
    isManualInputDialogOpen = false;
}

QCoro::Task<> InnerPageIndicators::postManualSensorState(QString indicator)
{
    const auto alive = _page.aliveGuard();
    isManualValueSending = true;
    const std::optional<double> value = parseManualValue(manualInputController.text());
    // A copy, because another section may be selected while the value is being sent; the id is
    // compared again after the reply.
    const std::optional<SectionModel> section = _page.selectedSection.value();
    if (!section || !value) {
        isManualValueSending = false;
        showAnimatedContainer(false);
        co_return;
    }
    IndicatorInputModel model{.sectionId = section->id, .indicator = indicator, .value = *value};
    const MeasurementsRepository repository = _repositories.measurements();
    const auto result = co_await repository.sendIndicator(std::move(model));
    if (!alive())
        co_return;
    // The dialog closes on failure as well as success, before the overlay with the outcome
    // appears. If the user has already closed it, the flag is down and this is skipped.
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
    if (_page.selectedSection.value() && _page.selectedSection.value()->id == section->id) {
        upsertLastMeasurement(result.value());
        emit _page.subPageUpdated();
    }
    showAnimatedContainerWithText(translate(QStringLiteral("data_successfully_send")));
}

// Merges one new value into the grouped values without a reload, keeping the filter that the full
// fetch applies.
void InnerPageIndicators::upsertLastMeasurement(const MeasurementLastItem &item)
{
    clearSeededLastMeasurement(item.indicator);
    if (item.indicator.isEmpty() || !shouldAccumulateLastMeasurement(item))
        return;
    QList<MeasurementLastItem> list = lastMeasurementsByIndicator.value().value(item.indicator).value_or(QList<MeasurementLastItem>());
    // One value is held per source type, so a new "sensor" value replaces the old "sensor" value
    // and leaves other types in place. An item without a source type replaces nothing and is
    // added.
    if (item.sourceType)
        list.removeIf([&item](const MeasurementLastItem &held) { return held.sourceType == item.sourceType; });
    list.append(item);
    OrderedMap<QList<MeasurementLastItem>> all = lastMeasurementsByIndicator.value();
    all.insert(item.indicator, list);
    QHash<QString, MeasurementLastItem> latest = lastMeasurementByIndicator.value();
    // The latest is picked from the whole list, so an item measured earlier than another one held
    // does not become the shown value.
    latest.insert(item.indicator, LastMeasurementRules::pickLatest(list));
    lastMeasurementsByIndicator = all;
    lastMeasurementByIndicator = latest;
}

// One entry with the same id, a value and no error is enough to answer false. With an empty list
// none_of is true, so the sensor counts as offline.
bool InnerPageIndicators::isAllSensorInDeviceOffline(const Sensors &sensor) const
{
    if (sensor.sensorId.isEmpty())
        return true;
    const QList<Sensors> legacy = sensors.value();
    return std::none_of(legacy.cbegin(), legacy.cend(), [&](const Sensors &known) {
        return known.sensorId == sensor.sensorId && known.value.has_value() && !known.isError;
    });
}
