#pragma once

#include <QRectF>
#include <QSizeF>

// Where a picture of `picture` size goes in `box`, centred: wholly inside it
// (Qt::KeepAspectRatio) or covering it, the overflow cut off by the caller's clip
// (Qt::KeepAspectRatioByExpanding).
inline QRectF centredPictureRect(const QSizeF &picture, const QRectF &box, Qt::AspectRatioMode mode)
{
    const QSizeF scaled = picture.scaled(box.size(), mode);
    return QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                  scaled.height());
}
