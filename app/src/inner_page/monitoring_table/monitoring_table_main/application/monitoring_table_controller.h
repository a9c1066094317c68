#pragma once

#include "common/models/section_model.h"
#include "common/models/task_model.h"
#include "common/models/weather_forecast.h"
#include "common/domain/scada/weather_forecast_failure.h"
#include "inner_page/monitoring_table/application/use_cases/monitoring_table_use_cases.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/models/monitoring_week.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_cell_edits.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_configuration.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_key_dates.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_pending_cell_update_tracker.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_stage_segments.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_weather_forecasts.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AllStagesTableController;
class InnerGrowingAreaPageController;
class InnerPageController;
class TextEditingController;


// The monitoring tab (tab 8 of the growing area's page): one week of one section (or
// sector) against the parameters growers fill in, with key dates, cell photos and
// comments and a weather-forecast row.
//
// Loads carry a generation number: only the newest applies its reply. Cell edits are shown
// at once and sent one request each; a tracker of the edits on their way keeps them shown
// over any table that arrives meanwhile, and lets only the newest edit of a cell roll the
// cell back. Every save (a cell's value, a key date, a cell's photos, the settings) applies
// its reply (or its rollback) only while the shown table is still the one of its request
// (same load, table and days); a reply for a week no longer shown changes nothing on screen.
// Errors go to the log and show the failure overlay.
//
// The controller holds what the views read and owns the loads; each save has one owner of its
// request and reply: the cells' values and photos `MonitoringCellEdits`, the key dates
// `MonitoringKeyDates`, the settings `MonitoringConfiguration` (the operations below hand
// over to them). They apply a reply through the controller's shown-table steps.
class MonitoringTableController : public Controller {
    Q_OBJECT
public:
    static constexpr int monitoringTabIndex = 8;

    // Use cases take the given retry options; without them the provider's own.
    explicit MonitoringTableController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~MonitoringTableController() override;

    // --- state the views read ---
    QProperty<QList<QDate>> days;
    QProperty<QList<MonitoringRow>> rows;
    QProperty<std::optional<MonitoringTableModel>> table;
    QProperty<std::optional<MonitoringTableFailure>> loadFailure;
    QProperty<std::optional<WeatherForecastFailure>> weatherForecastFailure;
    QProperty<MonitoringUiState> uiState{MonitoringUiState::loading};
    QProperty<bool> isLoading{false};
    QProperty<bool> isSavingConfiguration{false};
    QProperty<QSet<QString>> manualValueKeys;
    QProperty<QStringList> selectedParameterKeys;
    QProperty<QStringList> selectedKeyDateKeys;
    QProperty<int> activeSettingsCategoryIndex{0};
    QProperty<bool> isCustomKeyDateDraftOpen{false};
    QProperty<bool> isCustomParameterDraftOpen{false};
    QProperty<bool> customKeyDateDraftSelected{true};
    QProperty<bool> customParameterDraftSelected{true};
    QProperty<QStringList> customParameterKeys;
    QProperty<QStringList> customKeyDateKeys;
    QProperty<std::optional<SectionSectorModel>> selectedSector;
    QProperty<bool> isSectorMenuOpen{false};
    QProperty<bool> isWeekDropdownOpen{false};
    QProperty<int> stageRedrawCounter{0};
    // The stage-timeline row's bars, rebuilt with every applied table.
    QProperty<QList<StageBarSegment>> stageSegments;
    QProperty<std::optional<MonitoringWeek>> selectedWeek;
    QProperty<MonitoringPage> page{MonitoringPage::mainTable};
    QProperty<int> hoveredRowIndex{-1};
    QProperty<int> selectedRowIndex{-1};
    QProperty<std::optional<QString>> focusedPhotoCellKey;
    QProperty<std::optional<QString>> focusedChartCellKey;
    // Raised whenever the grid should redraw (values, focus, hover).
    QProperty<int> viewVersion{0};
    // The layout widths of the views.
    QProperty<double> dayColumnWidth{80};
    QProperty<double> leftColumnWidth{400};

    TextEditingController &customParameterDraftText() { return _configuration.customParameterDraftText(); }
    TextEditingController &customKeyDateDraftText() { return _configuration.customKeyDateDraftText(); }

