/*
 * Paints the built-in logo on a pale box with rounded corners. The drawing of the logo is static,
 * so another widget can use it with its own painter and clip.
 */
#include "common/widgets/avatars/techmap_assets_logo.h"
#include "common/widgets/picture_fit.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

TechmapAssetsLogo::TechmapAssetsLogo(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void TechmapAssetsLogo::paintLogo(QPainter &painter, const QRectF &box)
{
    // Loaded on the first call and kept; if that fails, later calls draw nothing either.
    static const QImage logo(logoAsset);
    if (logo.isNull())
        return;
    painter.drawImage(centredPictureRect(logo.size(), box, Qt::KeepAspectRatio), logo);
}

void TechmapAssetsLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(rect(), 12, 12);
    // Set before the fill, so it rounds both the background and the logo.
    painter.setClipPath(shape);
    painter.fillRect(rect(), QColor(0xFFF6F6F6u));
    paintLogo(painter, rect());
}
