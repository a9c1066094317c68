#include "common/widgets/kit_icons.h"

#include <QPainter>
#include <QPixmapCache>
#include <QRectF>
#include <QSvgRenderer>

QPixmap KitIcon::pixmap(QSize size, qreal devicePixelRatio) const
{
    // Icons are painted again with every frame of the rows that hold them; reading and
    // rendering the picture each time cost a long list a good part of its frame.
    const QString key = QStringLiteral("KitIcon|%1|%2|%3x%4@%5")
                            .arg(path, color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("own"))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    QPixmap image;
    if (QPixmapCache::find(key, &image))
        return image;
    image = render(size, devicePixelRatio);
    QPixmapCache::insert(key, image);
    return image;
}

QPixmap KitIcon::render(QSize size, qreal devicePixelRatio) const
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
