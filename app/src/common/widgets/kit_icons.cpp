#include "common/widgets/kit_icons.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

QPixmap KitIcon::pixmap(QSize size, qreal devicePixelRatio) const
{
    QPixmap image(size * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (isNull() || size.isEmpty())
        return image;
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF picture = renderer.defaultSize();
    if (picture.isEmpty())
        picture = size;
    picture.scale(size, Qt::KeepAspectRatio);
    const QRectF target(QPointF((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2), picture);
    renderer.render(&painter, target);
    if (color.isValid()) {
        // The pictures are single-coloured shapes: keep their coverage, take our colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(), QSizeF(size)), color);
    }
    return image;
}

void KitIcon::paint(QPainter &painter, const QRectF &box) const
{
    if (isNull() || box.isEmpty())
        return;
    const QSize size = box.size().toSize();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(box.topLeft(), pixmap(size, ratio));
}
