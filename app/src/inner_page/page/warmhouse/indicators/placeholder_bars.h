#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>

// Grey rounded shapes in place of content that is still loading. Every skeleton of the
// indicators tab is one of these: it says only where its shapes go for the width it is
// given, and this one painter draws them.
class PlaceholderBars : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        QRectF rect;
        qreal radius = 8;
        // A card's outline rather than a filled bar.
        bool outline = false;
    };
    using Layout = std::function<QList<Shape>(int width)>;

    PlaceholderBars(int height, Layout layout, QWidget *parent = nullptr);

    QList<Shape> shapes() const { return _layout(width()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Layout _layout;
};
