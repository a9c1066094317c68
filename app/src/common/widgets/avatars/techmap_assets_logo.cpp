#include "common/widgets/avatars/techmap_assets_logo.h"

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
    static const QImage logo(logoAsset);
    if (logo.isNull())
        return;
    const QSizeF fitted = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, logo);
}

void TechmapAssetsLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(rect(), 12, 12);
    painter.setClipPath(shape);
    painter.fillRect(rect(), QColor(0xFFF6F6F6u));
    paintLogo(painter, rect());
}
