#pragma once

#include "common/widgets/accessibility/painted_rows_accessible.h"

class MonitoringGrid;

// The monitoring grid as assistive technology sees it: one row per body row (a category
// title or a parameter) named by its title. A parameter's row holds a cell per shown day
// with the day's value; the stage row holds a button per stage bar, spoken as the bar's
// action text, the "Select stage" button while the section has no stage, and "See all".
// A press does what a click on the same place does.
class MonitoringGridAccessible final : public PaintedRowsAccessible {
public:
    explicit MonitoringGridAccessible(MonitoringGrid *grid);

    int rowCount() const override;
    PaintedAccessibleItem row(int index) const override;
    QList<PaintedAccessibleItem> items(int row) const override;
    QRectF visibleArea() const override;

private:
    MonitoringGrid *grid() const;
    QList<PaintedAccessibleItem> stageItems(int entry) const;
    QList<PaintedAccessibleItem> dayCells(int entry) const;
};
