/*
 * Loads, changes and offers the interface language. At the start the selection comes from the
 * saved language, or from the computer's when none is usable. Choices from the list and from the
 * drop-down both pass through selectLanguage, which sets the selection and then lets sendLanguage
 * store it, pass it to the profile and switch the interface. The switch can rebuild the views that
 * started it, so the menu's callbacks check that the controller is still alive.
 */
#include "language_and_region/language/application/language_page_controller.h"

#include "common/session/preferences.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "language_and_region/language/application/language_choice.h"
#include "language_and_region/language/data/languages.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "common/session/supported_locales.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"

#include <QPointer>


namespace {

// The language the computer's own language points at: the first supported locale with
// that language, else English; the first entry when even that has no entry.
AppLanguage computerLanguage()
{
    const QString computer = AppLocale::computer().languageCode();
    QString match = QStringLiteral("en");
    for (const AppLocale &locale : supportedLocales()) {
        if (locale.languageCode() == computer) {
            match = locale.languageCode();
            break;
        }
    }
    // A supported locale whose language is not in languages() finds nothing here and gets the
    // first entry, English.
    return languageWithCode(match).value_or(languages().first());
}

} // namespace

void LanguagePageController::onInit()
{
    launch(_initializeSelectedLanguage(), QStringLiteral("load the saved language"));
}

QCoro::Task<> LanguagePageController::_initializeSelectedLanguage()
{
    try {
        const std::optional<QString> language = Preferences::getString(QStringLiteral("selected_language"));
        const std::optional<QString> country = Preferences::getString(QStringLiteral("selected_country"));
        // Both values must be present, though only the language code decides: "pt" selects
        // Português whatever the country. A code without an entry falls through to the computer's
        // language.
        if (language && country) {
            if (auto saved = languageWithCode(AppLocale::canonicalLanguageCode(*language))) {
                selectedLanguage = *saved;
                co_return;
            }
        }
        selectedLanguage = computerLanguage();
    } catch (const std::exception &error) {
        // A broken store leaves the page without a selection.
        qCWarning(lcLanguageChoice) << "The saved language could not be read:" << error.what();
    }
    co_return;
}

void LanguagePageController::showLoadingDialog()
{
    showLoadingContainer();
}

QCoro::Task<> LanguagePageController::selectLanguage(AppLanguage language)
{
    // Set before the change is tried, so a failed change leaves the new language selected.
    selectedLanguage = language;
    co_await sendLanguage(std::move(language));
}

QCoro::Task<> LanguagePageController::sendLanguage(AppLanguage language)
{
    showLoadingDialog();
    try {
        // Storing comes before applying: when the store throws, neither the profile nor the
        // interface has switched yet.
        LanguageChoice::save(language);
        ControllerRegistry &registry = ControllerRegistry::instance();
        // The profile's controller may not be registered; the language changes without it all the
        // same.
        if (registry.isRegistered<MainProfilePageController>())
            registry.find<MainProfilePageController>()->selectedLanguage = language;
        LanguageChoice::apply(language);
    } catch (const std::exception &error) {
        qCWarning(lcLanguageChoice) << "The language could not be changed:" << error.what();
        hideLoadingDialog();
        showAnimatedContainer(false);
    }
    hideLoadingDialog();
    co_return;
}

void LanguagePageController::buildLanguageDropdownDialog(QWidget *anchor, double maxHeight)
{
    isDropdownOpen = true;
    const auto alive = aliveGuard();
    // The field may be destroyed while the menu is open or during the language switch; the pointer
    // then turns null, which clearFocusOf accepts.
    QPointer field(anchor);
    DropdownOptions options{.maxDropdownHeight = maxHeight, .onDismissed = [this, alive] {
                                if (alive())
                                    isDropdownOpen = false;
                            }};
    buildCustomDropdownDialogBuilder<AppLanguage>(
        anchor,
        [this, alive](const AppLanguage &language) {
            return alive() && selectedLanguage.value() && selectedLanguage.value()->code == language.code;
        },
        [](int index) { return languages().at(index); }, int(languages().size()),
        [](int index) { return languages().at(index).name; },
        [this, alive, field](const AppLanguage &language) {
            if (!alive())
                return;
            launch(selectLanguage(language), QStringLiteral("choose the language"));
            // A QCoro task starts running at the call, so the interface may already have been
            // rebuilt here and this controller deleted with it. Its members may be touched only
            // after a second check.
            if (!alive())
                return;
            isDropdownOpen = false;
            clearFocusOf(field);
        },
        std::move(options));
}
