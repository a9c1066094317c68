/*
 * Puts one child widget into the card of a dialog frame; the layout call also makes the card its
 * parent.
 */
#include "common/pop_ups/empty_pop_up.h"

#include "common/pop_ups/dialog_card.h"

#include <QVBoxLayout>

EmptyPopUp::EmptyPopUp(QWidget *child, std::function<void()> onClose, QWidget *parent)
    : DialogFrame({.width = 560, .closeGap = 12, .onClose = std::move(onClose)}, parent)
{
    card()->setBordered(true);
    card()->body()->setContentsMargins(18, 18, 18, 18);
    card()->body()->addWidget(child);
}
