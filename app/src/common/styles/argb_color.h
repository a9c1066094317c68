#pragma once

#include <QColor>

// A colour written as one 0xAARRGGBB constant. QColor's own constructor from a number reads it
// as RGB and makes the colour opaque, so a translucent constant must come through here.
inline QColor argbColor(QRgb argb)
{
    return QColor::fromRgba(argb);
}
