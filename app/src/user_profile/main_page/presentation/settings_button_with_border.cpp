#include "user_profile/main_page/presentation/settings_button_with_border.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/square_buttons/icon_box_button.h"

#include <QHBoxLayout>

SettingsButtonWithBorder::SettingsButtonWithBorder(QWidget *parent)
    : QWidget(parent)
{
    // Without an action the box lets taps through to the caller's tap area.
    auto *button = new BackgroundContainerButton(40, KitIcon{icon, KitColors::black}, {}, std::nullopt, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
}
