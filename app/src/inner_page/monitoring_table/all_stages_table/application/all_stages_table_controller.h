#pragma once

#include "common/domain/sections/sections_repository.h"
#include "common/domain/stages/stages_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/models/section_model.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_stage_segments.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

class InnerGrowingAreaPageController;
class OverlayEntry;

// One row of the all-stages table: a section, or one sector of it.
struct StageTableSectionRow
{
    SectionModel section;
    std::optional<SectionSectorModel> sector;
    QString displayName;
    QString id; // "<section id>:<sector id>", "no-sector" for a missing sector

    static StageTableSectionRow make(const SectionModel &section, const std::optional<SectionSectorModel> &sector);
};

// What the stage dialog of one bar shows and changes.
struct StageDialogContext
{
    StageBarSegment segment;
    StageTableSectionRow row;
    StageModel segmentStage;
    StageModel currentStage;
    std::optional<StageModel> nextStage;
    TechmapModel techmap;
};

// The map a stage change works on: a published map is copied for the section first, and
// the shown map's stages are paired with the copy's by position.
struct EditableTechmapContext
{
    TechmapModel shownTechmap;
    TechmapModel editableTechmap;
    SectionModel section;
    bool isCopy = false;

    std::optional<QString> mapStageId(const QString &shownStageId) const;
    std::optional<StageModel> findStageByOldId(const QString &shownStageId) const;
};

// Every section of the open growing area as rows of stage bars over the days of the season,
// and the two changes the stage dialog offers: a move to another stage and a new duration
// of a stage. A change asks for confirmation, copies a published map first, then updates
// the section and pushes the section the backend returned to every screen that shows it.
class AllStagesTableController : public Controller {
    Q_OBJECT
public:
    static constexpr double defaultLeftColumnWidth = 400;
    static constexpr double dayColumnWidth = 80;
    static constexpr double rowHeight = 40;

    explicit AllStagesTableController(QList<SectionModel> sections, double leftColumnWidth = defaultLeftColumnWidth,
                                      std::optional<RetryOptions> retryOptions = std::nullopt);
    ~AllStagesTableController() override;

    QProperty<QList<SectionModel>> sections;
    QProperty<bool> isBusy{false};
    // Raised by every rebuild: the page builds its grid from scratch.
    QProperty<int> version{0};

    double leftColumnWidth() const { return _leftColumnWidth; }
    const QList<QDate> &days() const { return _days; }
    const QList<StageTableSectionRow> &rows() const { return _rows; }
    QList<StageBarSegment> getSegmentsForSection(const SectionModel &section) const;
    QDate today() const;

    // Loads the section's map and opens the stage dialog for the bar; a bar whose stage is
    // not on the map opens nothing.
    QCoro::Task<> showStageDialog(StageTableSectionRow row, StageBarSegment segment);
    // The stage dialog's context for a loaded map; none when the bar's stage is not on it.
    static std::optional<StageDialogContext> resolveDialogContext(const StageTableSectionRow &row,
                                                                  const StageBarSegment &segment,
                                                                  const TechmapModel &techmap);
    void openStageSelectionPage(const SectionModel &section);
    QCoro::Task<> moveToStage(StageModel currentStage, SectionModel section, TechmapModel shownTechmap,
                              StageModel targetStage);
    QCoro::Task<> updateStageDuration(int days, SectionModel section, TechmapModel shownTechmap, StageModel stage);
    // Replaces the section of the same id and rebuilds; an unknown id changes nothing.
    void updateSection(const SectionModel &section);
    // Opens the stage dialog for a resolved context in place of one already open. It closes
    // before a confirmation, and when its row's section or sector goes or the section moves to
    // another map (the stages it shows are no longer the section's).
    void openStageDialog(const StageDialogContext &context);
    // The row of `rowId` as the table holds it now; none once its section or sector is gone.
    std::optional<StageTableSectionRow> heldRow(const QString &rowId) const;

    // --- pure rules ---
    static QList<StageTableSectionRow> buildDisplayRows(const QList<SectionModel> &sections);
    static QList<QDate> buildDays(const QList<SectionModel> &sections,
                                  const QHash<QString, QList<StageBarSegment>> &segmentsBySection, const QDate &today);
    static bool isAtInitialStage(const SectionModel &section);

protected:
    void onInit() override;
    void onClose() override;

private:
    void rebuild();
    std::optional<QString> tzOffset() const;
    DateTime now() const;
    void closeStageDialog();
    void closeStageDialogWhenItsRowWent();
    QCoro::Task<bool> confirm(QString stageName, QString sectionName);
    QCoro::Task<std::optional<EditableTechmapContext>> prepareEditableTechmap(SectionModel section,
                                                                               TechmapModel shown);
    // A change the stage dialog asks for: a move to the shown stage `shownStageId`, or, with
    // `days`, a new duration of that stage while the section stays at `sectionStageId`.
    struct StageChange {
        QString shownStageId;
        std::optional<int> days;
        QString sectionStageId;
    };
    // Both stage changes: asks the grower, readies a map the change may edit (busy from then
    // on), makes the change on it and finishes.
    QCoro::Task<> runStageChange(QString stageName, SectionModel section, TechmapModel shown, StageChange change);
    QCoro::Task<std::optional<SectionModel>> moveSectionToStage(EditableTechmapContext context, QString shownStageId);
    QCoro::Task<std::optional<SectionModel>> saveStageDuration(EditableTechmapContext context, QString shownStageId,
                                                               int days, QString sectionStageId);
    QCoro::Task<std::optional<SectionModel>> refreshSectionWithStageId(SectionModel section, QString stageId);
    QCoro::Task<> syncSectionEverywhere(SectionModel section, bool resetStageSelectionInTasks);
    void reportFailure(const QString &what);
    // Pushes the changed section, or reports the failure (a map already copied still
    // re-points the section everywhere), and ends the busy state.
    QCoro::Task<> finishChange(std::optional<EditableTechmapContext> context, std::optional<SectionModel> result,
                               bool resetStageSelection);

    double _leftColumnWidth;
    TechmapsRepository _techmapsRepository;
    StagesRepository _stagesRepository;
    SectionsRepository _sectionsRepository;
    QPointer<InnerGrowingAreaPageController> _inner;
    QPropertyNotifier _sectionsWatcher;
    QPointer<OverlayEntry> _stageDialog;
    // What the open stage dialog was opened on: its row and the map of the row's section.
    QString _stageDialogRowId;
    QString _stageDialogTechmapId;

    QList<QDate> _days;
    QList<StageTableSectionRow> _rows;
    QHash<QString, QList<StageBarSegment>> _segmentsBySection;
};
