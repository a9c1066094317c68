#pragma once

#include <QPainter>
#include <QPointF>

#include <algorithm>

namespace KitPainting {

// Draws a polyline as consecutive pieces of at most `runLength` points, each piece starting at
// the last point of the one before. The raster engine strokes a wide antialiased polyline as
// one path whose cost grows much faster than its length: 3,600 points in one call cost several
// times what the same points cost in runs of a few dozen, and the picture is the same but for
// the joins at the few run ends.
inline void drawPolylineInRuns(QPainter &painter, const QPointF *points, qsizetype count, qsizetype runLength = 32)
{
    runLength = std::max<qsizetype>(runLength, 2);
    for (qsizetype from = 0; from + 1 < count; from += runLength - 1)
        painter.drawPolyline(points + from, int(std::min(runLength, count - from)));
}

} // namespace KitPainting
