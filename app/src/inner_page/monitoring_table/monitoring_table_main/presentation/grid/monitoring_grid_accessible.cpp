/*
 * Turns the grid's painted body into lists of accessible items with names, rectangles and press
 * actions, computed from the grid's live state on each call. A row index is an index into the
 * grid's entries; items() sends it to stageItems() or dayCells() by the kind of the row's
 * indicator. Rectangles follow the same offsets as the painting, so they move with both scroll
 * positions. Presses go back into the grid's own click and focus methods, so no behaviour is
 * duplicated here.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_accessible.h"

#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/translations/translations.h"

MonitoringGridAccessible::MonitoringGridAccessible(MonitoringGrid *grid)
    : PaintedRowsAccessible(grid, QAccessible::Table, translate(u"monitoring_table_header"_qs))
{
}

MonitoringGrid *MonitoringGridAccessible::grid() const
{
    // The cast holds because the constructor accepts only a MonitoringGrid as the widget.
    return static_cast<MonitoringGrid *>(widget());
}

int MonitoringGridAccessible::rowCount() const
{
    return int(grid()->_entries.size());
}

QRectF MonitoringGridAccessible::visibleArea() const
{
    // Only the body counts as visible: a row scrolled under the headers keeps its rectangle but
    // falls outside this area.
    const MonitoringGrid *g = grid();
    return QRectF(0, g->bodyTop(), g->width(), g->bodyHeight());
}

PaintedAccessibleItem MonitoringGridAccessible::row(int index) const
{
    const MonitoringGrid *g = grid();
    // The rectangle is given for scrolled-out rows too. With rows 40 high and an offset of 50, row
    // 3 starts at 3 * 40 - 50 = 70 below the body's top, and row 0 at 50 above it.
    const MonitoringRow *row = g->rowOf(index);
    return {.role = QAccessible::Row,
            .name = row ? row->title : QString(),
            .description = row && row->tooltip ? *row->tooltip : QString(),
            .rect = QRectF(0, g->bodyTop() + index * monitoring_geometry::rowHeight - g->_yOffset, g->width(),
                           monitoring_geometry::rowHeight),
            .press = {}};
}

QList<PaintedAccessibleItem> MonitoringGridAccessible::items(int entry) const
{
    const MonitoringRow *row = grid()->rowOf(entry);
    if (!row || !row->indicator)
        return {}; // a category title
    return row->indicator->kind == MonitoringCellKind::stageBar ? stageItems(entry) : dayCells(entry);
}

QList<PaintedAccessibleItem> MonitoringGridAccessible::stageItems(int entry) const
{
    MonitoringGrid *g = grid();
    const double top = g->bodyTop() + entry * monitoring_geometry::rowHeight - g->_yOffset;
    // The left edge of day 0 after the sideways scroll. Bar and prompt geometry is relative to
    // this point, so it must be translated by it.
    const QPointF origin(g->rightLeft() - g->horizontalOffset(), top);
    // A press takes the step a click on the same place takes.
    const auto press = [g](MonitoringGrid::StageHit hit) { return [g, hit] { g->pressStage(hit); }; };
    // The days and the average column scroll sideways under the frozen titles.
    const QRectF days(g->rightLeft(), 0, g->visibleRightWidth(), g->height());
    QList<PaintedAccessibleItem> parts;
    // Prompt and bars exclude each other. If the prompt has no place among the shown days, the row
    // offers just "See all".
    if (g->_controller.shouldShowInitialStagePrompt()) {
        if (const auto prompt = StageBarGeometry::initialStagePrompt(g->_days, g->_today, monitoring_geometry::dayColumnWidth))
            parts.append({.role = QAccessible::Button,
                          .name = translate(u"select_stage"_qs),
                          .description = translate(u"stage_not_selected_short"_qs),
                          .rect = prompt->translated(origin),
                          .press = press({.selectStage = true}),
                          .clip = days});
    } else {
        for (const StageBarGeometry &bar : g->stageBars()) {
            if (!bar.hasBar())
                continue;
            parts.append({.role = QAccessible::Button,
                          .name = MonitoringStageRow::actionText(bar.segment.label),
                          .description = MonitoringStageRow::hoverText(bar.segment.label),
                          .rect = bar.hitArea.translated(origin),
                          .press = press({.segment = bar.segment}),
                          .clip = days});
        }
    }
    // Added in both cases, over the average column, which begins right after the last day.
    parts.append({.role = QAccessible::Button,
                  .name = translate(u"see_all"_qs),
                  .description = {},
                  .rect = QRectF(origin.x() + g->_days.size() * monitoring_geometry::dayColumnWidth, top,
                                 g->_layout.averageColumnWidth, monitoring_geometry::rowHeight),
                  .press = press({.seeAll = true}),
                  .clip = days});
    return parts;
}

QList<PaintedAccessibleItem> MonitoringGridAccessible::dayCells(int entry) const
{
    MonitoringGrid *g = grid();
    // This clip limits the cells sideways only; the vertical limit is visibleArea().
    const QRectF days(g->rightLeft(), 0, g->visibleRightWidth(), g->height());
    QList<PaintedAccessibleItem> cells;
    for (int day = 0; day < g->_days.size(); ++day) {
        const MonitoringGrid::Cell cell{entry, day};
        // Stays empty for a cell that is neither editable nor automatic, which then has no action.
        // The indicator can be read unchecked below because items() has already turned away rows
        // without one.
        std::function<void()> press;
        // As a click: an editable cell takes the editor, a calculated one opens its chart or
        // the manual-value dialog.
        if (g->isEditable(cell))
            press = [g, cell] { g->focusCell(cell, true); };
        else if (g->rowOf(entry)->indicator->isAutomatic)
            press = [g, cell] { g->onCellPressed(cell, g->cellRect(cell).center().toPoint()); };
        cells.append({.role = QAccessible::Cell,
                      .name = g->cellText(cell),
                      .description = g->_days[day].toString(u"dd.MM.yyyy"_qs),
                      .rect = g->cellRect(cell),
                      .press = std::move(press),
                      .clip = days});
    }
    return cells;
}
