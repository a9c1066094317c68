/*
 * Lays out a page's card in one of three ways by window size: narrow, wide with a card of fixed
 * width, or wide with the card stretched between side insets. presentationFor() picks one and
 * present() applies it. The wide row is built on first need and then kept. Each switch to a wide
 * form sets its margins, spacers and card width again, since the row may still be set up for the
 * other one.
 */
#include "common/widgets/page_frames/adaptive_web_wrapper.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/page_frames/frame_card.h"
#include "common/widgets/page_frames/wide_frame_column.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>

namespace {

constexpr int sideInset = 160;
constexpr int backButtonPlace = 46;

} // namespace

AdaptiveWebWrapper::AdaptiveWebWrapper(QWidget *child, bool showBackButton, double width, double height,
                                       QWidget *parent)
    : CardPageFrame(child, parent)
    , _showBackButton(showBackButton)
    , _width(width)
    , _height(height)
{
    // Called here and not in a base constructor, where the virtual calls would not yet reach this
    // class's overrides.
    refreshPresentation();
}

int AdaptiveWebWrapper::presentationFor() const
{
    if (!CustomSizeSelection::isMoreThen550(this))
        return Narrow;
    return CustomSizeSelection::isMoreOrEqualsThen1024(this) ? WideStretched : Wide;
}

void AdaptiveWebWrapper::present(int presentation)
{
    if (presentation == Narrow) {
        showNarrow();
        return;
    }
    _buildWide();
    const bool stretched = presentation == WideStretched;
    _wide->rowLayout()->setContentsMargins(stretched ? sideInset : 0, 0, stretched ? sideInset : 0, 0);
    _wide->setRowFullWidth(stretched);
    if (_backButton) {
        _backButton->setVisible(_showBackButton);
        _backGap->setVisible(_showBackButton);
    }
    // When stretched, the left spacer stands in for a missing back button; the right one balances
    // whichever of the two is there.
    _leftSpacer->setVisible(stretched && !_showBackButton);
    _rightSpacer->setVisible(stretched || _showBackButton);
    if (stretched) {
        // Undoes setFixedWidth() from the other wide form, which pins both limits.
        _card->setMinimumWidth(0);
        _card->setMaximumWidth(QWIDGETSIZE_MAX);
        _card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        _card->setFixedWidth(int(_width));
    }
    _wide->rowLayout()->setStretchFactor(_card, stretched ? 1 : 0);
    showWide(_wide, _card->contentLayout());
}

void AdaptiveWebWrapper::_buildWide()
{
    if (_wide)
        return;
    _wide = new WideFrameColumn;
    // The header box stays empty: the questionnaires have no app bar above the card.
    _wide->setHeaderMaxWidth(int(_width + ScreenPadding::getAppBarPadding(this)));
    QHBoxLayout *row = _wide->rowLayout();
    if (_showBackButton) {
        _backButton = new AppBackButton([] {
            // Looked up on each press; with no navigator the press does nothing.
            if (Navigator *navigator = Navigator::instance())
                navigator->back();
        });
        row->addWidget(_backButton, 0, Qt::AlignTop);
        _backGap = WideFrameColumn::spacer(12);
        row->addWidget(_backGap);
    }
    _leftSpacer = WideFrameColumn::spacer(backButtonPlace);
    row->addWidget(_leftSpacer);
    _card = new FrameCard(12);
    _card->setFixedHeight(int(_height));
    row->addWidget(_card, 0, Qt::AlignTop);
    _rightSpacer = WideFrameColumn::spacer(backButtonPlace);
    row->addWidget(_rightSpacer);
}
