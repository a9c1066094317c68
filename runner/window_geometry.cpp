#include "window_geometry.h"

#include <algorithm>

namespace window_geometry {

QRect initialFrame(std::optional<QRect> visibleArea, QPoint currentOrigin)
{
    if (!visibleArea)
        return {currentOrigin, maximumSize};

    // The minimum wins over the maximum only if they ever crossed; the order is
    // margin first, then the lower bound, then the upper one.
    const int width = std::min(std::max(visibleArea->width() - screenMargin, minimumSize.width()),
                               maximumSize.width());
    const int height = std::min(std::max(visibleArea->height() - screenMargin, minimumSize.height()),
                                maximumSize.height());
    const QPointF centre = QRectF(*visibleArea).center();
    const QPoint topLeft(qRound(centre.x() - width / 2.0), qRound(centre.y() - height / 2.0));
    return {topLeft, QSize(width, height)};
}

} // namespace window_geometry
