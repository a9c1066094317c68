/*
 * Lays a body out either to fill the frame or in a centred, top-rounded container with an optional
 * back button beside it. present moves the body between the narrow layout and the container and
 * shows or hides the wide parts. Box, container and bottom bar are outside the layout, so
 * _layOutWide positions them by hand, both when the wide view is presented and on later resizes.
 */
#include "common/widgets/page_frames/page_wrapper_techmap_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/page_frames/frame_card.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "platform/navigation/navigator.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double reservedWidth = 92; // the back button's slot and the balancing spacer
constexpr double slotWidth = 46;
constexpr double bottomBarHeight = 60;

} // namespace

PageWrapperTechmapPage::PageWrapperTechmapPage(QWidget *body, bool showBackButton, double topPadding,
                                               QWidget *bottomBar, QWidget *parent)
    : AdaptiveFrame(parent)
    , _body(body)
    , _showBackButton(showBackButton)
    , _topPadding(topPadding)
    , _bottomBar(bottomBar)
    , _narrowLayout(new QVBoxLayout(this))
    , _box(new QWidget(this))
    , _container(new FrameCard(20, FrameCard::Corners::TopOnly, _box))
{
    _narrowLayout->setContentsMargins(0, 0, 0, 0);
    if (_showBackButton) {
        _backButton = new AppBackButton(
            [] {
                if (Navigator *navigator = Navigator::instance())
                    navigator->back();
            },
            std::nullopt, _box);
        _backButton->move(0, 0);
    }
    if (_bottomBar)
        _bottomBar->setParent(this);
    refreshPresentation();
}

double PageWrapperTechmapPage::_resolveContentWidth(double width, double reserved)
{
    if (width <= 0)
        return 850;
    // The early return above guarantees a positive width, which std::clamp needs because its upper
    // bound must not be below the lower one. A width of 400 with 92 reserved gives 268.
    const double base = std::clamp(width - 40 - reserved, 0.0, width);
    if (width <= 768)
        return base;
    // The linear pieces meet at their limits. With 92 reserved, 768 gives 636 by either formula,
    // 896 gives 743 and 1024 gives 850; from there the width climbs to 1220 at 1440.
    if (width <= 1024) {
        const double start = std::clamp(728 - reserved, 0.0, 850.0);
        return start + (850 - start) * (width - 768) / 256;
    }
    if (width <= 1440)
        return 850 + (1220 - 850) * (width - 1024) / 416;
    return 1220;
}

double PageWrapperTechmapPage::frameHeight(double windowHeight, double topPadding, bool hasBottomBar)
{
    // A desktop window has no safe-area insets.
    return std::max(0.0, windowHeight - topPadding - (hasBottomBar ? bottomBarHeight : 0));
}

int PageWrapperTechmapPage::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void PageWrapperTechmapPage::present(int presentation)
{
    if (!_body)
        return;
    if (presentation == WidePresentation) {
        moveContent(_body, _container->contentLayout());
        _box->show();
        if (_bottomBar)
            _bottomBar->show();
        _layOutWide();
    } else {
        _box->hide();
        if (_bottomBar)
            _bottomBar->hide();
        moveContent(_body, _narrowLayout);
    }
}

void PageWrapperTechmapPage::windowResized()
{
    if (presentation() == WidePresentation)
        _layOutWide();
}

void PageWrapperTechmapPage::resizeEvent(QResizeEvent *event)
{
    AdaptiveFrame::resizeEvent(event);
    // The frame's own width drives the layout, so its resizes must be followed even when the
    // window keeps its size.
    windowResized();
}

void PageWrapperTechmapPage::_layOutWide()
{
    const double contentWidth = _resolveContentWidth(width(), reservedWidth);
    const double height = frameHeight(window()->height(), _topPadding, _bottomBar);
    const double boxWidth = reservedWidth + contentWidth;
    // The box holds 46 px for the button, the container and 46 px of empty space. In a frame 1024
    // wide that is 942 px, placed at x 41, with the container 46 px further in.
    _box->setGeometry(int((width() - boxWidth) / 2), int(_topPadding), int(boxWidth), int(height));
    _container->setGeometry(int(slotWidth), 0, int(contentWidth), int(height));
    if (_bottomBar) {
        _bottomBar->setGeometry(0, int(this->height() - bottomBarHeight), width(), int(bottomBarHeight));
        _bottomBar->raise();
    }
}
