/*
 * Places a page's content plainly or in a card with an optional back button and header row. The
 * choice comes from presentationFor; present then either hands the content back to the narrow view
 * or builds the wide view and moves the content into the card. The wide view is built once, on
 * first need, and reused afterwards, so its sizes come from the options and padding at that
 * moment.
 */
#include "common/widgets/page_frames/page_wrapper.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/page_frames/frame_card.h"
#include "common/widgets/page_frames/wide_frame_column.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>

namespace {

constexpr int fixedCardWidth = 550;
constexpr int backButtonGap = 12;
constexpr int balancingSpacer = 46; // the back button and its gap

} // namespace

PageWrapper::PageWrapper(QWidget *child, PageWrapperOptions options, QWidget *parent)
    : CardPageFrame(child, parent)
    , _options(std::move(options))
{
    // Until the wide presentation first shows them, the header parts belong to the frame.
    if (_options.appBar) {
        _options.appBar->setParent(this);
        // The explicit hide matters: a child without it would appear together with the frame. For
        // the same reason _buildWide has to call show later.
        _options.appBar->hide();
    }
    for (QWidget *header : _options.headers) {
        header->setParent(this);
        header->hide();
    }
    refreshPresentation();
}

double PageWrapper::cardWidth() const
{
    return _options.isFixedWidth ? fixedCardWidth : _options.maxWidth;
}

bool PageWrapper::isUnbalanced() const
{
    return _options.showBackButton && (_options.isFixedWidth || _options.skipRightSpacer);
}

int PageWrapper::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void PageWrapper::present(int presentation)
{
    if (presentation == WidePresentation) {
        _buildWide();
        showWide(_wide, _card->contentLayout());
    } else {
        showNarrow();
    }
}

void PageWrapper::_buildWide()
{
    if (_wide)
        return;
    _wide = new WideFrameColumn;
    const int width = int(cardWidth());
    _wide->setHeaderMaxWidth(width + int(ScreenPadding::getAppBarPadding(this)));
    if (_options.appBar) {
        _wide->headerLayout()->addWidget(_options.appBar, 1);
        _options.appBar->show();
    }
    if (!_options.headers.isEmpty()) {
        // Without an app bar to take up the spare width, a stretch pushes the headers to the
        // right.
        if (!_options.appBar)
            _wide->headerLayout()->addStretch(1);
        for (QWidget *header : _options.headers) {
            _wide->headerLayout()->addWidget(header, 0, Qt::AlignRight | Qt::AlignVCenter);
            header->show();
        }
    }

    QHBoxLayout *row = _wide->rowLayout();
    if (_options.showBackButton) {
        // Without its balancing spacer the button is given its size explicitly, which
        // makes its inner padding 5 instead of 8.
        _backButton = isUnbalanced() ? new AppBackButton([this] { _back(); }, 34.0)
                                     : new AppBackButton([this] { _back(); });
        row->addWidget(_backButton, 0, Qt::AlignTop);
        row->addWidget(WideFrameColumn::spacer(backButtonGap));
    }
    _card = new FrameCard(12);
    _card->setFixedSize(width, int(_options.height));
    row->addWidget(_card, 0, Qt::AlignTop);
    // Balances the left side, where the button and its 12 px gap take 46 px, so the card stands in
    // the middle.
    if (_options.showBackButton && !isUnbalanced()) {
        _rightSpacer = WideFrameColumn::spacer(balancingSpacer);
        row->addWidget(_rightSpacer);
    }
}

void PageWrapper::_back()
{
    // A given callback replaces the default navigation entirely; with neither a callback nor a
    // navigator the press does nothing.
    if (_options.onBack) {
        _options.onBack();
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
