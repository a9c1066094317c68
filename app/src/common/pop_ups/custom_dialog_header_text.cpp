/*
 * Lays out a dialog title above its description and adjusts the gap between them to the window
 * width. The base class fixes the gap at 8; the large-screen variant recomputes it on resize and
 * show through applyGap.
 */
#include "common/pop_ups/custom_dialog_header_text.h"

#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/text/styled_label.h"

#include <QVBoxLayout>

CustomDialogHeaderText::CustomDialogHeaderText(const QString &title, const QString &description, QWidget *parent)
    : CustomDialogHeaderText(title, description, 18, parent)
{
}

// Fractional padding is rounded to whole pixels, so 18.5 becomes 19.
CustomDialogHeaderText::CustomDialogHeaderText(const QString &title, const QString &description,
                                               double horizontalPadding, QWidget *parent)
    : QWidget(parent)
    , _title(new StyledLabel(title, TextStyleSelector::heading24()))
    , _description(new StyledLabel(description, TextStyleSelector::description16()))
    , _layout(new QVBoxLayout(this))
{
    const int side = qRound(horizontalPadding);
    _layout->setContentsMargins(side, 0, side, 0);
    _layout->setSpacing(8);
    for (StyledLabel *label : {_title, _description}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        _layout->addWidget(label);
    }
    // Only a null string hides the label; an empty non-null one keeps it. A hidden label takes
    // neither height nor spacing.
    _description->setVisible(!description.isNull());
}

int CustomDialogHeaderText::gap() const
{
    return _layout->spacing();
}

void CustomDialogHeaderText::setGap(int gap)
{
    // Setting the spacing triggers a new layout, and applyGap runs from resizeEvent, so an
    // unchanged value is skipped to avoid needless layout passes.
    if (_layout->spacing() != gap)
        _layout->setSpacing(gap);
}

CustomDialogHeaderTextLargeScreen::CustomDialogHeaderTextLargeScreen(const QString &title, const QString &description,
                                                                     double horizontalPadding, double wideGap,
                                                                     QWidget *parent)
    : CustomDialogHeaderText(title, description, horizontalPadding, parent)
    , _wideGap(wideGap)
{
}

void CustomDialogHeaderTextLargeScreen::applyGap()
{
    // With the default wide gap this gives 12 on wide windows and 8 on others.
    setGap(CustomSizeSelection::isMoreThen550(this) ? qRound(_wideGap) : 8);
}

void CustomDialogHeaderTextLargeScreen::resizeEvent(QResizeEvent *event)
{
    CustomDialogHeaderText::resizeEvent(event);
    applyGap();
}

// Showing applies the gap again, since the width may have changed without a resize of this widget.
void CustomDialogHeaderTextLargeScreen::showEvent(QShowEvent *event)
{
    CustomDialogHeaderText::showEvent(event);
    applyGap();
}
