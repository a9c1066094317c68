#pragma once

#include "common/widgets/containers/tap_area.h"

#include <QColor>
#include <QMargins>

// A box with rounded corners around one component: the base of the kit's tinted signal
// boxes. With an action a tap (press and release inside) runs it; the theme draws no tap
// ripple, so the box shows no press mark of its own.
class TintedContainer : public TapArea {
    Q_OBJECT
public:
    struct Look {
        QColor fill = Qt::transparent;
        QColor border = {}; // invalid: none
        qreal radius = 8;
        QMargins padding = {};
    };

    TintedContainer(QWidget *child, Look look, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    const Look &look() const { return _look; }
    QColor fill() const { return _look.fill; }
    void setFill(const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_child;
    Look _look;
};
