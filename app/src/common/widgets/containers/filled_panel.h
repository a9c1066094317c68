#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// A panel of one colour with rounded corners: all four, or the top two only (the bottom ones
// square, for a sheet or card that meets the lower edge). A layout set on it holds its content.
class FilledPanel : public QWidget {
public:
    enum class Corners { all, top };

    FilledPanel(QColor fill, qreal radius, Corners corners = Corners::all, QWidget *parent = nullptr)
        : QWidget(parent)
        , _fill(fill)
        , _radius(radius)
        , _corners(corners)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (_corners == Corners::top) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, _radius), _radius, _radius);
            painter.fillPath(shape, _fill);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(_fill);
        painter.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }

private:
    QColor _fill;
    qreal _radius;
    Corners _corners;
};
