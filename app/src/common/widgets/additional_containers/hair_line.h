#pragma once

#include <QColor>
#include <QWidget>

// A horizontal rule one pixel high across its space.
class HairLine : public QWidget {
    Q_OBJECT
public:
    explicit HairLine(QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _color;
};
