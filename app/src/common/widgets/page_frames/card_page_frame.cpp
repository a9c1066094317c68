/*
 * Keeps one content widget and two views in a stack, and reparents the content into the view about
 * to be shown. Subclasses choose between showNarrow and showWide; the wide view joins the stack on
 * first use.
 */
#include "common/widgets/page_frames/card_page_frame.h"

#include <QStackedLayout>
#include <QVBoxLayout>

CardPageFrame::CardPageFrame(QWidget *child, QWidget *parent)
    : AdaptiveFrame(parent)
    , _child(child)
    , _stack(new QStackedLayout(this))
    , _narrow(new QWidget)
    , _narrowLayout(new QVBoxLayout(_narrow))
{
    _narrowLayout->setContentsMargins(0, 0, 0, 0);
    _stack->addWidget(_narrow);
}

void CardPageFrame::showNarrow()
{
    if (_child)
        moveContent(_child, _narrowLayout);
    _stack->setCurrentWidget(_narrow);
}

void CardPageFrame::showWide(QWidget *wideView, QBoxLayout *target)
{
    if (_stack->indexOf(wideView) < 0)
        _stack->addWidget(wideView);
    // Content already standing in the target's widget stays there, so showing the wide view again
    // does not move it.
    if (_child && _child->parentWidget() != target->parentWidget())
        moveContent(_child, target);
    _stack->setCurrentWidget(wideView);
}
