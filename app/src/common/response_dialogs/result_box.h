#pragma once

#include <QColor>
#include <QWidget>

// The translucent rounded box the result overlays draw their content on.
class ResultBox : public QWidget {
    Q_OBJECT
public:
    ResultBox(QColor fill, qreal radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor _fill;
    qreal _radius;
};
