#include "common/widgets/page_frames/frame_card.h"

#include "common/styles/app_theme.h"
#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

FrameCard::FrameCard(qreal radius, Corners corners, QWidget *parent)
    : QWidget(parent)
    , _radius(radius)
    , _corners(corners)
    , _layout(new QVBoxLayout(this))
{
    setPalette(AppTheme::_buildThemeWeb().palette());
    // The border is one pixel wide; the content stays inside it.
    _layout->setContentsMargins(1, 1, 1, 1);
    _layout->setSpacing(0);
}

void FrameCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (_corners == Corners::All) {
        path.addRoundedRect(box, _radius, _radius);
    } else {
        // Rounded at the top only: the card runs on below the window's bottom edge.
        path.moveTo(box.bottomLeft());
        path.lineTo(box.left(), box.top() + _radius);
        path.arcTo(QRectF(box.topLeft(), QSizeF(2 * _radius, 2 * _radius)), 180, -90);
        path.lineTo(box.right() - _radius, box.top());
        path.arcTo(QRectF(box.right() - 2 * _radius, box.top(), 2 * _radius, 2 * _radius), 90, -90);
        path.lineTo(box.bottomRight());
        path.closeSubpath();
    }
    painter.setPen(QPen(KitColors::border, 1));
    painter.setBrush(KitColors::white);
    painter.drawPath(path);
}
