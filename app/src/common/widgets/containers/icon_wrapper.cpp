/*
 * Paints a fixed-size rounded tile and then the picture named by its asset path over it.
 */
#include "common/widgets/containers/icon_wrapper.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"

#include <QPainter>

IconWrapper::IconWrapper(QString assetPath, QWidget *parent)
    : QWidget(parent)
    , _assetPath(std::move(assetPath))
{
    setFixedSize(24, 24);
}

void IconWrapper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(KitColors::whiteInactive);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // A margin of 3 on each side leaves 24 - 2 * 3 = 18 for the picture.
    KitIcon{_assetPath, {}}.paint(painter, QRectF(3, 3, 18, 18));
}
