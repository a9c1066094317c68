/*
 * Paints the whole grid from its current state: paintEvent() draws in layers, and later layers
 * rely on covering earlier ones. First comes the rounded frame, then the sideways-scrolled
 * headers, the pinned title strip, the body rows and last the line beside the frozen titles. Both
 * scroll offsets pick the range of days and rows to draw, and clip rectangles cut what sticks out.
 * For each parameter row paintCell() draws the visible days, handing weather cells to
 * paintWeather(); stage bars are drawn over the row's cells afterwards.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_looks.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

using namespace monitoring_geometry;

// Draws an icon on the left and the two temperatures beside it. A day without a forecast leaves
// the cell with just its background and right line. The lambdas below set the pen, and the brush
// where they need it, but don't put them back, so each picture depends on the order of its calls.
void MonitoringGrid::paintWeather(QPainter &painter, const QDate &day, const QRectF &box)
{
    const auto forecast = _controller.getWeatherForecast(day);
    if (!forecast)
        return;
    const QRectF icon = monitoring_grid_looks::weatherIconRect(box);
    // Opened after the early return, so it is always matched by the restore below the switch.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Offsets are within the 20 × 20 icon. Without a pen the three shapes merge into one
    // outline-free silhouette whose base ends at 16, leaving the bottom strip for what falls from
    // it.
    const auto cloud = [&](const QColor &color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(icon.left() + 1, icon.top() + 7, 9, 8));
        painter.drawEllipse(QRectF(icon.left() + 5, icon.top() + 3, 11, 11));
        painter.drawRoundedRect(QRectF(icon.left() + 1, icon.top() + 10, 18, 6), 3, 3);
    };
    // Drops stand 5 apart from 5 on, so three land at 5, 10 and 15, inside the icon. The round cap
    // turns a point into a dot for drizzle; rain gets short streaks leaning left.
    const auto drops = [&](int count, const QColor &color, bool round) {
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < count; ++i) {
            const double x = icon.left() + 5 + i * 5;
            if (round)
                painter.drawPoint(QPointF(x, icon.bottom() - 1));
            else
                painter.drawLine(QPointF(x, icon.bottom() - 3), QPointF(x - 1.5, icon.bottom()));
        }
    };
    const QColor grey(0xFF9E9E9Eu);
    const QColor sun(0xFFF5B400u);
    const QColor rain(0xFF4A90E2u);
    const QColor ice(0xFF8FC7F0u);
    // A six-armed flake (snow) or, small in the corner, the frost of freezing kinds.
    const auto flake = [&](QPointF centre, double radius, const QColor &color) {
        // Each line runs through the centre to both sides, so three lines at 0, 60 and 120 degrees
        // make six arms.
        painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            const QPointF arm(std::cos(a) * radius, std::sin(a) * radius);
            painter.drawLine(centre - arm, centre + arm);
        }
    };
    const auto frost = [&] { flake(QPointF(icon.right() - 3, icon.top() + 3), 3, ice); };
    // Centres are 6 apart: three flakes stand at 5, 11 and 17, and the last reaches 19.5 of the
    // icon's 20.
    const auto flakes = [&](int count) {
        for (int i = 0; i < count; ++i)
            flake(QPointF(icon.left() + 5 + i * 6, icon.bottom() - 2.5), 2.5, ice);
    };
    const auto bolt = [&] {
        QPainterPath path;
        path.moveTo(icon.left() + 10, icon.top() + 12);
        path.lineTo(icon.left() + 7, icon.bottom());
        path.lineTo(icon.left() + 11, icon.top() + 16);
        painter.setPen(QPen(sun, 1.6));
        // The cloud drawn before leaves its brush set, and drawPath() would fill the open zigzag
        // with it.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    // One picture per condition: the amount of drops, streaks or flakes tells light from
    // heavy, the frost sign the freezing kinds.
    switch (forecast->condition) {
    // A disc of radius 6 and eight rays, one every 45 degrees, from 8 to 10 away from the centre;
    // the gap of 2 keeps them apart from the disc and 10 is the icon's edge.
    case WeatherCondition::clearSunny:
        painter.setPen(Qt::NoPen);
        painter.setBrush(sun);
        painter.drawEllipse(icon.center(), 6, 6);
        painter.setPen(QPen(sun, 1.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            painter.drawLine(icon.center() + QPointF(std::cos(a), std::sin(a)) * 8,
                             icon.center() + QPointF(std::cos(a), std::sin(a)) * 10);
        }
        break;
    // The sun goes first, so that the cloud covers its lower left part.
    case WeatherCondition::partlyCloudy:
        painter.setPen(Qt::NoPen);
        painter.setBrush(sun);
        painter.drawEllipse(QPointF(icon.left() + 13, icon.top() + 6), 5, 5);
        cloud(grey);
        break;
    // The lighter cloud lies behind; the darker one is shifted 2 right and 3 down over it, leaving
    // a pale rim at the top left.
    case WeatherCondition::overcast:
        cloud(QColor(0xFFBDBDBDu));
        painter.translate(2, 3);
        cloud(grey);
        painter.translate(-2, -3);
        break;
    // Three bars at heights 6, 11 and 16, each starting 2 further right than the one above and all
    // ending at the same place. Rime adds the frost sign.
    case WeatherCondition::fog:
    case WeatherCondition::rimeFog:
        painter.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(icon.left() + 2 + i * 2, icon.top() + 6 + i * 5),
                             QPointF(icon.right() - 2, icon.top() + 6 + i * 5));
        if (forecast->condition == WeatherCondition::rimeFog)
            frost();
        break;
    case WeatherCondition::lightDrizzle:
    case WeatherCondition::drizzle:
    case WeatherCondition::heavyDrizzle:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightDrizzle ? 1
                  : forecast->condition == WeatherCondition::drizzle ? 2
                                                                      : 3,
              rain, true);
        break;
    case WeatherCondition::lightFreezingDrizzle:
    case WeatherCondition::heavyFreezingDrizzle:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightFreezingDrizzle ? 1 : 3, ice, true);
        frost();
        break;
    case WeatherCondition::lightRain:
    case WeatherCondition::rain:
    case WeatherCondition::heavyRain:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightRain ? 1 : forecast->condition == WeatherCondition::rain ? 2 : 3,
              rain, false);
        break;
    case WeatherCondition::lightFreezingRain:
    case WeatherCondition::heavyFreezingRain:
        cloud(grey);
        drops(forecast->condition == WeatherCondition::lightFreezingRain ? 1 : 3, ice, false);
        frost();
        break;
    case WeatherCondition::lightSnow:
    case WeatherCondition::snow:
    case WeatherCondition::heavySnow:
        cloud(grey);
        flakes(forecast->condition == WeatherCondition::lightSnow ? 1 : forecast->condition == WeatherCondition::snow ? 2 : 3);
        break;
    // Six dots in pairs: the upper ones at 5, 10 and 15, each with a lower one 2.5 to the right
    // and 3 below.
    case WeatherCondition::snowGrains:
        cloud(grey);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ice);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                painter.drawEllipse(QPointF(icon.left() + 5 + i * 5 + j * 2.5, icon.bottom() - 4 + j * 3), 1.2, 1.2);
        break;
    case WeatherCondition::thunderstorm:
        cloud(QColor(0xFF707070u));
        bolt();
        break;
    case WeatherCondition::hailThunderstorm:
        cloud(QColor(0xFF707070u));
        bolt();
        // The bolt leaves an empty brush, so the hailstones need their own white fill to cover
        // what lies under them.
        painter.setPen(QPen(ice, 1.2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(icon.left() + 15, icon.bottom() - 3), 2, 2);
        painter.drawEllipse(QPointF(icon.left() + 19, icon.bottom() - 1.5), 1.6, 1.6);
        break;
    case WeatherCondition::unknown:
        monitoring_grid_looks::drawGridLine(painter, icon, KitText::style(grey, 14, 400), QStringLiteral("?"));
        break;
    }
    // Ends the antialiasing and the icon's pens before the texts and the grid lines of later
    // cells.
    painter.restore();
    // Keeps 4 clear of the icon and 4 of the cell's right edge. In a 40-high cell the maximum
    // takes 4 to 20 and the minimum 21 to 37.
    const QRectF temps(icon.right() + 4, box.top() + 4, box.right() - icon.right() - 8, box.height() - 8);
    const QString max = temperatureText(forecast->temperatureMax);
    const QString min = temperatureText(forecast->temperatureMin);
    monitoring_grid_looks::drawGridLine(painter, QRectF(temps.left(), temps.top(), temps.width(), temps.height() / 2),
                 KitText::style(KitColors::black, 14, 400), max, Qt::AlignLeft | Qt::AlignVCenter);
    monitoring_grid_looks::drawGridLine(painter, QRectF(temps.left(), temps.center().y() + 1, temps.width(), temps.height() / 2),
                 KitText::style(KitColors::secondaryText, 14, 400), min, Qt::AlignLeft | Qt::AlignVCenter);
}

// Order matters: the background first, then the right line, the content and the small signs on
// top. Category titles have no indicator and draw nothing.
void MonitoringGrid::paintCell(QPainter &painter, Cell cell, const QRectF &box, bool highlighted)
{
    const MonitoringRow *row = rowOf(cell.entry);
    if (!row || !row->indicator)
        return;
    const QDate day = _days[cell.day];
    const QString valueKey = MonitoringTableController::valueKey(row->key, day);
    // The row highlight wins over the lavender of the cell whose chart is focused. The fill starts
    // 1 to the right because the previous cell's right line stands on this cell's left edge and
    // would be painted over.
    if (highlighted || _controller.focusedChartCellKey.value() == valueKey)
        painter.fillRect(box.adjusted(1, 0, 0, 0), highlighted ? monitoring_grid_looks::highlightColor : KitColors::lavender);
    // Each cell draws its own right line, over any background.
    painter.setPen(KitColors::border);
    painter.drawLine(box.topRight(), box.bottomRight());
    // Weather cells end here, so they show no value text, automatic marker or photo sign.
    if (row->indicator->kind == MonitoringCellKind::weather) {
        paintWeather(painter, day, box);
        return;
    }
    if (row->indicator->kind == MonitoringCellKind::stageBar)
        return; // the stage bars come with the stages
    // The pale hint replaces an empty value only where the user can type one; other empty cells
    // stay blank.
    const QString text = cellText(cell);
    if (text.isEmpty() && !monitoringCellHint(row->indicator->kind).isEmpty() && isEditable(cell))
        monitoring_grid_looks::drawGridLine(painter, box.adjusted(4, 0, -4, 0), monitoring_grid_looks::cellStyle(row->key, monitoring_grid_looks::hintColor),
                          monitoringCellHint(row->indicator->kind));
    else
        monitoring_grid_looks::drawGridLine(painter, box.adjusted(4, 0, -4, 0), monitoring_grid_looks::cellStyle(row->key), text);
    // Looked up before the marker, which moves left to make room for the photo sign. With the
    // cell's right edge at 100, the marker spans 56 to 69 beside photos and 81 to 94 without.
    const bool hasPhotos = !_controller.getCellPhotos(row->key, day).isEmpty();
    if (_controller.shouldShowAutomaticMarker(row->key, day))
        monitoring_grid_looks::paintAutomaticMarker(painter, monitoring_grid_looks::automaticMarkerRect(box, hasPhotos));
    if (hasPhotos) {
        // Takes the hover margin off again: the 23 × 23 area shrinks by 4 on each side to the 15 ×
        // 15 sign.
        const QRectF sign = monitoring_grid_looks::photoSignArea(box).adjusted(4, 4, -4, -4);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitColors::purple, 1.3));
        painter.setBrush(Qt::NoBrush);
        // The body spans 3 to 14 of the sign's height, so its middle is 8.5; the circle is moved
        // down by 1 from the sign's centre at 7.5 to sit in it.
        painter.drawRoundedRect(sign.adjusted(1, 3, -1, -1), 2, 2);
        painter.drawEllipse(sign.center() + QPointF(0, 1), 3, 3);
        painter.restore();
    }
}

void MonitoringGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double left = rightLeft();
    const double tableHeight = bodyTop() + bodyHeight();
    // The table ends where its scrolled content ends, or at the widget's edge if that comes first.
    // With titles 300 wide, content 800 and an offset of 100, it ends at 1000 in a 1200-wide
    // widget and at 900 in a 900-wide one.
    const double right = std::min<double>(width(), left + rightContentWidth() - horizontalOffset());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(KitColors::border);
    painter.setBrush(KitColors::white);
    // The half-unit inset puts the 1-wide border on pixel centres. The larger of left and right
    // keeps the frame around the title column even when the content ends before it.
    painter.drawRoundedRect(QRectF(0.5, 0.5, std::max(left, right) - 1, tableHeight - 1), 12, 12);
    // Off again, so that the straight grid lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor accent = KitColors::purple;
    const double xOffset = horizontalOffset();
    // The range may take in one column more than shows, which the clip cuts off: for columns 100
    // wide, an offset of 250 and 400 visible, it is days 2 to 7. Without days the last index is -1
    // and the loops don't run.
    const int firstDay = std::max(0, int(std::floor(xOffset / dayColumnWidth)));
    const int lastDay = std::min(int(_days.size()) - 1, int(std::ceil((xOffset + visibleRightWidth()) / dayColumnWidth)));
    // A negative index means no hovered row and becomes an empty optional.
    const std::optional<int> hoveredRow = _controller.hoveredRowIndex.value() >= 0
        ? std::optional<int>(_controller.hoveredRowIndex.value())
        : std::nullopt;
    const int selectedRow = _controller.selectedRowIndex.value();

    // The scrolled part: the day headers, the cells and the averages.
    painter.save();
    // Keeps partly scrolled columns from being drawn over the frozen titles.
    painter.setClipRect(QRectF(left, 0, width() - left, tableHeight));
    for (int d = firstDay; d <= lastDay; ++d) {
        // The dates over the weekday row; today's in the accent colour.
        const QRectF dates(left + d * dayColumnWidth - xOffset, 0, dayColumnWidth, headerHeight);
        const QRectF weekday(dates.left(), headerHeight, dayColumnWidth, bodyTop() - headerHeight - 3);
        const bool today = _days[d] == _today;
        monitoring_grid_looks::drawGridLine(painter, dates, KitText::style(today ? accent : KitColors::secondaryText, 14, 300),
                     _days[d].toString(QStringLiteral("dd.MM")));
        monitoring_grid_looks::drawGridLine(painter, weekday, KitText::style(today ? accent : KitColors::black, 14, 300),
                     translate(weekdayKey(_days[d])));
        painter.setPen(KitColors::border);
        // Runs down the whole table, so category rows, which paint no cells, still show the column
        // lines. Cells draw theirs again because their background may cover it.
        painter.drawLine(QPointF(dates.right(), 0), QPointF(dates.right(), tableHeight));
    }
    // Placed after all days, shown or not; the body rows below use the same position for their
    // averages.
    const double averageLeft = left + _days.size() * dayColumnWidth - xOffset;
    monitoring_grid_looks::drawGridLine(painter, QRectF(averageLeft, headerHeight, _layout.averageColumnWidth, bodyTop() - headerHeight - 3),
                 KitText::style(KitColors::black, 14, 300), translate(QStringLiteral("average")));
    // The strips that follow cross the title column too, so the clip has to go first.
    painter.restore();

    // The pinned category title, between the day headers and the body.
    painter.fillRect(QRectF(1, headerHeight, std::max(left, right) - 2, 1), KitColors::border);
    painter.fillRect(QRectF(1, bodyTop() - 3, std::max(left, right) - 2, 3), KitColors::border);
    // Fits between the thin line under the dates and the 3-high strip above the body, at the
    // height of the weekdays. The text is read from the property on each paint.
    monitoring_grid_looks::drawGridLine(painter, QRectF(16, headerHeight + 1, left - 32, bodyTop() - headerHeight - 4),
                      KitText::style(KitColors::black, 14, 400),
                      pinnedTitle.value(),
                      Qt::AlignVCenter | Qt::AlignLeft);

    // The body rows that show.
    painter.save();
    // Rows cut by the scroll must not spill over the headers.
    painter.setClipRect(QRectF(0, bodyTop(), width(), bodyHeight()));
    // With rows 40 high and an offset of 50, the first is row 1, starting 10 above the body's top.
    // As with the days, the last may lie just out of sight.
    const int firstEntry = std::max(0, int(std::floor(_yOffset / rowHeight)));
    const int lastEntry = std::min(int(_entries.size()) - 1, int(std::ceil((_yOffset + bodyHeight()) / rowHeight)));
    for (int e = firstEntry; e <= lastEntry; ++e) {
        const MonitoringRow *row = rowOf(e);
        if (!row)
            continue;
        const double top = bodyTop() + e * rowHeight - _yOffset;
        // Category titles are never highlighted, even if their row is the hovered or selected one.
        const bool category = row->type == MonitoringRowType::categoryHeader;
        const bool highlighted = !category
            && (hoveredRow == _entries[e].rowIndex || selectedRow == _entries[e].rowIndex);
        const QRectF title(0, top, left, rowHeight);
        if (highlighted)
            painter.fillRect(title.adjusted(1, 0, 0, 0), monitoring_grid_looks::highlightColor);
        // The strip on top separates the category from the row above; the title moves down by its
        // 3 to stay centred in the rest.
        if (category) {
            painter.fillRect(QRectF(1, top, right - 2, 3), KitColors::border);
            monitoring_grid_looks::drawGridLine(painter, title.adjusted(16, 3, -16, 0), KitText::style(KitColors::black, 14, 400),
                              row->title, Qt::AlignVCenter | Qt::AlignLeft);
        } else {
            // The title stops 8 before the info sign, or 16 before the column's edge when there is
            // no sign.
            const std::optional<QRectF> sign = infoSignRect(e);
            const double titleRight = sign ? sign->left() - monitoring_grid_looks::infoSignGap : left - monitoring_grid_looks::titleRightPadding;
            monitoring_grid_looks::drawGridLine(painter, QRectF(monitoring_grid_looks::titleLeftPadding, top, titleRight - monitoring_grid_looks::titleLeftPadding, rowHeight),
                              KitText::style(KitColors::black, 14, 300), row->title, Qt::AlignVCenter | Qt::AlignLeft);
            if (sign)
                monitoring_grid_looks::paintInfoSign(painter, *sign);
            painter.save();
            // setClipRect() replaces the body's clip instead of narrowing it, so the vertical
            // limits are repeated here. The restore after the average brings back the wider clip
            // that the next title needs.
            painter.setClipRect(QRectF(left, bodyTop(), width() - left, bodyHeight()));
            for (int d = firstDay; d <= lastDay; ++d)
                paintCell(painter, {e, d}, QRectF(left + d * dayColumnWidth - xOffset, top, dayColumnWidth, rowHeight),
                          highlighted);
            const QRectF average(averageLeft, top, _layout.averageColumnWidth, rowHeight);
            if (highlighted)
                painter.fillRect(average.adjusted(1, 0, 0, 0), monitoring_grid_looks::highlightColor);
            // Bars can cross day borders, so they are drawn in one go once all the cells'
            // backgrounds and lines are down. The origin is the left edge of day 0, even when that
            // day is scrolled out of view.
            if (row->indicator && row->indicator->kind == MonitoringCellKind::stageBar)
                paintStageRow(painter, QPointF(left - xOffset, top), average);
            if (row->indicator && row->indicator->kind != MonitoringCellKind::weather
                && row->indicator->kind != MonitoringCellKind::stageBar) {
                // Without an average the box stays empty. For times it is rounded to a whole
                // number before formatting, so 734.5 becomes 735.
                if (const auto value = _controller.getAverageForIndicator(row->key)) {
                    const QString text = row->indicator->kind == MonitoringCellKind::time
                        ? formatMonitoringTimeText(QString::number(std::lround(*value)), MonitoringTimeInputKind::time)
                        : formatMonitoringNumber(*value);
                    monitoring_grid_looks::drawGridLine(painter, average, monitoring_grid_looks::cellStyle(row->key), text);
                }
                // The average column has no photo sign, so the marker always takes the place
                // nearest the right edge.
                if (_controller.shouldShowAutomaticAverageMarker(row->key))
                    monitoring_grid_looks::paintAutomaticMarker(painter, monitoring_grid_looks::automaticMarkerRect(average, false));
            }
            painter.restore();
        }
        painter.setPen(KitColors::border);
        // At the end of the scroll the frame's own bottom edge closes the table, so the last row's
        // line is left out there.
        const bool last = _entries[e].isLastRow;
        if (!last || !isAtEnd(_yOffset, maxVerticalOffset()))
            painter.drawLine(QPointF(0, top + rowHeight), QPointF(right, top + rowHeight));
    }
    painter.restore();
    // Drawn last and without a clip, so that no highlight or strip covers the line between the
    // titles and the days.
    painter.setPen(KitColors::border);
    painter.drawLine(QPointF(left, 0), QPointF(left, tableHeight));
}
