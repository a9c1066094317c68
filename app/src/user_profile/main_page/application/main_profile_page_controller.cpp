/*
 * Fills the profile menu's observable state and carries out its actions. At the start onInit
 * copies the e-mail and launches two coroutines that resolve the region and the language, each
 * from the stored code first, then from a locale, and at last from the head of its list. The open
 * methods go to named routes. Signing out passes through the dialog, which calls back into logout,
 * and isLoggingOut is raised while that runs.
 */
#include "user_profile/main_page/application/main_profile_page_controller.h"

#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/routes/route_names.h"
#include "company_form/application/logout/log_out.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "user_profile/application/main_menu_access.h"
#include "user_profile/main_page/presentation/log_out_dialog.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcProfile, "zelvane.profile")

const QString selectedRegionKey = QStringLiteral("selected_region");

// A stored value of another type reads as no value.
std::optional<QString> storedText(const QString &key)
{
    try {
        return Preferences::getString(key);
    } catch (const PreferenceError &error) {
        qCWarning(lcProfile).noquote() << key + QStringLiteral(" could not be read: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void open(const QString &route)
{
    // Without a navigator the request is dropped silently.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(route);
}

} // namespace

MainProfilePageController::MainProfilePageController() = default;
MainProfilePageController::~MainProfilePageController() = default;

void MainProfilePageController::onInit()
{
    userEmail = MainMenuAccess::instance().user().email;
    _load();
}

void MainProfilePageController::_load()
{
    launch(_loadRegion(), QStringLiteral("load the region"));
    launch(_loadLanguage(), QStringLiteral("load the language"));
}

QCoro::Task<> MainProfilePageController::_loadLanguage()
{
    const QString code = storedText(AppSession::selectedLanguageKey).value_or(AppLocale::computer().languageCode());
    // Only the wanted code is made canonical; the listed languages are compared as they stand, so
    // their codes must already be canonical to match.
    const QString canonical = AppLocale::canonicalLanguageCode(code);
    const auto &all = languages();
    const auto found = std::find_if(all.begin(), all.end(), [&canonical](const AppLanguage &language) {
        return language.locale.languageCode() == canonical;
    });
    // An unlisted code selects the first language, so the list must not be empty.
    selectedLanguage = found != all.end() ? *found : all.first();
    co_return;
}

QCoro::Task<> MainProfilePageController::_loadRegion()
{
    std::optional<QString> code = storedText(selectedRegionKey);
    // The locale stands in only when nothing is stored: a German locale for Germany gives the
    // territory code DE. A stored code that matches no region does not come back here but ends at
    // the first region below.
    if (!code && Translations::instance().hasLocale())
        code = AppLocale::canonicalCountryCode(QLocale::territoryToCode(Translations::instance().locale().territory()));
    const auto &all = regions();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&code](const AppRegion &region) { return code && region.code == *code; });
    selectedRegion = found != all.end() ? *found : all.first();
    co_return;
}

QString MainProfilePageController::shortCode() const
{
    const auto &language = selectedLanguage.value();
    return language ? AppLocale::canonicalLanguageCode(language->locale.languageCode()).toUpper() : QString();
}

std::optional<QString> MainProfilePageController::flagAsset() const
{
    const auto &region = selectedRegion.value();
    return region ? std::optional(region->flagPath) : std::nullopt;
}

void MainProfilePageController::openUserData()
{
    open(RouteName::userDataPage);
}

void MainProfilePageController::openLanguagePage()
{
    open(RouteName::languagePage);
}

void MainProfilePageController::openCountryPage()
{
    open(RouteName::regionPage);
}

void MainProfilePageController::showLogOutDialog()
{
    QPointer<MainProfilePageController> controller(this);
    // The e-mail is captured by value, so the dialog's builder needs no live controller to name
    // the account.
    const QString email = userEmail.value();
    showKitDialog([controller, email] { return new LogOutDialog(email, controller); });
}

QCoro::Task<> MainProfilePageController::logout()
{
    // Taken before the await, because the controller may be destroyed while the sign-out is
    // suspended. After it, members may be touched only when the guard still says alive.
    const auto alive = aliveGuard();
    isLoggingOut = true;
    try {
        co_await LogOut::logout();
    } catch (const std::exception &error) {
        qCWarning(lcProfile).noquote() << QStringLiteral("sign-out failed: ") + QString::fromUtf8(error.what());
    }
    // Reached after a caught failure too, so the flag does not stay raised and the user can try
    // again.
    if (alive())
        isLoggingOut = false;
}
