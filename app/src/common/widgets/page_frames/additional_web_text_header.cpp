/*
 * Shows a word-wrapped title on wide windows and hides it on narrow ones. The constructor builds
 * the label and its margins, then refreshPresentation brings the width test in presentationFor to
 * present, which toggles the whole widget.
 */
#include "common/widgets/page_frames/additional_web_text_header.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/text/styled_label.h"

#include <QVBoxLayout>

AdditionalWebTextHeader::AdditionalWebTextHeader(const QString &text, QWidget *parent)
    : AdaptiveFrame(parent)
    , _label(new StyledLabel(text, TextStyleSelector::getSecondaryHeaderStyle(*this), this))
{
    _label->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    const int side = int(ScreenPadding::getScreenPadding(this));
    column->setContentsMargins(side, 0, side, 42);
    column->setSpacing(0);
    column->addWidget(_label);
    // Called from this constructor because the overrides below cannot be reached while the base
    // constructor runs.
    refreshPresentation();
}

int AdditionalWebTextHeader::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void AdditionalWebTextHeader::present(int presentation)
{
    setVisible(presentation == WidePresentation);
}
