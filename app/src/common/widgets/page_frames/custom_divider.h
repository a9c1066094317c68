#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QColor>

// A horizontal rule of `height` in `color`, inset by `indent` at both sides.
class CustomDivider : public QWidget {
    Q_OBJECT
public:
    explicit CustomDivider(double indent = 0, double height = 1, QColor color = QColor(0xFFF1F1F1u),
                           QWidget *parent = nullptr);

    QColor color() const { return _color; }
    double indent() const { return _indent; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _indent;
    double _height;
    QColor _color;
};

// The line above a page's main button: a 1 px rule on narrow windows, nothing on wide ones
// (where the column stands in a bordered card).
class CustomDividerBottomButton : public AdaptiveFrame {
    Q_OBJECT
public:
    explicit CustomDividerBottomButton(QWidget *parent = nullptr);

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void paintEvent(QPaintEvent *event) override;
};
