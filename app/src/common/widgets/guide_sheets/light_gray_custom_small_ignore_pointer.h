#pragma once

#include <QWidget>

// The small light-grey drag handle at the top of a bottom sheet; taps go through it.
class LightGrayCustomSmallIgnorePointer : public QWidget {
    Q_OBJECT
public:
    explicit LightGrayCustomSmallIgnorePointer(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {40, 9}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
