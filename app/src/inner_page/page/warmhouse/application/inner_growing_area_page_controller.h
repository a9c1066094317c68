#pragma once

#include "common/models/control_unit_model.h"
#include "common/models/growing_area_model.h"
#include "common/models/measurement_model.h"
#include "common/models/ordered_map.h"
#include "common/models/section_model.h"
#include "common/models/sensor_model.h"
#include "common/models/sensors.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/http/cancel_token.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ClockTimer;
class ControlUnitBackendRepository;
class GrowingAreasRepository;
class MeasurementsRepository;
class OverlayEntry;
class QWidget;
class SensorsRepository;

// How a load of the control-unit attach flow ended: a non-empty list, an empty one, or a
// failure.
enum class ControlUnitAttachLoadResult { success, empty, error };

// The page of one growing area ("/innerPage"): the open growing area, its sections and the
// selected one, the latest values of that section, the indicator order and visibility, the
// weather indicators, the control unit, the indicators tab's sub-pages and the chart overlay.
// Every tab of the page reads these observables; the route's binding registers it lazily and
// releases it with the route. See docs/inner-page.md for who reads and calls what. Its
// operations are written by concern: loading and sections (this file's .cpp), latest values,
// marks and the manual value (_values.cpp), chart navigation and sub-pages (_charts.cpp) and
// the control unit (_control_units.cpp).
//
// Loads are guarded twice: a full load carries a generation number, and a load that a newer
// one superseded writes nothing more after its next await (so no area's sections, marks,
// weather codes or unit show under another's name); the latest-value and section-sensor
// requests carry counters of their own, and only the newest reply applies.
class InnerGrowingAreaPageController : public Controller {
    Q_OBJECT
public:
    // Repositories use the given retry options; without them each resource's own.
    explicit InnerGrowingAreaPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~InnerGrowingAreaPageController() override;

    // Sub-page names of the indicators tab.
    static inline const QString innerPageSubPage = QStringLiteral("inner_page");
    static inline const QString indicatorSensorsSubPage = QStringLiteral("indicator_sensors");
    static inline const QString allSensorsSubPage = QStringLiteral("all_sensors");
    static inline const QString controlUnitsSubPage = QStringLiteral("control_units");
    static inline const QString guideAverageValueShownKey = QStringLiteral("isGuideAverageValueShown");
    static constexpr int chartOverlayHeight = 465;

    // --- the open growing area ---
    QString growingAreaId;
    std::optional<QString> initialSectionId;
    // Unset until the first successful load; wizard steps may replace it after a save.
    QProperty<std::optional<GrowingAreaModel>> currentGrowingAreaModel;
    // The model of the last setCurrentGrowingAreaModelSafe.
    QProperty<std::optional<GrowingAreaModel>> currentGrowingAreaNullable;
    QProperty<int> selectedGrowingAreaIndex{0};

    // --- sections ---
    QProperty<QList<SectionModel>> sections;
    QProperty<std::optional<SectionModel>> selectedSection;
    QProperty<int> selectedSectionIndex{0};

    // --- page state ---
    QProperty<bool> isIndicatorsLoading{true};
    QProperty<bool> isPageLoading{false};
    QProperty<bool> isPageVisible{false};
    QProperty<bool> isUpdatingIndicators{false};
    QProperty<bool> isErrorSnackBarVisible{false};

    // --- latest values of the selected section ---
    QProperty<QHash<QString, MeasurementLastItem>> lastMeasurementByIndicator;
    QProperty<QHash<QString, MeasurementLastItem>> seededLastMeasurementByIndicator;
    QProperty<OrderedMap<QList<MeasurementLastItem>>> lastMeasurementsByIndicator;
    QProperty<QHash<QString, QList<BackendSensor>>> sectionSensorsByIndicator;
    // The legacy sensor list: always empty in this system.
    QProperty<QList<Sensors>> sensors;

