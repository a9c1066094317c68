#include "app/app_wiring.h"

#include "app/add_box_wiring.h"
#include "app/company_wiring.h"
#include "app/analytics_chart_wiring.h"
#include "app/inner_page_wiring.h"
#include "app/kit_services.h"
#include "app/link_receiver.h"
#include "app/sensors_wiring.h"
#include "app/backend_trust.h"
#include "app/clock_shift.h"
#include "app/open_main_menu.h"
#include "app/session_end_steps.h"
#include "app/tech_map_wiring.h"
#include "app/crop_wiring.h"
#include "analytics/analytics_events.h"
#include "common/session/app_session.h"
#include "common/pop_ups/location_permission.h"
#include "common/pop_ups/popup_manager.h"
#include "common/connectivity/my_connectivity.h"
#include "common/connectivity/network_status_notifier.h"
#include "common/data/api_client.h"
#include "common/data/token_storage.h"
#include "common/database/hive_database.h"
#include "common/domain/support/network_image_cache.h"
#include "common/domain/support/no_access_popup.h"
#include "common/models/indicator.h"
#include "common/pop_ups/connectivity_dialogs.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/links/url_launcher.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/text_fields/limited_input_field.h"
#include "common/widgets/video/qt_video_player_controller.h"
#include "company_form/application/logout/log_out.h"
#include "company_form/company_command_settings/add_employee_dialog.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "device_position/device_position.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/application/main_menu_no_access.h"
#include "main_menu/application/main_menu_user_intake.h"
#include "main_menu/application/registered_main_menu_access.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/pictures/heif_pictures.h"
#include "platform/translations/translations.h"
#include "platform/async/launch.h"
#include "wizard/location_video_guide_dialog.h"

#include "build_settings.h"

#include <QCoreApplication>

namespace {

// What the providers call on a 403: the pop-up for the role the main menu has selected.
class RoleNoAccessPopup final : public NoAccessPopup {
public:
    void showNoAccessForThisRole() override { PopupManager::showNoAccessForThisRole(); }
};

// The backend client's time-outs: 50 s, unless ZELVANE_BACKEND_TIMEOUT_MS names other ones (the
// end-to-end tests make a slow reply outlast it in seconds, not minutes).
ApiClientOptions backendClientOptions()
{
    ApiClientOptions options;
    bool given = false;
    const int timeout = qEnvironmentVariableIntValue("ZELVANE_BACKEND_TIMEOUT_MS", &given);
    if (given && timeout > 0) {
        options.connectTimeout = std::chrono::milliseconds(timeout);
        options.receiveTimeout = std::chrono::milliseconds(timeout);
    }
    return options;
}

// The main menu reloads when the connection comes back, while one exists and is open.
// The registry travels into the frame by value, so nothing of the caller must outlive it.
QCoro::Task<> reloadMainMenu(ControllerRegistry *registry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->reloadPage();
}

// The open inner page reloads after a network change while it is the visible page.
void reloadVisibleInnerPage(ControllerRegistry *registry)
{
    if (!registry->isCreated<InnerGrowingAreaPageController>())
        return;
    InnerGrowingAreaPageController *page = registry->find<InnerGrowingAreaPageController>();
    if (!page->isClosed() && page->isPageVisible.value())
        page->reloadPage();
}

// The staff pages read the signed-in user and leave a company through the main menu; the
// main menu's "add employee" opens the staff area's invitation dialog.
void installStaffHooks(ControllerRegistry &registry)
{
    StaffPageHooks &staff = StaffPageHooks::installed();
    staff.currentUserId = [controllers = &registry]() -> QString {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->userId.value() : QString();
    };
    staff.leaveCompany = [controllers = &registry](const MeRoleEntry &entry) {
        if (MainMenuController *menu = openMainMenu(*controllers))
            menu->leaveCompany(entry);
    };
    staff.showVideoGuide = [](const QString &asset) { LocationVideoGuideDialog::show(asset); };
    MainMenuHooks::installed().showAddEmployeeDialog = [](const QString &companyId, const QString &companyName) {
        launch(showAddEmployeeDialog(companyId, companyName), QStringLiteral("show the invitation dialog"));
    };
}

} // namespace

void installAppServices(Engine &engine, ControllerRegistry &registry)
{
    // First: every connection made from here on must know the extra root, if one is named, and
    // every time read must come from the clock a test run chose.
    BackendTrust::installFromEnvironment();
    ClockShift::installFromEnvironment();
    TranslationLookup::install([](const QString &key) { return translate(key); });
    // The package's version, as the title of the wide main menu shows it.
    QCoreApplication::setApplicationVersion(QString::fromLatin1(build::appVersion));

    ApiClient::install(std::make_unique<ApiClient>(backendClientOptions()));
    ApiClient::instance().setSessionEnd([] { return LogOut::logout(); });
    AppSession::setAccessTokenSource([] { return TokenStorage::token(); });
    LogOut::install(std::make_unique<LogOut>(sessionEndSteps(registry)));
    ImageCache::install(std::make_unique<NetworkImageCache>());
    installKitServices();
    HiveDatabase::setDefaultMarkPosition(&IndicatorHelper::getPosition);

    NoAccessPopup::install(std::make_unique<RoleNoAccessPopup>());
    MainMenuNoAccess::install(registry);
    MainMenuUserIntake::install(registry);
    MainMenuAccess::install(std::make_unique<RegisteredMainMenuAccess>(registry));
    installInnerPageHooks(registry);
    installSensorsHooks(registry);
    installAddBoxHooks(registry);
    installTechMapHooks(registry);
    installCropHooks(registry);
    installAnalyticsChartHooks(registry);
    installStaffHooks(registry);
    installCompanyHooks(registry);
    InnerPageHooks::installed().requireAll();
    NetworkStatusNotifier::setReloadTargets({
        .registrationFinished = [] { return AppSession::sessionRegistrationFinished(); },
        .reloadVisibleInnerPage = [controllers = &registry] { reloadVisibleInnerPage(controllers); },
        .reloadMainMenu = [controllers = &registry] { return reloadMainMenu(controllers); },
    });

    // The connectivity checks explain a negative answer; the location service is the system's.
    // Connecting a control unit asks for no location here: the unit lists the networks itself.
    MyConnectivity::setServices({.showNoWifiDialog = &showNoWifiDialog,
                                 .showNoLocationDialog = &showNoLocationDialog,
                                 .isLocationServiceEnabled = {},
                                 .controlUnitRoadNeedsLocation = false});

    // Every name field with a limit records reaching it, whichever screen holds the field.
    LimitedInputField::installLimitReport(&AnalyticsRegistrationRepository::inputLimitChanged);

    // The platform's own services.
    Permissions::install(std::make_unique<DesktopPermissions>());
    DevicePosition::install(std::make_unique<QtDevicePosition>());
    UrlLauncher::install(std::make_unique<DesktopUrlLauncher>());
    VideoPlayerFactory::install(
        [](const QString &address) { return std::make_unique<QtVideoPlayerController>(address); });
    // HEIC and HEIF pictures open like any other; the decoder itself loads with the first one.
    HeifPictures::install();
    // Links from the command line and from later starts reach the deep-link controller.
    installLinkReceiver(registry);

    // Screens that test the window size without a widget of their own read this view.
    CustomSizeSelection::setNavigatorContext(engine.view());
}
