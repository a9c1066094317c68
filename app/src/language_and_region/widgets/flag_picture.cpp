/*
 * Draws a region's picture in a fixed square, with one path for the globe and one for flags. The
 * globe is tinted and returns early; a flag is clipped to a rounded shape and then outlined along
 * it.
 */
#include "language_and_region/widgets/flag_picture.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

#include <QPainter>
#include <QPainterPath>

FlagPicture::FlagPicture(const QString &path, QWidget *parent)
    : QWidget(parent)
    , _path(path)
{
    setFixedSize(20, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlagPicture::setPath(const QString &path)
{
    _path = path;
    update();
}

void FlagPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, a one-pixel pen covers whole pixels: 0 to 20 becomes 0.5 to 19.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_path.endsWith(QLatin1String("global.svg"))) {
        KitIcon{_path, KitColors::black}.paint(painter, box);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(box, 3, 3);
    painter.setClipPath(shape);
    KitIcon{_path, QColor()}.paint(painter, QRectF(rect()));
    // The clip ends before the outline is drawn, or it would cut off the outer half of the pen.
    painter.setClipping(false);
    painter.setPen(QPen(KitColors::border, 1));
    painter.drawPath(shape);
}
