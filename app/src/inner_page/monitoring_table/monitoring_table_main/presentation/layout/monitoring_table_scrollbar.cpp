/*
 * Hides the bar that holds the scroll position and returns a thin visible bar with arrows that
 * works on it, so the table and the visible bar keep a single position instead of copying one
 * between them.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_scrollbar.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QScrollBar>

HorizontalViewportScrollbar *monitoringTableScrollbar(QScrollBar *position, QWidget *viewport)
{
    position->hide();
    HorizontalViewportScrollbar::Options options;
    options.height = 8;
    options.arrowWidth = 12;
    options.color = KitColors::border;
    options.step = monitoring_geometry::scrollbarStep;
    return new HorizontalViewportScrollbar(position, options, viewport);
}
