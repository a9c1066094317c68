#include "common/response_dialogs/result_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ResultBox::ResultBox(QColor fill, qreal radius, QWidget *parent)
    : QWidget(parent)
    , _fill(std::move(fill))
    , _radius(radius)
{
    setObjectName(QStringLiteral("resultBox"));
}

void ResultBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), _radius, _radius);
    painter.fillPath(shape, _fill);
}

void ResultBox::mousePressEvent(QMouseEvent *event)
{
    // A tap on the box leaves it open.
    event->accept();
}

void ResultBox::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape do nothing here; the box closes by its own rules.
    event->accept();
}
