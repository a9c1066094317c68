#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid_looks.h"

#include "common/utils/line_edit_formatting.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"
#include "common/widgets/kit_text.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_photo_image.h"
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

namespace monitoring_grid_looks {

// The grid's texts are laid out once, not on every paint (see monitoring_grid_text.h).
void drawGridLine(QPainter &painter, const QRectF &box, const TextStyle &style, const QString &text,
                  Qt::Alignment alignment)
{
    monitoring_grid_text::drawLine(painter, box, style, text, alignment);
}

bool isEditableKind(MonitoringCellKind kind)
{
    return kind == MonitoringCellKind::number || kind == MonitoringCellKind::text || kind == MonitoringCellKind::time
        || kind == MonitoringCellKind::timeRange;
}

// Where a cell's photo sign stands (15 × 15 at 4 from the bottom right corner) with the
// margin around it that the pointer may hover or press.
QRectF photoSignArea(const QRectF &cell)
{
    return {cell.right() - 23, cell.bottom() - 23, 23, 23};
}

// The "A" of a value filled in automatically, left of the photo sign when there is one.
QRectF automaticMarkerRect(const QRectF &cell, bool hasPhotos)
{
    return {cell.right() - (hasPhotos ? 31 : 6) - 13, cell.bottom() - 4 - 13, 13, 13};
}

QRectF weatherIconRect(const QRectF &cell)
{
    return {cell.left() + 8, cell.center().y() - 10, 20, 20};
}

// The marker drawn once per size and pixel ratio: most automatic cells show it, and its
// letter's font was looked up again for every cell of every paint.
void paintAutomaticMarker(QPainter &painter, const QRectF &marker)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    static QImage drawn;
    if (drawn.isNull() || drawn.deviceIndependentSize() != marker.size() || drawn.devicePixelRatio() != ratio) {
        drawn = QImage((marker.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onMarker(&drawn);
        const QRectF box(QPointF(0, 0), marker.size());
        KitPaint::flatFill(onMarker, KitColors::lavender);
        onMarker.drawEllipse(box);
        drawGridLine(onMarker, box, KitText::style(KitColors::purple, 9, 400), QStringLiteral("A"));
    }
    painter.drawImage(marker.topLeft(), drawn);
}

void paintInfoSign(QPainter &painter, const QRectF &sign)
{
    KitIcon{QStringLiteral(":/assets/images/inner_warmhouse_page/grey_info_icon.svg"), KitColors::secondaryText}.paint(
        painter, sign);
}

QString weatherTooltipKey(WeatherCondition condition)
{
    return u"weather_condition_"_qs + enumWire(condition) + u"_tooltip"_qs;
}

TextStyle cellStyle(const QString &parameterKey, const QColor &color)
{
    return KitText::style(color, parameterKey == monitoring_keys::daylightPeriod ? 10 : 14, 300);
}

} // namespace monitoring_grid_looks