    const QList<MonitoringWeek> &weeks() const { return _weeks; }
    bool isWeekChosenByUser() const { return _isWeekChosenByUser; }
    quint64 loadGeneration() const { return _loadGeneration; }
    const MonitoringPendingCellUpdateTracker &pendingCellUpdates() const { return _cellEdits.pending(); }
    const QHash<QString, DailyWeatherForecast> &weatherForecastByDate() const { return _weather.byDate(); }

    // --- loading (monitoring_table_controller_loading.cpp) ---
    QCoro::Task<> loadForCurrentSection();
    void redrawStageVisualizationsFromScratch(const QString &sectionId);
    QString loadFailureMessage() const;

    // --- time ---
    std::optional<QString> monitoringTzOffset() const;
    DateTime monitoringNow() const;
    QDate monitoringToday() const;

    // --- weeks and sectors ---
    void goToNextWeek();
    void goToPrevWeek();
    void selectWeek(const MonitoringWeek &week);
    // The week menu rebuilds the year's weeks first, keeping the shown one.
    void openWeekMenu();
    void closeWeekMenu() { isWeekDropdownOpen = false; }
    // Nothing opens for a section without sectors.
    bool openSectorMenu();
    void closeSectorMenu() { isSectorMenuOpen = false; }
    // None: all rows (the whole section).
    void selectSector(const std::optional<SectionSectorModel> &sector);
    QList<SectionSectorModel> availableSectors() const;

    // --- cells (MonitoringCellEdits) ---
    static QString valueKey(const QString &parameterKey, const QDate &day);
    std::optional<MonitoringValue> getValue(const QString &parameterKey, const QDate &day) const
    {
        return _cellEdits.value(valueKey(parameterKey, day));
    }
    QCoro::Task<bool> setValueFromRaw(QString parameterKey, QDate day, QString text, bool markAsManual = false)
    {
        return _cellEdits.setValueFromRaw(std::move(parameterKey), day, std::move(text), markAsManual);
    }
    bool isManualValue(const QString &parameterKey, const QDate &day) const;
    bool hasManualValueForIndicator(const QString &parameterKey) const;
    bool shouldShowAutomaticMarker(const QString &parameterKey, const QDate &day) const;
    bool shouldShowAutomaticAverageMarker(const QString &parameterKey) const;
    std::optional<double> getAverageForIndicator(const QString &parameterKey) const;
    std::optional<MonitoringTableParameterEntry> getParameterEntry(const QString &parameterKey, const QDate &day) const;
    QString getCellComment(const QString &parameterKey, const QDate &day) const;
    QList<TaskPhoto> getCellPhotos(const QString &parameterKey, const QDate &day) const;
    std::optional<DailyWeatherForecast> getWeatherForecast(const QDate &day) const;
    QCoro::Task<bool> saveCellPhotoEntry(std::optional<CancelToken> cancelToken, QString comment, QDate day,
                                         QString parameterKey, QList<TaskPhoto> photos)
    {
        return _cellEdits.savePhotoEntry(std::move(cancelToken), std::move(comment), day, std::move(parameterKey),
                                         std::move(photos));
    }

    // --- focus and rows ---
    void focusPhotoCell(const QString &parameterKey, const QDate &day);
    bool isFocusedPhotoCell(const QString &parameterKey, const QDate &day) const;
    bool isFocusedChartCell(const QString &parameterKey, const QDate &day) const;
    void clearFocusedPhotoCellIfMatches(const QString &parameterKey, const QDate &day);
    void clearFocusedChartCellIfMatches(const QString &parameterKey, const QDate &day);
    void clearFocusedPhotoCell();
    void clearFocusedChartCell();
    void clearCellFocus();
    void setHoveredRow(int index);
    void clearHoveredRow(int index);
    void toggleRowSelection(int index);

    // --- charts ---
    static std::optional<QString> resolveChartMark(const QString &parameterKey);
    static bool canOpenAutomaticChart(const QString &parameterKey);
    bool canOpenAutomaticChartForDay(const QString &parameterKey, const QDate &day) const;
    void openAutomaticIndicatorChart(const QString &parameterKey, const QDate &day);