    // --- marks and weather indicators ---
    QProperty<QStringList> allMarks;
    QProperty<QStringList> disabledMarks;
    QProperty<QStringList> visibleMarks;
    QProperty<QStringList> meteoIndicators;

    // --- indicators-tab sub-pages, section sensors, chart overlay ---
    QProperty<QString> subPage{innerPageSubPage};
    QProperty<QList<QVariantMap>> subPageStack;
    QProperty<QString> currentIndicator;
    QProperty<QList<BackendSensor>> sectionSensors;
    QProperty<bool> isSectionSensorsLoading{false};
    QProperty<bool> isDetachingSectionSensor{false};
    QProperty<bool> isChartOverlayVisible{false};

    // --- menus ---
    QProperty<bool> isGrowingAreaMenuOpen{false};
    QProperty<bool> isSectionMenuOpen{false};

    // --- control unit ---
    QProperty<std::optional<ControlUnit>> connectedControlUnit;
    QProperty<QList<AvailableControlUnitChannel>> availableEquipmentChannels;
    QProperty<bool> isEquipmentChannelsLoading{false};
    // The attach flow: step 1 (the company's units) and step 2 (the chosen unit's zones).
    QProperty<QList<ControlUnit>> companyControlUnits;
    QProperty<QList<AvailableControlUnitZone>> availableControlUnitZones;
    QProperty<std::optional<ControlUnit>> selectedControlUnitForAttach;
    QProperty<std::optional<AvailableControlUnitZone>> selectedZoneForAttach;
    QProperty<bool> isControlUnitsLoading{false};
    QProperty<bool> isZonesLoading{false};
    QProperty<bool> isAttachingControlUnit{false};
    QProperty<bool> isConsultationRequestInProgress{false};
    QProperty<bool> isDetachingControlUnit{false};

    // --- manual value input ---
    QProperty<bool> isManualInputDialogOpen{false};
    QProperty<bool> isManualValueSending{false};
    TextEditingController manualInputController;

    // --- loading and sections ---
    QCoro::Task<> getFullGrowingArea(std::optional<SimpleGrowingAreaModel> growingArea = std::nullopt);
    QCoro::Task<> fetchSections();
    QCoro::Task<> setSelectedSection(SectionModel section);
    void setCurrentGrowingAreaModelSafe(const GrowingAreaModel &model);
    QCoro::Task<> updateWarmhouseData(SimpleGrowingAreaModel growingArea);
    // After a network change: only while a growing-area switch runs.
    void reloadPage();
    void getDataFromServer();
    QList<SimpleGrowingAreaModel> getListOfGrowingAreas() const;
    std::optional<GrowingAreaModel> currentGrowingAreaOrNull() const;
    bool hasCurrentGrowingAreaModel() const { return currentGrowingAreaModel.value().has_value(); }
    QString currentGrowingAreaIdOrEmpty() const;
    QString currentGrowingAreaNameOrEmpty() const;
    void setIsIndicatorsLoading(bool value);
    void setIsPageLoading(bool value) { isPageLoading = value; }
    void setIsPageVisible(bool value) { isPageVisible = value; }
    // Drops the message while one is shown; without an overlay runs the action at once.
    void showErrorSnackBar(const QString &message, std::function<void()> action = {});
    void setIsErrorSnackBarVisible(bool value) { isErrorSnackBarVisible = value; }
    void dismissErrorSnackBar();
    // The load generation: advanced by every full load.
    quint64 loadGeneration() const { return _loadGeneration; }

