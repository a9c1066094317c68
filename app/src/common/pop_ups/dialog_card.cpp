/*
 * Paints a rounded white card behind a column layout without margins or spacing, which callers
 * fill through body(). The setters store a value and schedule a repaint, and paintEvent reads the
 * values when it runs.
 */
#include "common/pop_ups/dialog_card.h"

#include "common/widgets/kit_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DialogCard::DialogCard(QWidget *parent)
    : QWidget(parent)
    , _body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("dialogCard"));
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(0);
}

void DialogCard::setBordered(bool bordered)
{
    _bordered = bordered;
    update();
}

void DialogCard::setRadius(qreal radius)
{
    _radius = radius;
    update();
}

void DialogCard::setSquareTopLeft(bool square)
{
    _squareTopLeft = square;
    update();
}

void DialogCard::setFilled(bool filled)
{
    _filled = filled;
    update();
}

void DialogCard::paintEvent(QPaintEvent *)
{
    if (!_filled)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 px outline on pixel centres: a card 100 wide is
    // outlined from 0.5 to 99.5, so no edge is clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, _radius, _radius);
    if (_squareTopLeft) {
        // The union leaves a single outline, so the border shows no trace of the covered curve.
        QPainterPath corner;
        corner.addRect(QRectF(box.topLeft(), QSizeF(_radius, _radius)));
        shape = shape.united(corner);
    }
    painter.fillPath(shape, KitColors::white);
    if (_bordered) {
        painter.setPen(QPen(KitColors::border, 1));
        painter.drawPath(shape);
    }
}

void DialogCard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void DialogCard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
