#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>

class QStackedLayout;
class QVBoxLayout;

// A page frame that shows its content as it is on narrow windows and inside a wide view of
// its own (a card in a scroll view) otherwise, moving the one content widget between them.
class CardPageFrame : public AdaptiveFrame {
    Q_OBJECT
public:
    QWidget *child() const { return _child; }

protected:
    CardPageFrame(QWidget *child, QWidget *parent);

    // The content fills the frame.
    void showNarrow();
    // The content goes into `target`, a layout inside `wideView`, and `wideView` is shown.
    void showWide(QWidget *wideView, QBoxLayout *target);

private:
    QPointer<QWidget> _child;
    QStackedLayout *_stack;
    QWidget *_narrow;
    QVBoxLayout *_narrowLayout;
};
