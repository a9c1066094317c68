#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace window_geometry {

inline constexpr QSize minimumSize{550, 600};
inline constexpr QSize maximumSize{1240, 900};
inline constexpr int screenMargin = 32;

// The window's frame for a screen's visible area: 32 points smaller on each axis, held
// between the minimum and maximum size, centred on the area. Without a screen the
// window keeps its origin and takes the maximum size.
QRect initialFrame(std::optional<QRect> visibleArea, QPoint currentOrigin);

} // namespace window_geometry
