/*
 * Describes the painted stages table as rows and buttons, computed on each call from the table's
 * own controller, scroll offsets and bar geometry. Nothing is cached here, so the answers follow
 * scrolling and data changes. Rectangles are in the widget's coordinates, and a button's press is
 * handed back to the table as a hit.
 */
#include "inner_page/monitoring_table/all_stages_table/presentation/stages_table_accessible.h"

#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/translations/translations.h"

StagesTableAccessible::StagesTableAccessible(StagesTable *table)
    : PaintedRowsAccessible(table, QAccessible::Table, translate(u"all_stages_visualization"_qs))
{
}

StagesTable *StagesTableAccessible::table() const
{
    // The cast holds because the constructor accepts only a StagesTable and passes it to the base.
    return static_cast<StagesTable *>(widget());
}

int StagesTableAccessible::rowCount() const
{
    return int(table()->_controller.rows().size());
}

double StagesTableAccessible::rowTop(int row) const
{
    // Rows scrolled above the body get a top smaller than bodyTop; visibleArea gives the bounds of
    // what is on show.
    return table()->bodyTop() + row * AllStagesTableController::rowHeight - table()->_yOffset;
}

QRectF StagesTableAccessible::visibleArea() const
{
    return QRectF(0, table()->bodyTop(), table()->width(), table()->bodyHeight());
}

PaintedAccessibleItem StagesTableAccessible::row(int index) const
{
    return {.role = QAccessible::Row,
            .name = table()->_controller.rows()[index].displayName,
            .description = {},
            .rect = QRectF(0, rowTop(index), table()->width(), AllStagesTableController::rowHeight),
            .press = {}};
}

QList<PaintedAccessibleItem> StagesTableAccessible::items(int row) const
{
    StagesTable *t = table();
    // A press takes the step a click on the same place takes.
    const auto press = [t](StagesTable::Hit hit) { return [t, hit] { t->press(hit); }; };
    // The days scroll sideways under the frozen names.
    const QRectF days(t->leftWidth(), 0, t->visibleDayWidth(), t->height());
    QList<PaintedAccessibleItem> parts;
    // A section at its initial stage offers at most the prompt, and its bars are not looked at.
    if (AllStagesTableController::isAtInitialStage(t->_controller.rows()[row].section)) {
        if (const QRectF prompt = t->promptRect(row); !prompt.isEmpty())
            parts.append({.role = QAccessible::Button,
                          .name = translate(u"select_stage"_qs),
                          .description = translate(u"stage_not_selected_short"_qs),
                          .rect = prompt,
                          .press = press({.row = row, .bar = -1, .isSelectStage = true}),
                          .clip = days});
        return parts;
    }
    // Bar geometry starts at the first day's column and the row's top, so it is moved right past
    // the names and back by the sideways scroll.
    const QPointF origin(t->leftWidth() - t->horizontalOffset(), rowTop(row));
    // A row without stored bars yields an empty list and so no buttons.
    const QList<StageBarGeometry> &bars = t->_bars.value(row);
    for (int i = 0; i < bars.size(); ++i) {
        const StageBarGeometry &bar = bars[i];
        // Tested apart from the overdue button, since a stage with no shown day can still have
        // one.
        if (bar.hasBar())
            parts.append({.role = QAccessible::Button,
                          .name = MonitoringStageRow::actionText(bar.segment.label),
                          .description = MonitoringStageRow::hoverText(bar.segment.label),
                          .rect = bar.hitArea.translated(origin),
                          .press = press({.row = row, .bar = i}),
                          .clip = days});
        // Carries the same row and bar index as the stage's own button, so both presses hand the
        // table an equal hit.
        if (bar.overdueButton)
            parts.append({.role = QAccessible::Button,
                          .name = translate(u"overdue_next_step_button_dialog"_qs),
                          .description = bar.segment.label,
                          .rect = bar.overdueButton->translated(origin),
                          .press = press({.row = row, .bar = i}),
                          .clip = days});
    }
    return parts;
}
