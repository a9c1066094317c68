#pragma once

#include "common/models/measurement_model.h"
#include "common/models/sensor_model.h"
#include "common/models/sensors.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariantMap>

#include <optional>

class InnerGrowingAreaPageController;
class OverlayEntry;

// The indicators tab's sub-pages and the charts opened from the inner page: the chart of one
// indicator or sensor (an overlay on wide windows, its page on narrow ones), the charts of all
// indicators, the tab's sub-page history and the sheets of the tab. Part of the page
// controller, which owns it and whose signal `subPageUpdated` tells the views of a new
// sub-page.
class InnerPageChartNavigation {
public:
    explicit InnerPageChartNavigation(InnerGrowingAreaPageController &page);

    // Sub-page names of the indicators tab.
    static inline const QString innerPageSubPage = QStringLiteral("inner_page");
    static inline const QString indicatorSensorsSubPage = QStringLiteral("indicator_sensors");
    static inline const QString allSensorsSubPage = QStringLiteral("all_sensors");
    static inline const QString controlUnitsSubPage = QStringLiteral("control_units");
    static constexpr int chartOverlayHeight = 465;

    QProperty<QString> subPage{innerPageSubPage};
    QProperty<QList<QVariantMap>> subPageStack;
    QProperty<bool> isChartOverlayVisible{false};

    // --- charts ---
    QCoro::Task<> openGroupSensorChartPageWeb(QString indicator);
    void getToGroupSensorChartPage(const QString &indicator);
    void getToSectionSensorsChartPage(const QString &indicator);
    void getToOneSensorChartPage(const Sensors &sensor);
    void getToSectionSensorChartPage(const BackendSensor &sensor);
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
    // Which chart tag the last opener set ("warmhouse_page" or "inner_sensor_page").
    static QString currentNavigationChart();

    // --- sub-pages ---
    void updateSubPage(const QString &name);
    void setNewNavigation(const QString &name, const QVariant &arguments = {});
    void backNavigation();
    // Back to the tab's first page, its history dropped.
    void resetSubPages();
    QCoro::Task<> openIndicatorSensorsPage(QString indicator);
    QCoro::Task<> moveToSensorPage(QString indicator) { return openIndicatorSensorsPage(std::move(indicator)); }
    void openSectionSensorsSettingsPage();
    void openVpdInfoBottomSheet();
    void openVpdFormulaBottomSheet();

private:
    void _openSpecificChart(const QVariantMap &arguments);

    InnerGrowingAreaPageController &_page;
    QPointer<OverlayEntry> _chartOverlayEntry;
};
