/*
 * Draws a check mark or a cross up to a given progress. Both painters place their points as
 * fractions of the size and split the progress at 0.5, so the second stroke starts when the first
 * is complete.
 */
#include "common/animations/checkmark_painter.h"

#include "common/widgets/kit_paint.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A rounded bar along the direction from `from` to `to`, in the rotated frame of that leg.
void drawLeg(QPainter &painter, QPointF from, QPointF to, const QRectF &bar, qreal radius)
{
    // At progress 0 the leg has no length yet.
    if (bar.width() <= 0)
        return;
    painter.save();
    painter.translate(from);
    painter.rotate(std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / M_PI);
    QPainterPath shape;
    // Half the shorter side is the limit, so a bar that has just begun to grow is still rounded
    // properly.
    const qreal r = std::min({radius, bar.width() / 2, bar.height() / 2});
    shape.addRoundedRect(bar, r, r);
    painter.fillPath(shape, painter.brush());
    painter.restore();
}

} // namespace

void CheckmarkPainter::paint(QPainter &painter, QSizeF size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    // For a size of 80 x 60 the points are (8, 30), (32, 51) and (68, 15).
    const QPointF a(0.1 * w, 0.5 * h);
    const QPointF b(0.4 * w, 0.85 * h);
    const QPointF c(0.85 * w, 0.25 * h);
    painter.save();
    KitPaint::flatFill(painter, color);
    // At progress 0.25 this is 0.5, half of the short leg; from 0.5 on it stays at 1.
    const qreal t1 = std::min(1.0, progress / 0.5);
    drawLeg(painter, a, b, QRectF(QPointF(0, -strokeWidth / 2), QPointF(t1 * QLineF(a, b).length(), strokeWidth / 2)),
            radius);
    if (progress > 0.5) {
        const qreal t2 = (progress - 0.5) / 0.5;
        // This bar starts 3 units before the corner, so it overlaps the short leg there. With a
        // stroke of 8 it spans -8 to 0 across the line, beside it rather than centred on it like
        // the first.
        drawLeg(painter, b, c, QRectF(QPointF(-3, -8), QPointF(t2 * QLineF(b, c).length() - 3, strokeWidth - 8)),
                radius);
    }
    painter.restore();
}

bool CheckmarkPainter::shouldRepaint(const CheckmarkPainter &previous) const
{
    return previous.progress != progress || previous.color != color || previous.strokeWidth != strokeWidth;
}

void CrossPainter::paint(QPainter &painter, QSizeF size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    const auto stroke = [&](QPointF from, QPointF to, qreal fraction) {
        // A line of no length would still leave a dot because of the round caps.
        if (fraction > 0)
            painter.drawLine(from, from + (to - from) * fraction);
    };
    stroke({0.14 * w, 0.14 * h}, {0.86 * w, 0.86 * h}, std::min(1.0, progress / 0.5));
    // At 0.75 the first diagonal is complete and the second is half drawn.
    if (progress > 0.5)
        stroke({0.14 * w, 0.86 * h}, {0.86 * w, 0.14 * h}, (progress - 0.5) / 0.5);
    painter.restore();
}

bool CrossPainter::shouldRepaint(const CrossPainter &previous) const
{
    return previous.progress != progress || previous.color != color || previous.strokeWidth != strokeWidth;
}
