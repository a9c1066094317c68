/*
 * Passes its options on to the registry action button and keeps the label in the current language:
 * the base is built with a first label, and the effect, which reads the translation store, sets it
 * again after a language switch.
 */
#include "user_profile/main_page/presentation/settings_button_with_border_web.h"

#include "platform/translations/translations.h"
#include "user_profile/main_page/presentation/settings_button_with_border.h"

SettingsButtonWithBorderWeb::SettingsButtonWithBorderWeb(SettingsButtonWithBorderWebOptions options, QWidget *parent)
    : RegistryActionButton({.icon = SettingsButtonWithBorder::icon,
                            .label = translate(QStringLiteral("settings")),
                            .onTap = std::move(options.onTap),
                            .iconOnly = options.iconOnly,
                            .iconOnlyOnCompactMenu = options.compactWithSideMenu,
                            .size = options.size},
                           parent)
    , _retranslate(this, [this] { setLabel(translate(QStringLiteral("settings"))); })
{
}