    // --- latest values ---
    QCoro::Task<> fetchLastMeasurementsForSelectedSectionIfNeeded();
    bool shouldAccumulateLastMeasurement(const MeasurementLastItem &item) const;
    void seedLastMeasurementFromSectionSensors(const QList<BackendSensor> &sensors, const QString &indicator);
    void clearSeededLastMeasurement(const QString &indicator);
    std::optional<MeasurementLastItem> getEffectiveLastMeasurementByIndicator(const QString &indicator) const;
    QList<BackendSensor> getSectionSensorsForIndicator(const QString &indicator) const;
    std::optional<LastMeasurementRules::MatrixCounts> matrixCounts(const QString &indicator) const;
    QCoro::Task<> updateIndicatorsLastValues();
    QCoro::Task<> fetchSectionSensorsForCurrentIndicator();
    QCoro::Task<bool> detachSectionSensor(QString sensorId);
    QString sectionSensorsIndicatorTitle() const;
    QString sectionSensorsIndicatorTitleWithUnit() const;
    // The legacy sensor API, answered by constants (its list is always empty).
    QList<Sensors> getListOfSensorsByDisplayName(const QString &) const { return {}; }
    double getAverageSensorValue(const QString &) const { return 0; }
    bool areAllSensorsWithMarkOffline(const QString &) const { return true; }

    // --- marks and weather ---
    QCoro::Task<> loadMarksSettings(QString growingAreaId);
    QCoro::Task<> updateMarksOrder(QString growingAreaId, QStringList marks);
    void updateDisabledMarks(const QStringList &marks);
    QCoro::Task<> fetchMeteoIndicators();
    void setEnabledMeteoIndicators(const QStringList &codes) { meteoIndicators = codes; }
    // Registered codes by stored position (missing: default), else by default; no duplicates.
    static QStringList sortMarks(const QStringList &registered, const QList<QVariantMap> &stored);

    // --- control unit ---
    QCoro::Task<> fetchControlUnits();
    QCoro::Task<> fetchAvailableEquipmentChannels();
    // A load asked while one runs joins it and answers its result.
    QCoro::Task<ControlUnitAttachLoadResult> loadControlUnitsForAttachFlow();
    QCoro::Task<ControlUnitAttachLoadResult> loadAvailableZonesForAttachFlow();
    void selectControlUnitForAttach(const ControlUnit &unit);
    void selectControlUnitZoneForAttach(const AvailableControlUnitZone &zone);
    bool canContinueControlUnitAttach() const;
    bool canCompleteControlUnitAttach() const;
    void proceedToControlUnitZoneSelection();
    QCoro::Task<> attachSelectedControlUnit();
    void resetControlUnitAttachFlow();
    QCoro::Task<> requestControlUnitConsultation();
    void openControlUnitZonesSupportDialog();
    // Resets the flow and opens step 1: a dialog on wide windows, a page on narrow ones.
    void goToConnectionBoxFlowDialog();
    // The attached unit, or nothing.
    QList<ControlUnit> connectedControlUnits() const;
    // The overlay on wide windows, the "control_units" sub-page on narrow ones.
    void openControlUnitsPage();
    void showControlUnitsOverlay();
    void removeControlUnitsOverlay();
    bool isControlUnitsOverlayOpen() const { return !_controlUnitsOverlayEntry.isNull(); }
    void openControlUnitSettingsPage();
    void showDetachControlUnitDialog(const QString &mac);
    void showControlUnitOfflineDialog();
    QCoro::Task<> detachControlUnit();
    void cancelDetachControlUnit();
    // The consultation dialog without a unit, else the sensor-adding page.
    void addSensor(const QString &indicator, const QString &origin);
    void getToSectionSensorChartPage(const BackendSensor &sensor);

