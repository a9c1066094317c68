#pragma once

#include "common/widgets/accessibility/painted_rows_accessible.h"

class StagesTable;

// The all-stages grid as assistive technology sees it: one row per section or sector,
// named as the grid shows it, holding a button per stage bar (spoken as the bar's action
// text), the overdue stage's "Go to next stage" button, or the "Select stage" button of a
// section without a stage. A press does what a click on the same place does.
class StagesTableAccessible final : public PaintedRowsAccessible {
public:
    explicit StagesTableAccessible(StagesTable *table);

    int rowCount() const override;
    PaintedAccessibleItem row(int index) const override;
    QList<PaintedAccessibleItem> items(int row) const override;
    QRectF visibleArea() const override;

private:
    StagesTable *table() const;
    double rowTop(int row) const;
};
