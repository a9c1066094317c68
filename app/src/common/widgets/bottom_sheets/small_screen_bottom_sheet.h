#pragma once

#include <QWidget>

// The layer of a bottom sheet on small windows: a tap-catching space above a panel of a
// fixed share of the window's height. A tap above the panel closes the sheet; taps on the
// panel are swallowed.
class SmallScreenBottomSheet : public QWidget {
    Q_OBJECT
public:
    SmallScreenBottomSheet(QWidget *content, double heightFraction, QWidget *parent = nullptr);

    QWidget *panel() const { return _panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_panel;
    double _fraction;
};
