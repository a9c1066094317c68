#pragma once

#include <QColor>
#include <QWidget>

// A rounded box in one fill with an optional border: the skeleton shapes, the list panel
// and the guide dialog's frame. With `openBottom` only the upper corners are rounded.
class RoundedBlock : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor border = {}; // invalid: none
        qreal radius = 8;
        bool openBottom = false;
    };
    explicit RoundedBlock(Look look, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look _look;
};
