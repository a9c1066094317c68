/*
 * Lays one child out inside padding and paints a rounded, optionally outlined box behind it. Both
 * the layout and the painting read the same Look, of which setFill changes only the colour.
 */
#include "common/widgets/containers/tinted_container.h"

#include <QPainter>
#include <QVBoxLayout>

TintedContainer::TintedContainer(QWidget *child, Look look, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent)
    , _child(child)
    , _look(std::move(look))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(_look.padding);
    layout->setSpacing(0);
    layout->addWidget(_child);
    // The tap belongs to the whole box, the content included.
    if (hasTap())
        _child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TintedContainer::setFill(const QColor &fill)
{
    if (_look.fill == fill)
        return;
    _look.fill = fill;
    update();
}

void TintedContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = rect();
    if (_look.border.isValid()) {
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the line inside the
        // widget: a 100 px wide box is outlined from 0.5 to 99.5.
        box.adjust(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(_look.border, 1));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(_look.fill);
    painter.drawRoundedRect(box, _look.radius, _look.radius);
}
