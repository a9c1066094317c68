#pragma once

#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"

#include <QPointer>
#include <QPropertyNotifier>
#include <QWidget>

#include <optional>

class DurationDropdownField;
class KitButton;
class OverlayEntry;
class QLabel;

// The stage dialog of one bar: its duration tab and the registry-data tab of its section
// or sector. Returns the dialog's layer (null without a navigator).
OverlayEntry *openStageWithRegisterDialog(AllStagesTableController &controller, const StageDialogContext &context);

// The duration tab: the stage's period, a new duration of 1 to 365 days, and the move to
// the next stage (from the current stage's bar) or to the bar's stage. The section it names
// and acts on is the one the table holds when it shows or acts, not the one it opened with.
class StageDurationTab : public QWidget {
    Q_OBJECT
public:
    StageDurationTab(AllStagesTableController &controller, StageDialogContext context, QWidget *parent = nullptr);

    // The stage's own duration; without one, the bar's days, both ends included.
    static int initialDurationDays(const StageModel &stage, const StageBarSegment &segment);
    static bool isCurrentStage(const StageDialogContext &context);
    // The next stage from the current stage's bar, else the bar's own stage.
    static std::optional<StageModel> targetStage(const StageDialogContext &context);

    int selectedDurationDays() const { return _selectedDays; }
    void selectDuration(int days);
    QDate displayEndDate() const;
    DurationDropdownField *durationField() const { return _durationField; }
    bool isDurationDropdownOpen() const { return _isDropdownOpen; }
    KitButton *saveButton() const { return _save; }
    KitButton *transitionButton() const { return _transition; }
    QLabel *sectionLabel() const { return _sectionLabel; }
    void openDurationDropdown();

private:
    // The dialog's row as the table holds it now; none once it is gone.
    std::optional<StageTableSectionRow> heldRow() const;
    void showRow();
    void refreshTexts();
    void applyBusy();
    void setDropdownOpen(bool open);

    QPointer<AllStagesTableController> _controller;
    StageDialogContext _context;
    int _selectedDays = 1;
    bool _isDropdownOpen = false;
    QLabel *_sectionLabel = nullptr;
    QLabel *_period = nullptr;
    QLabel *_from = nullptr;
    QLabel *_to = nullptr;
    DurationDropdownField *_durationField = nullptr;
    KitButton *_cancel = nullptr;
    KitButton *_save = nullptr;
    KitButton *_transition = nullptr;
    QPropertyNotifier _busyWatcher;
    QPropertyNotifier _rowWatcher;
};
