// The monitoring tab's hand-overs to the stages: the stage-timeline row, the all-stages page
// and the map tab's stage selection. The rest of the controller is in
// monitoring_table_controller.cpp and monitoring_table_controller_loading.cpp.
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"

#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"

// The selected section is tried first, so its own copy wins over one with the same id in the inner
// page's list. When neither has the id, buildStages falls back to segments made from the table,
// and the stage dialog does not open.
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
    // Both ends belong to a segment, so a day that ends one segment and starts the next goes to
    // whichever comes first in the list.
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
    // Looked up after the tab switch, so a controller registered during the switch is found too.
    // With none registered, only the tab changes.
    if (ControllerRegistry::instance().isRegistered<InnerHousekindPageController>())
        ControllerRegistry::instance().find<InnerHousekindPageController>()->toSelectStepPage(section);
}

// Reuses the controller held by the registry, or creates one there. With recreateIfLayoutDiff, a
// different column width replaces it, so a reference from an earlier call must not be kept across
// this one.
AllStagesTableController &MonitoringTableController::resolveAllStagesTableController(double leftColumnWidth,
                                                                                     bool recreateIfLayoutDiff)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<AllStagesTableController>()) {
        AllStagesTableController *existing = registry.find<AllStagesTableController>();
        if (!recreateIfLayoutDiff || existing->leftColumnWidth() == leftColumnWidth)
            return *existing;
        registry.remove<AllStagesTableController>();
    }
    // The list is read at creation only: a controller reused above is returned without being given
    // it again.
    QList<SectionModel> sections = _inner ? _inner->sections.value() : QList<SectionModel>{};
    return *registry.put(std::make_unique<AllStagesTableController>(std::move(sections), leftColumnWidth));
}

QCoro::Task<> MonitoringTableController::showAllStagesTable(double leftColumnWidth)
{
    const auto alive = aliveGuard();
    if (_inner) {
        // Awaited before the controller is resolved, so that a newly created one starts from the
        // fetched sections.
        auto fetching = _inner->fetchSections();
        co_await std::move(fetching);
        // This object may be gone after the wait, and then none of its members may be touched.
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

// Removing the controller makes the next showAllStagesTable create a new one, with the sections
// and column width of that moment.
void MonitoringTableController::backToMonitoring()
{
    ControllerRegistry::instance().remove<AllStagesTableController>();
    page = MonitoringPage::mainTable;
    updateView();
}
