#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// Draws the check mark at a progress from 0 to 1: the short leg grows during the first
// half, the long leg during the second.
struct CheckmarkPainter {
    qreal progress = 0;
    qreal strokeWidth = 8;
    QColor color;
    qreal radius = 8;

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const CheckmarkPainter &previous) const;
};

// Draws the cross at a progress from 0 to 1: one diagonal in each half.
struct CrossPainter {
    qreal progress = 0;
    qreal strokeWidth = 8;
    QColor color;

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const CrossPainter &previous) const;
};
