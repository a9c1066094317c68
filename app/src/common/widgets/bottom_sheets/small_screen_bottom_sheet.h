#pragma once

#include <QWidget>

// The drag handle at the top of a bottom sheet on narrow windows (a 50 × 4 bar on a strip
// with rounded top corners); on wide windows it takes no space. Taps go through it.
class CustomIgnorePointer : public QWidget {
    Q_OBJECT
public:
    explicit CustomIgnorePointer(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The layer of a bottom sheet on small windows: a tap-catching space above a panel of a
// fixed share of the window's height, the drag handle at the panel's top. A tap above the
// panel closes the sheet; taps on the panel are swallowed.
class SmallScreenBottomSheet : public QWidget {
    Q_OBJECT
public:
    SmallScreenBottomSheet(QWidget *content, double heightFraction, QWidget *parent = nullptr);

    QWidget *panel() const { return _panel; }
    CustomIgnorePointer *handle() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_panel;
    double _fraction;
};
