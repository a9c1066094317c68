#pragma once

class HorizontalViewportScrollbar;
class QScrollBar;
class QWidget;

// The thin scrollbar under a monitoring table (the week's grid, the all-stages table), in the
// table's viewport. It drives `position`, the scroll position the table and the scrollbar
// share, which is hidden: it is never shown itself.
HorizontalViewportScrollbar *monitoringTableScrollbar(QScrollBar *position, QWidget *viewport);
