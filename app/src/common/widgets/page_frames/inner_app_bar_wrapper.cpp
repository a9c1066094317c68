/*
 * Swaps an app bar for an empty strip when the window becomes wide. present toggles the bar's
 * visibility, while windowResized sets the height, since the strip depends on the exact window
 * width and not just on narrow or wide.
 */
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"

#include "common/utils/custom_size_selection.h"

#include <QVBoxLayout>

InnerAppBarWrapper::InnerAppBarWrapper(QWidget *appBar, QWidget *parent)
    : AdaptiveFrame(parent)
    , _appBar(appBar)
    , _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(_appBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refreshPresentation();
}

int InnerAppBarWrapper::placeholderHeight(double windowWidth)
{
    return windowWidth > 1200 ? 20 : 0;
}

int InnerAppBarWrapper::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void InnerAppBarWrapper::present(int presentation)
{
    if (_appBar)
        _appBar->setVisible(presentation == NarrowPresentation);
}

void InnerAppBarWrapper::windowResized()
{
    if (presentation() == WidePresentation) {
        setFixedHeight(placeholderHeight(window()->width()));
    } else {
        // Undoes the fixed height left by a wide window, so the layout can size the wrapper by the
        // app bar again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}