    // --- key dates (MonitoringKeyDates) ---
    QCoro::Task<bool> saveKeyDateValues(QList<std::pair<QString, QString>> texts) { return _keyDates.save(std::move(texts)); }
    static std::optional<QDate> parseKeyDateInput(const QString &text) { return MonitoringKeyDates::parseInput(text); }
    // The key's text controller (made when missing).
    TextEditingController &keyDateTextController(const QString &key) { return _keyDates.textController(key); }
    bool hasKeyDateTextController(const QString &key) const { return _keyDates.hasTextController(key); }
    bool hasAnyKeyDateFields() const { return _keyDates.hasAnyFields(); }
    QList<MonitoringDateFieldData> headerDateFields() { return _keyDates.headerFields(); }
    QList<MonitoringDateFieldData> allDateFields() { return _keyDates.allFields(); }
    // While a key's header field has the focus, no table that arrives overwrites it.
    void setKeyDateFieldFocused(const QString &key, bool focused) { _keyDates.setFieldFocused(key, focused); }

    // --- settings (MonitoringConfiguration) ---
    QStringList availableParameters() const { return _configuration.availableParameters(); }
    QStringList availableKeyDates() const { return _configuration.availableKeyDates(); }
    QList<MonitoringSettingsSection> settingsSections() const { return _configuration.settingsSections(); }
    void toggleParameterSelection(const QString &key, bool selected) { _configuration.toggleParameterSelection(key, selected); }
    void toggleKeyDateSelection(const QString &key, bool selected) { _configuration.toggleKeyDateSelection(key, selected); }
    bool isParameterSelected(const QString &key) const { return selectedParameterKeys.value().contains(key); }
    bool isKeyDateSelected(const QString &key) const { return selectedKeyDateKeys.value().contains(key); }
    void startCustomParameterDraft() { _configuration.startCustomDraft(true); }
    void startCustomKeyDateDraft() { _configuration.startCustomDraft(false); }
    void commitCustomParameterDraft() { _configuration.commitCustomDraft(true); }
    void commitCustomKeyDateDraft() { _configuration.commitCustomDraft(false); }
    void cancelCustomParameterDraft() { _configuration.cancelCustomDraft(true); }
    void cancelCustomKeyDateDraft() { _configuration.cancelCustomDraft(false); }
    // The view tells the controller when a draft field lost its focus: an open draft commits.
    void customParameterFocusLost() { _configuration.customDraftFocusLost(true); }
    void customKeyDateFocusLost() { _configuration.customDraftFocusLost(false); }
    void syncActiveSettingsCategory(const QList<MonitoringSettingsItemPosition> &positions)
    {
        _configuration.syncActiveSettingsCategory(positions);
    }
    void openCreateSettings() { _configuration.openCreateSettings(); }
    void openSettingsDialog() { _configuration.openSettingsDialog(); }
    void backFromSettings() { _configuration.backFromSettings(); }
    bool canSubmitSettings() const { return _configuration.canSubmitSettings(); }
    QCoro::Task<> saveSettingsFromPage() { return _configuration.saveSettingsFromPage(); }
    QCoro::Task<> updateMonitoringConfiguration(QStringList keyDateKeys, QStringList parameterKeys)
    {
        return _configuration.updateMonitoringConfiguration(std::move(keyDateKeys), std::move(parameterKeys));
    }

    // --- stages (monitoring_table_controller_stages.cpp) ---
    // The section a table belongs to: the selected one when the ids match, else the open
    // area's section with that id.
    std::optional<SectionModel> resolveSectionForStageTimeline(const QString &sectionId) const;
    // The first bar covering the day.
    std::optional<StageBarSegment> getStageSegment(const QString &rowKey, const QDate &day) const;
    bool shouldShowInitialStagePrompt() const;
    std::optional<SectionModel> selectedSectionForStageSelection() const { return selectedSection(); }
    // Switches the inner page to the map tab and opens its stage selection for the section.
    void openStageSelectionForSection(const SectionModel &section);
    // The registered all-stages controller, or a new one with the area's sections; with
    // `recreateIfLayoutDiff` one of another left column width is replaced.
    AllStagesTableController &resolveAllStagesTableController(double leftColumnWidth = 400,
                                                              bool recreateIfLayoutDiff = false);
    QCoro::Task<> showAllStagesTable(double leftColumnWidth);
    QCoro::Task<> showStageDialogForMonitoringSegment(StageBarSegment segment);
    // Leaves the all-stages page and releases its controller.
    void backToMonitoring();

