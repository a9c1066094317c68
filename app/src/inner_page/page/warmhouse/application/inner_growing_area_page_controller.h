#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "inner_page/page/warmhouse/application/inner_page_chart_navigation.h"
#include "inner_page/page/warmhouse/application/inner_page_control_units.h"
#include "inner_page/page/warmhouse/application/inner_page_indicators.h"
#include "inner_page/page/warmhouse/application/inner_page_repositories.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class OverlayEntry;
class SaveLanes;
class QWidget;

// The page of one growing area ("/innerPage"): the open growing area, its sections and the
// selected one, the page state, the error snack bar, the selectors and the settings opener.
// It loads the area and composes the parts every tab reads: `indicators()` (marks, weather
// indicators, latest values, the sensors of one indicator, the manual value), `navigation()`
// (the indicators tab's sub-pages and the charts) and `controlUnits()` (the control unit and
// its attach flow). The route's binding registers it lazily and releases it with the route.
// See docs/inner-page.md for who reads and calls what.
//
// A full load carries a generation number, and a load that a newer one superseded writes
// nothing more after its next await (so no area's sections, marks, weather codes or unit show
// under another's name); the parts test it through `isCurrentLoad`.
class InnerGrowingAreaPageController : public Controller {
    Q_OBJECT
public:
    // Repositories use the given retry options; without them each resource's own.
    explicit InnerGrowingAreaPageController(std::optional<RetryOptions> retryOptions = std::nullopt);
    ~InnerGrowingAreaPageController() override;

    static inline const QString guideAverageValueShownKey = QStringLiteral("isGuideAverageValueShown");

    InnerPageIndicators &indicators() { return _indicators; }
    const InnerPageIndicators &indicators() const { return _indicators; }
    InnerPageChartNavigation &navigation() { return _navigation; }
    const InnerPageChartNavigation &navigation() const { return _navigation; }
    InnerPageControlUnits &controlUnits() { return _controlUnits; }
    const InnerPageControlUnits &controlUnits() const { return _controlUnits; }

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

    // --- menus ---
    QProperty<bool> isGrowingAreaMenuOpen{false};
    QProperty<bool> isSectionMenuOpen{false};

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
    // The load generation: advanced by every full load and by the close.
    quint64 loadGeneration() const { return _loadGeneration; }
    bool isCurrentLoad(quint64 generation) const { return generation == _loadGeneration; }

    // The autosaves of the area and of its sections' maps whose editors (the settings
    // dialog's steps, the map editor's title) may close before their last reply: they are
    // sent and answered here, and an editor opened again joins them. Shared, so that an
    // editor still open holds its own lane; letting the page go sends what still waits.
    std::shared_ptr<SaveLanes> saveLanes() const { return _saveLanes; }

    // --- selectors and settings ---
    void buildGrowingAreaDropdownDialog(QWidget *anchor);
    void buildSectionDropdownDialog(QWidget *anchor);
    void openSettings();

signals:
    // The views of the "subPage" update group rebuild.
    void subPageUpdated();

protected:
    void onInit() override;
    void onClose() override;

private:
    void _scheduleAddHousekindIfEmpty();

    InnerPageRepositories _repositories;
    InnerPageIndicators _indicators;
    InnerPageChartNavigation _navigation;
    InnerPageControlUnits _controlUnits;
    quint64 _loadGeneration = 0;
    // Whose sections `sections` holds, so a failed request for another area empties them.
    QString _sectionsGrowingAreaId;
    bool _isAddHousekindScheduled = false;
    std::unique_ptr<ClockTimer> _guideTimer;
    std::unique_ptr<ClockTimer> _errorSnackBarTimer;
    QPointer<OverlayEntry> _errorSnackBarEntry;
    std::function<void()> _errorSnackBarAction;
    std::shared_ptr<SaveLanes> _saveLanes;
};
