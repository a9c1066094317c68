#pragma once

#include <QDate>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The measures of the monitoring tab, as pure functions of sizes, so the screens and their
// tests read the same numbers.

struct MonitoringTableContentLayout
{
    double leftPadding = 0;
    double rightPadding = 0;
    double width = 0;

    static MonitoringTableContentLayout resolve(double availableWidth, double padding, double contentWidth,
                                                bool keepRightPaddingOnOverflow = true);
};

struct MonitoringTableViewportLayout
{
    double leftPadding = 0;
    double rightPadding = 0;
    double width = 0;
    double visibleRightWidth = 0;
    double rightContentWidth = 0;
    bool needsHorizontalScroll = false;

    static MonitoringTableViewportLayout resolve(double availableWidth, double screenPadding, double leftColumnWidth,
                                                 double rightContentWidth);
};

// The metrics of the tab by window size; "large" is wider than 550 and taller than 500.
struct MonitoringResponsiveLayout
{
    double leftColumnWidth = 400;
    double dayColumnWidth = 80;
    double averageColumnWidth = 120;
    int headerKeyDateCount = 3;
    bool compactHeader = false;
    double weekSelectorMinWidth = 128;
    double weekSelectorWidth = 188;

    static MonitoringResponsiveLayout resolve(QSizeF window);
    static bool isLarge(QSizeF window) { return window.width() > 550 && window.height() > 500; }
};

namespace monitoring_geometry {

inline constexpr double dayColumnWidth = 80;
inline constexpr double rowHeight = 40;
inline constexpr double headerHeight = 40;
inline constexpr double emptyRowHeight = 48;
inline constexpr double scrollbarStep = 48;

// Where a cell's photo bubble goes: below the cell, or above it when there is too little
// room below; kept 16 inside the bounds, whose right end is the last day column's.
QPointF photoBubbleTopLeft(const QRectF &cell, bool hasPhotos, const QRectF &verticalBounds,
                           const QRectF &horizontalBounds);
QSizeF photoBubbleSize(bool hasPhotos);

// The grid's body: which rows are drawn below the pinned title. The first category header
// is never a body row, since its title is pinned above the body.
struct BodyEntry
{
    int rowIndex = 0;
    QString categoryTitle;
    bool isLastRow = false;
};
struct RowInfo
{
    bool isCategory = false;
    QString title;
};
QList<BodyEntry> bodyEntries(const QList<RowInfo> &rows);
// The category title pinned above the body at a vertical offset; empty for no entries.
QString pinnedTitle(const QList<BodyEntry> &entries, double offset, double rowHeight = monitoring_geometry::rowHeight);
// Whether a scroll position is at its end (or cannot scroll).
bool isAtEnd(double offset, double maxExtent);
// The body's viewport height for the height available to the grid.
double bodyViewportHeight(double maxHeight, int rowCount);

// The horizontal offset that centres today's column, clamped to [0, maxOffset]; none when
// today is not shown or nothing is visible.
std::optional<double> scrollToTodayOffset(const QList<QDate> &days, const QDate &today, double visibleWidth,
                                          double maxOffset, double dayWidth = dayColumnWidth);
// The text that tells one scroll to today from the next.
QString scrollToTodaySignature(const QString &page, const QList<QDate> &days, double visibleWidth);

// Scrolls to today once per shown range and width: a rebuilt grid alone does not scroll
// again, another week or a resized window does.
class ScrollToTodayOnce {
public:
    std::optional<double> next(const QString &page, const QList<QDate> &days, const QDate &today, double visibleWidth,
                               double maxOffset);

private:
    std::optional<QString> _last;
};

// The temperature of a weather cell: whole numbers without decimals ("12°", "-3°"), any other
// number as it is ("12.25°"); "" when the forecast has none.
QString temperatureText(std::optional<double> celsius);

// The values of the blurred mock table behind the loading and empty states.
QList<QDate> mockTableDays(const QList<QDate> &shownDays, const QDate &today);
QString mockTableValue(int row, int dayIndex);
// A stage of the mock table's stage row: its label, first day and number of days.
struct MockStageSegment
{
    QString label;
    int startDay = 0;
    int days = 0;
};
// The stages of a row; none for any row but the stage row.
QList<MockStageSegment> mockTableStageSegments(int row);
int mockTableRowCount();
QString mockTableRowTitle(int row);
bool mockTableRowIsCategory(int row);

} // namespace monitoring_geometry