    // --- labels ---
    static QString resolveMonitoringLabel(const QString &key);

    // A table the backend answered (a week's load, or the reply to an edit, which carries the
    // whole week) becomes what the tab shows.
    void applyMonitoringTable(const MonitoringTableModel &table);

signals:
    // A draft's field should take the keyboard focus (sent right after the current event).
    void customParameterFocusRequested();
    void customKeyDateFocusRequested();
    // The backend refused a cell's value, which is back at the stored one; sent before the
    // error shows, so that the grid can offer the cell for typing again.
    void cellEditRefused(const QString &parameterKey, const QDate &day);

protected:
    void onInit() override;
    void onClose() override;

private:
    // The parts that own the saves apply their replies through the shown-table steps below.
    friend class MonitoringCellEdits;
    friend class MonitoringKeyDates;
    friend class MonitoringConfiguration;

    // Which table a request was sent for: the section and sector, the table (none while it
    // is being created) and its days. A reload of that same table (the area's record or the
    // section changed while the tab shows) leaves it the same table; another week, sector or
    // section does not.
    struct Snapshot
    {
        QString sectionId;
        QString sectorId;
        QString tableId;
        QDate from;
        QDate to;
        friend bool operator==(const Snapshot &, const Snapshot &) = default;
    };

    // The table a save answered with becomes what is shown, unless another table (week,
    // sector, section) took the screen since the request of `asked` was sent.
    bool applySavedTableIfShown(const Snapshot &asked, const MonitoringTableModel &saved);
    // The monitoring tab's controller now open, if any: the one made anew when the tab was
    // left and opened again while a save of the one before was still on its way.
    static MonitoringTableController *openNow();
    // A table the settings created: the section's week is loaded again, and the created
    // table is shown when that load found none.
    QCoro::Task<> showCreatedTable(MonitoringTableModel created);
    void buildStages(const MonitoringTableModel &table);
    static MonitoringUiState resolveUiStateForTable(const MonitoringTableModel &table);
    MonitoringRange currentRange() const;
    Snapshot snapshot() const;
    void syncCurrentWeekWithTable(const MonitoringTableModel &table);
    void syncDaysWithWeek();
    void resetMonitoringData(bool keepSelections = false);
    void clearTransientState();
    void syncSelectedSectorForSection();
    void syncWeeksWithCurrentDate(bool resetToToday);
    void updateView() { viewVersion = viewVersion.value() + 1; }
    void showError(const QString &message);
    void onSectionChanged();
    void onGrowingAreaChanged();
    void onTabChanged();
    QCoro::Task<> refreshSectionsAndLoad();
    std::optional<SectionModel> selectedSection() const;
    void selectWeekByUser(const MonitoringWeek &week);

    // Weather row.
    QCoro::Task<> syncWeatherForecastForTable(MonitoringTableModel table);
    void clearWeatherForecast(bool clearFailure = true);

    GetMonitoringTableUseCase _getUseCase;
    GetSectionDailyForecastUseCase _forecastUseCase;

    QPointer<InnerGrowingAreaPageController> _inner;
    QPointer<InnerPageController> _innerPage;
    QPropertyNotifier _sectionWatcher;
    QPropertyNotifier _areaWatcher;
    QPropertyNotifier _tabWatcher;

    QList<MonitoringWeek> _weeks;
    bool _isWeekChosenByUser = false;
    quint64 _loadGeneration = 0;
    // Which table the grid shows (set when a table is applied, gone with it): a load of the
    // same one keeps the grid and the cell being typed into on screen.
    std::optional<Snapshot> _shownTable;

    MonitoringWeatherForecasts _weather;
    MonitoringCellEdits _cellEdits;
    MonitoringKeyDates _keyDates;
    MonitoringConfiguration _configuration;
};
