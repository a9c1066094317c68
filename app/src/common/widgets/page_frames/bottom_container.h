#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

class QVBoxLayout;

// The slot of a page's main button at the bottom of its column: 48 px high and as wide as
// the column less `sideMargin` at each side, `bottomPadding` above the bottom edge (30 px
// more on wide windows, where the column stands in a card).
class BottomContainer : public AdaptiveFrame {
    Q_OBJECT
public:
    BottomContainer(QWidget *child, double sideMargin = 0, double bottomPadding = 10, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    double bottomSpace() const;

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    QWidget *_child;
    double _sideMargin;
    double _bottomPadding;
    QVBoxLayout *_layout;
};