    // --- charts and sub-pages ---
    QCoro::Task<> openGroupSensorChartPageWeb(QString indicator);
    void getToGroupSensorChartPage(const QString &indicator);
    void getToSectionSensorsChartPage(const QString &indicator);
    void getToOneSensorChartPage(const Sensors &sensor);
    void getToCalculatedIndicatorChartPage(const QString &indicator);
    void getToCalculatedIndicatorChartPageWeb(const QString &indicator);
    // The chart of the placeholder row, which stands for no indicator in particular.
    void getToUserInputSensorChartPage();
    void openMonitoringChartOverlay(const QDateTime &focusDate, const QString &indicator,
                                    const QString &monitoringParameterKey, const QList<SourceType> &sourceTypes);
    QVariantMap buildSpecificChartArgs(const QString &indicator, const QList<SourceType> &sourceTypes,
                                       std::optional<Sensors> sensor = std::nullopt,
                                       std::optional<QList<Sensors>> sensorsLocal = std::nullopt,
                                       std::optional<QList<QString>> sensorIds = std::nullopt,
                                       bool hasSectionSensors = false) const;
    static std::optional<QList<QString>> resolveSensorIdsForChartRequest(const QList<BackendSensor> &backend,
                                                                         const QList<Sensors> &chartSensors);
    void openAllSensorsCharts();
    void showCustomOverlayForChart();
    void removeCustomChartOverlay();
    void closeChartOverlayIfOpen();
    void updateSubPage(const QString &name);
    void setNewNavigation(const QString &name, const QVariant &arguments = {});
    void backNavigation();
    QCoro::Task<> openIndicatorSensorsPage(QString indicator);
    QCoro::Task<> moveToSensorPage(QString indicator) { return openIndicatorSensorsPage(std::move(indicator)); }
    void openSectionSensorsSettingsPage();
    void openVpdInfoBottomSheet();
    void openVpdFormulaBottomSheet();

    // --- selectors and settings ---
    void buildGrowingAreaDropdownDialog(QWidget *anchor);
    void buildSectionDropdownDialog(QWidget *anchor);
    void openSettings();

    // --- manual value ---
    QCoro::Task<> userSensorDataInput(QString indicator);
    QCoro::Task<> postManualSensorState(QString indicator);
    void upsertLastMeasurement(const MeasurementLastItem &item);
    // The typed text as a number: trimmed, "," as ".", C locale, finite only.
    static std::optional<double> parseManualValue(const QString &text);

    // Which chart tag the last opener set ("warmhouse_page" or "inner_sensor_page").
    static QString currentNavigationChart();

signals:
    // The views of the "subPage" update group rebuild.
    void subPageUpdated();

protected:
    void onInit() override;
    void onClose() override;

private:
    bool _isCurrentLoad(quint64 generation) const { return generation == _loadGeneration; }
    void _scheduleAddHousekindIfEmpty();
    void _openSpecificChart(const QVariantMap &arguments);
    QCoro::Task<QList<BackendSensor>> _retrieveSectionSensorsForIndicator(QString indicator);
    void _resetSubPages();
    QCoro::Task<ControlUnitAttachLoadResult> _loadCompanyControlUnits();
    QCoro::Task<ControlUnitAttachLoadResult> _loadAvailableZones();
    QCoro::Task<> _refreshWarmhouseDataAfterControlUnitDetach();
    // The open growing area's id, else the id the page was opened for.
    QString _controlUnitRequestAreaId() const;
    void _showAttachSensorsHint();
    void _showConsultationRequestSent();

    GrowingAreasRepository _growingAreasRepository() const;
    MeasurementsRepository _measurementsRepository() const;
    SensorsRepository _sensorsRepository() const;
    ControlUnitBackendRepository _controlUnitRepository() const;

    std::optional<RetryOptions> _retryOptions;
    quint64 _loadGeneration = 0;
    quint64 _lastMeasurementsRequestCounter = 0;
    quint64 _sectionSensorsRequestCounter = 0;
    // Whose sections `sections` holds, so a failed request for another area empties them.
    QString _sectionsGrowingAreaId;
    bool _isAddHousekindScheduled = false;
    std::unique_ptr<ClockTimer> _guideTimer;
    std::unique_ptr<ClockTimer> _errorSnackBarTimer;
    QPointer<OverlayEntry> _errorSnackBarEntry;
    std::function<void()> _errorSnackBarAction;
    QPointer<OverlayEntry> _chartOverlayEntry;
    QPointer<OverlayEntry> _controlUnitsOverlayEntry;
    SharedResult<ControlUnitAttachLoadResult> _controlUnitsLoad;
    SharedResult<ControlUnitAttachLoadResult> _zonesLoad;
    std::optional<CancelToken> _detachCancelToken;
    quint64 _detachRequestId = 0;
};
