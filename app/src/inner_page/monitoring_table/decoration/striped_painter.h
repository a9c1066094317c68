#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// Hatches an area with 45-degree lines 5 logical pixels apart (lines 1 wide, square caps),
// rising to the right; the caller clips to the bar's shape.
class StripedPainter {
public:
    explicit StripedPainter(QColor color) : _color(color) {}

    static constexpr qreal stripeWidth = 1;
    static constexpr qreal gap = 4;

    void paint(QPainter &painter, const QSizeF &size) const;

private:
    QColor _color;
};
