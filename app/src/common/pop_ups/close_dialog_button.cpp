/*
 * Sets up the round close button and its soft shadow.
 */
#include "common/pop_ups/close_dialog_button.h"

#include <QGraphicsDropShadowEffect>

// Radius 12 is half of size 24, which makes the box a circle.
CloseDialogButton::CloseDialogButton(std::function<void()> onPressed, QWidget *parent)
    : IconBoxButton(std::move(onPressed), {KitIcons::close, KitColors::black},
                    {.size = 24, .fill = KitColors::white, .radius = 12, .innerSpace = 0, .iconSize = 12}, parent)
{
    setObjectName(QStringLiteral("closeDialogButton"));
    auto *elevation = new QGraphicsDropShadowEffect(this);
    elevation->setBlurRadius(4);
    elevation->setOffset(0, 1);
    elevation->setColor(QColor(0, 0, 0, 50));
    // The button takes ownership of the effect here.
    setGraphicsEffect(elevation);
}
