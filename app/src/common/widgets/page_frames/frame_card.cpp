/*
 * Draws a white rounded card and clips its content to the same shape. Callers fill contentLayout,
 * which belongs to the inner _clip widget; paintEvent draws the border around it, and resizeEvent
 * cuts a new mask when the size changes. Both take their outline from cardShape, so border and
 * clip stay matched.
 */
#include "common/widgets/page_frames/frame_card.h"

#include "common/styles/app_theme.h"
#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace {

constexpr int borderWidth = 1;

QPainterPath cardShape(const QRectF &box, qreal radius, FrameCard::Corners corners)
{
    QPainterPath path;
    if (corners == FrameCard::Corners::All) {
        path.addRoundedRect(box, radius, radius);
        return path;
    }
    // Rounded at the top only: the card runs on below the window's bottom edge.
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + radius);
    // The arcs run clockwise: from the left edge (180 degrees) up to the top, then from the top
    // (90 degrees) down to the right edge.
    path.arcTo(QRectF(box.topLeft(), QSizeF(2 * radius, 2 * radius)), 180, -90);
    path.lineTo(box.right() - radius, box.top());
    path.arcTo(QRectF(box.right() - 2 * radius, box.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

FrameCard::FrameCard(qreal radius, Corners corners, QWidget *parent)
    : QWidget(parent)
    , _radius(radius)
    , _corners(corners)
    , _clip(new QWidget(this))
    , _layout(new QVBoxLayout(_clip))
{
    setPalette(AppTheme::_buildThemeWeb().palette());
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    frame->setSpacing(0);
    frame->addWidget(_clip);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void FrameCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so a half-pixel inset keeps the stroke inside: at width
    // 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(KitColors::border, borderWidth));
    painter.setBrush(KitColors::white);
    painter.drawPath(cardShape(box, _radius, _corners));
}

void FrameCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The inner edge of the border: what lies beyond it stays the card's own.
    const QRectF inner = QRectF(rect()).adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    const QPainterPath shape = cardShape(inner, _radius - borderWidth, _corners);
    const QRegion mask(shape.toFillPolygon().toPolygon());
    // The shape is in the card's coordinates, while a mask uses those of _clip, which starts 1 px
    // in and down.
    _clip->setMask(mask.translated(-borderWidth, -borderWidth));
}
