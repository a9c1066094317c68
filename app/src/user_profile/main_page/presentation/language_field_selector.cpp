/*
 * Shows the selected language in the profile field and opens its menu. An effect reruns render
 * when the translations, the selection or the menu's open state change, while a tap hands the
 * field and the available height to the controller.
 */
#include "user_profile/main_page/presentation/language_field_selector.h"

#include "language_and_region/language/application/language_page_controller.h"
#include "platform/translations/translations.h"

// The controller must be set before the effect, because render reads it.
LanguageFieldSelector::LanguageFieldSelector(LanguagePageController &controller, QWidget *parent)
    : ProfileFieldSelector(parent)
    , _controller(&controller)
    , _effect(this, [this] { render(); })
{
}

void LanguageFieldSelector::render()
{
    if (!_controller)
        return;
    // Read through the translation store, so a language switch retranslates the field.
    const QString label = translate(QStringLiteral("interface_language"));
    const std::optional<AppLanguage> &language = _controller->selectedLanguage.value();
    setState(label, language ? language->name : label, QString(), _controller->isDropdownOpen.value());
}

void LanguageFieldSelector::openDropdown()
{
    if (_controller)
        _controller->buildLanguageDropdownDialog(this, _availableDropdownHeight());
}
