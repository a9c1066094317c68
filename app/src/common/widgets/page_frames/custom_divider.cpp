/*
 * Draws thin horizontal rules of two kinds: one with a look fixed at construction, and one whose
 * height depends on the window's width. Both expand sideways and fix their height, so layouts give
 * them no more than the rule needs.
 */
#include "common/widgets/page_frames/custom_divider.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"

#include <QPainter>

CustomDivider::CustomDivider(double indent, double height, QColor color, QWidget *parent)
    : QWidget(parent)
    , _indent(indent)
    , _height(height)
    , _color(std::move(color))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A fractional height is rounded up to whole pixels, at least 1: a height of 1.5 takes 2 px,
    // of which paintEvent fills 1.5.
    setFixedHeight(std::max(1, int(std::ceil(height))));
}

QSize CustomDivider::sizeHint() const
{
    return QSize(int(2 * _indent), std::max(1, int(std::ceil(_height))));
}

void CustomDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Once the two insets exceed the width, the rule becomes empty instead of getting a negative
    // width.
    painter.fillRect(QRectF(_indent, 0, std::max(0.0, width() - 2 * _indent), _height), _color);
}

CustomDividerBottomButton::CustomDividerBottomButton(QWidget *parent)
    : AdaptiveFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refreshPresentation();
}

int CustomDividerBottomButton::presentationFor() const
{
    return CustomSizeSelection::isMoreThen550(this) ? WidePresentation : NarrowPresentation;
}

void CustomDividerBottomButton::present(int presentation)
{
    setFixedHeight(presentation == NarrowPresentation ? 1 : 0);
}

void CustomDividerBottomButton::paintEvent(QPaintEvent *)
{
    if (presentation() != NarrowPresentation)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), KitColors::inactive);
}
