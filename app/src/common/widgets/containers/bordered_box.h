#pragma once

#include "common/widgets/kit_colors.h"

#include <QBrush>
#include <QColor>
#include <QWidget>

class QPainter;

// The kit's bordered box (a card's outline among others): a rounded `fill` (Qt::NoBrush: the
// line alone) with a 1 px `line` drawn half a pixel inside the rectangle, so the line stays
// sharp and within it. Turns antialiasing on and leaves the painter's pen and brush as it drew with.
void paintBorderedBox(QPainter &painter, const QRect &rect, qreal radius, const QBrush &fill = KitColors::white,
                      const QColor &line = KitColors::border);

// A widget that is nothing but a white bordered box behind its children.
class BorderedBox : public QWidget {
    Q_OBJECT
public:
    explicit BorderedBox(qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal _radius;
};
