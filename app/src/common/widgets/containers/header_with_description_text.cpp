/*
 * Stacks two wrapping labels and fits their styles and side margins to the window. The constructor
 * builds the column once; after that each call of the size watcher goes through _restyle(), which
 * works everything out afresh and keeps no earlier width.
 */
#include "common/widgets/containers/header_with_description_text.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/page_frames/window_size_watcher.h"
#include "common/widgets/text/styled_label.h"

#include <QVBoxLayout>

HeaderWithDescriptionText::HeaderWithDescriptionText(const QString &header, const QString &description,
                                                     QWidget *parent)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
    , _header(new StyledLabel(header, TextStyleSelector::getHeaderStyle(this)))
    , _description(new StyledLabel(description, TextStyleSelector::getDescriptionStyle()))
{
    _header->setWordWrap(true);
    _description->setWordWrap(true);
    _layout->setSpacing(0);
    // The labels are made without a parent; adding them to this widget's layout makes the widget
    // their owner.
    _layout->addWidget(_header);
    _layout->addSpacing(12);
    _layout->addWidget(_description);
    new WindowSizeWatcher(this, [this] { _restyle(); });
    // Sets the side margins for the first time, without waiting for a resize.
    _restyle();
}

void HeaderWithDescriptionText::_restyle()
{
    const int side = int(ScreenPadding::getCenteredPagePadding(*this));
    _layout->setContentsMargins(side, 0, side, 0);
    _header->setTextStyle(TextStyleSelector::getHeaderStyle(this));
    _description->setTextStyle(TextStyleSelector::getDescriptionStyle());
}
