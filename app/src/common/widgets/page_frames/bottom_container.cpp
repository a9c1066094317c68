/*
 * Pins one button to the bottom of a column and gives it more space below on wide windows. The
 * stretch takes the spare height, and present rewrites the margins from bottomSpace when a
 * presentation is applied.
 */
#include "common/widgets/page_frames/bottom_container.h"

#include "common/utils/custom_size_selection.h"

#include <QVBoxLayout>

BottomContainer::BottomContainer(QWidget *child, double sideMargin, double bottomPadding, QWidget *parent)
    : AdaptiveFrame(parent)
    , _child(child)
    , _sideMargin(sideMargin)
    , _bottomPadding(bottomPadding)
    , _layout(new QVBoxLayout(this))
{
    _layout->setSpacing(0);
    _layout->addStretch(1);
    _child->setFixedHeight(48);
    _child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _layout->addWidget(_child);
    refreshPresentation();
}

double BottomContainer::bottomSpace() const
{
    // With the default padding of 10 this gives 10 on narrow windows and 40 on wide ones.
    return _bottomPadding + (presentation() == WidePresentation ? 30 : 0);
}

int BottomContainer::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void BottomContainer::present(int)
{
    _layout->setContentsMargins(int(_sideMargin), 0, int(_sideMargin), int(bottomSpace()));
}
