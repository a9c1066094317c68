#include "routes.h"

#include "platform/navigation/page_spec.h"
#include "common/widgets/placeholder_page.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/presentation/language_page.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "language_and_region/region/presentation/region_page.h"
#include "login/application/email_validator.h"
#include "login/application/user_login_controller.h"
#include "login/presentation/sign_in_pages.h"
#include "main_menu/application/code_input_bottom_sheet_controller.h"
#include "main_menu/presentation/code_input/code_input_page.h"
#include "notification/application/notification_page_controller.h"
#include "notification/presentation/notification_page.h"
#include "onboarding/application/onboarding_controller.h"
#include "platform/controllers/controller_registry.h"
#include "registration/application/code_validator.h"
#include "registration/application/company_controller.h"
#include "registration/application/registration_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_functionality_page_controller.h"
#include "registration/purposes_for_registration/purposes_for_registration_reasons_page_controller.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"
#include "user_profile/main_page/presentation/main_profile_page.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"
#include "wizard/co2_generator_controller.h"
#include "wizard/shelving_controller.h"
#include "wizard/size_fill_controller.h"
#include "wizard/subtype_of_warmhouse_controller.h"
#include "wizard/type_of_warmhouse_controller.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"
#include "wizard/water_container_controller.h"
#include "wizard/wizard_pages.h"

namespace {

using Mode = ControllerRegistration::Mode;

// A controller registered lazily by the route.
ControllerRegistration lazy(const char *missingController)
{
    return ControllerRegistration::standIn(QString::fromLatin1(missingController), Mode::Lazy);
}

// Every opening gets a new controller: one already registered is deleted first.
ControllerRegistration fresh(const char *missingController)
{
    return ControllerRegistration::standIn(QString::fromLatin1(missingController), Mode::LazyAfterDeleting);
}

ControllerRegistration recreatable(const char *missingController)
{
    return ControllerRegistration::standIn(QString::fromLatin1(missingController), Mode::LazyRecreatable);
}

// A page that is not built yet; its builder first looks up `lookUpFirst`.
PageSpec page(const char *pageName, QList<ControllerRegistration> lookUpFirst = {})
{
    return {QString::fromLatin1(pageName), {}, std::move(lookUpFirst)};
}

AppRoute route(const char *name, PageSpec page, QList<ControllerRegistration> binding = {},
               RouteTransition transition = RouteTransition::Default)
{
    return {QString::fromLatin1(name), std::move(page), std::move(binding), transition};
}

QList<AppRoute> buildRoutes()
{
    const auto sizeFill = ControllerRegistration::of<SizeFillController>(Mode::AtOnceReplacing,
                                                                        QString::fromLatin1(SizeFillController::routeTag));
    const auto mainMenuFirst = QList{mainMenuController(Mode::Lazy)};
    // The wide profile is the whole profile: its language, region and log-out parts start
    // with the page.
    PageSpec wideProfile = userDataPage();
    wideProfile.build = [](ControllerRegistry &registry) -> QWidget * {
        return new UserDataPage(*registry.find<UserDataController>(),
                                {registry.find<LanguagePageController>(), registry.find<RegionPageController>()});
    };
    wideProfile.lookUpFirst = {ControllerRegistration::of<RegionPageController>(Mode::Lazy),
                               ControllerRegistration::of<LanguagePageController>(Mode::Lazy),
                               ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)};
    return {
        route("/startPage", SignInPages::startPage()),
        route("/onboardingPage", SignInPages::onboardingPage(), {ControllerRegistration::of<OnboardingController>(Mode::Lazy)},
              RouteTransition::None),
        route("/registrationPage", SignInPages::registrationPage(), {ControllerRegistration::of<RegistrationController>(Mode::Lazy)}),
        route("/loginPage", loginPage(), {loginPageController(Mode::Lazy)}),
        route("/emailInputLoginPage", SignInPages::emailInputPage(),
              {ControllerRegistration::of<UserLoginController>(Mode::Lazy),
               ControllerRegistration::of<EmailValidator>(Mode::Lazy)}),
        route("/codePage", SignInPages::codePage(), {ControllerRegistration::of<CodeValidator>(Mode::Lazy)}),
        route("/companyPage", SignInPages::companyPage(), {ControllerRegistration::of<CompanyController>(Mode::Lazy)}),
        route("/fillSizes", fillingSizePageSpec(), {sizeFill}),
        route("/warmhouseName", warmhouseNamePageSpec(), {ControllerRegistration::of<WarmhouseNameController>(Mode::Lazy)}),
        route("/warmhouseLocation", warmhouseLocationPageSpec(), {ControllerRegistration::of<WarmhouseLocationController>(Mode::Lazy)}),
        route("/typeOfWarmhousePage", typeOfWarmhousePageSpec(), {ControllerRegistration::of<TypeOfWarmhouseController>(Mode::Lazy)}),
        route("/subtypeOfWarmhousePage", subtypeOfWarmhousePageSpec(), {ControllerRegistration::of<SubtypeOfWarmhouseController>(Mode::Lazy)}),
        route("/shelvingPage", shelvingPageSpec(), {ControllerRegistration::of<ShelvingController>(Mode::Lazy)}),
        route("/waterContainerPage", waterContainerPageSpec(), {ControllerRegistration::of<WaterContainerController>(Mode::Lazy)}),
        route("/theCO2GeneratorPage", co2GeneratorPageSpec(), {ControllerRegistration::of<CO2GeneratorController>(Mode::Lazy)}),
        route("/chooseTechnology", page("CultivationTechnologyPage"), {fresh("CultivationTechnologyPageController")}),
        route("/searchCrops", page("SelectCrop", {lazy("KindsSearchController")}), {fresh("KindsSearchController")}),
        route("/selectTechMapPage", page("SelectTechMapPage"), {fresh("TechmapController")}),
        route("/chooseStepTechMapPage", page("ChooseStepTechMapPage"), {fresh("ChooseStepController")}),
        route("/changeStepTechMapPage", page("ChangeTechmapStepPage"), {lazy("ChangeStepController")}),
        route("/sectionNamePage", page("SectionNamePage"), {fresh("SectionNamePageController")}),
        route("/mainMenuPage", mainMenuPage(), {mainMenuController(Mode::Lazy)}),
        route("/companyFormPage", page("CompanyFormPage", mainMenuFirst), {lazy("CompanyFormController")}),
        route("/companyCommandPage", page("CompanyCommandPage", mainMenuFirst), {lazy("CompanyCommandPageController")}),
        route("/employeeProfileMobilePage", page("EmployeeProfileMobilePage"),
              {lazy("EmployeeProfileMobilePageController")}),
        route("/addCompanyPage", page("AddCompanyPage"), {lazy("AddCompanyPageController")}),
        route("/innerPage", page("InnerPage"),
              {lazy("InnerGrowingAreaPageController"), lazy("InnerHousekindPageController"),
               lazy("JournalPageController"), lazy("JournalPageCalendarController"), lazy("ControlPageController"),
               lazy("HouseholdRegistryPageController"), lazy("HouseholdRegistryTablePageController"),
               lazy("HouseholdRegistrySettingsPageController"), lazy("MonitoringTableController")}),
        route("/warmhousePage", page("WarmhouseLayout")),
        route("/sensorsPage", page("SensorsLayout"), {lazy("SensorPageController")}),
        route("/addSensorPage", page("AddSensorPage")),
        route("/connectionPage", page("ConnectionSensorWithDataPage")),
        route("/groupSensorChartPage", page("GroupSensorChartPage"), {lazy("SpecificMarkChartPageController")}),
        route("/dayNightPage", page("DayNightPage"), {recreatable("DayNightPageController")}),
        route("/calendarDatePickerPage", page("CalendarDatePickerPage"), {lazy("CalendarDatePickerPageController")}),
        route("/taskForDayPage", page("TaskForDayPage", {lazy("TaskForDayPageController")}),
              {lazy("TaskForDayPageController")}),
        route("/noteInnerPage", page("NoteInnerPage", {lazy("NoteInnerPageController")}),
              {lazy("NoteInnerPageController")}),
        route("/addControlDevicePage", page("AddControlDevicePage"), {lazy("AddControlDevicePageController")}),
        route("/deviceGeneratingPage", page("DeviceGeneratingPage"), {lazy("DeviceGeneratingPageController")}),
        route("/scheduledBasedSettingsPage", page("ScheduledBasedSettingsPage"),
              {lazy("ScheduledBasedAutomatizationSettingsPageController")}),
        route("/timeAndDurationSelectionPage", page("TimeAndDurationSelectionPage"),
              {lazy("TimeAndDurationSelectionPageController")}),
        route("/innerDeviceByTypePage", page("InnerDeviceByTypePage"), {lazy("InnerDeviceByTypePageController")}),
        route("/settingsPageForDeviceByTypePage", page("SettingsPageForDeviceByTypePage"),
              {lazy("SettingsPageForDeviceByTypePageController")}),
        route("/radavivuvUettingsPage", page("RadavivuvUettingsPage"), {lazy("RadavivuvUettingsPageController")}),
        route("/controlUnitSettingsPage", page("ControlUnitSettingsPage")),
        route("/sectionSensorsSettingsPage", page("SectionSensorsSettingsPage")),
        route("/weatherServiceSettingsPage", page("WeatherServiceSettingsPage"),
              {lazy("RadavivuvUettingsPageController")}),
        route("/taskModulePage", page("TaskModulePage"), {lazy("TaskModulePageController")}),
        route("/taskModuleLoadingPage", page("TaskModuleLoadingPage"), {lazy("TaskModuleLoadingPageController")}),
        route("/companyConfirmationCodePage", page("CompanyConfirmationCodePage"),
              {lazy("CompanyDeleteConfirmPageController")}),
        route("/sensorSettingsPage", page("SensorSettingsPage"), {lazy("SensorSettingsPageController")}),
        route("/lightingPage", page("LightingPage"), {lazy("LightingPageController")}),
        route("/storiesPage", page("StoryScreen"), {lazy("StoryController")}),
        route("/connectionViaZigBeePage", page("ConnectionViaZigBeePage"), {lazy("ConnectionViaZigBeeController")}),
        route("/connectControlBoxPage", page("ConnectControlBoxPage"), {lazy("ConnectControlBoxController")}),
        route("/connectControlBoxPageWifiSelection", page("WifiSelectionPage"), {lazy("WifiSelectionController")}),
        route("/wifiLoginAndPasswordInputPage",
              page("WifiLoginAndPasswordPage", {lazy("WifiNameAndPasswordPageController")}),
              {lazy("WifiNameAndPasswordPageController")}),
        route("/controlBoxConnectionSelectionPage", page("ControlBoxConnectionSelectionPage"),
              {lazy("ControlBoxConnectionSelectionPageController")}),
        route("/connectionProcessPage", page("ConnectionProcessPage"), {lazy("ConnectionProcessPageController")}),
        route("/controlBoxByCablePage", page("ControlBoxByCablePage"), {lazy("ControlBoxByCablePageController")}),
        route("/selectCurrentConnectionTypePage", page("SelectCurrentConnectionTypePage"),
              {lazy("SelectCurrentConnectionTypePageController")}),
        route("/changeConnectionTypePage", page("ChangeConnectionTypePage"),
              {lazy("ChangeConnectionTypePageController")}),
        route("/connectionInstructionPage", page("ConnectionInstructionPage"),
              {lazy("ConnectionInstructionPageController")}),
        route("/purposesForRegistrationFunctionalityPage", SignInPages::purposesForRegistrationFunctionalityPage(),
              {ControllerRegistration::of<PurposesForRegistrationFunctionalityPageController>(Mode::Lazy)}),
        route("/purposesForRegistrationReasonsPage", SignInPages::purposesForRegistrationReasonsPage(),
              {ControllerRegistration::of<PurposesForRegistrationReasonsPageController>(Mode::Lazy)}),
        route("/aiChatInstructionPage", page("AiChatInstructionPage"), {lazy("AiChatInstructionPageController")}),
        route("/aiChatCropSelectionPage", page("AiChatCropSelectionPage"),
              {lazy("AiChatCropSelectionPageController")}),
        route("/aiChatPage", page("AiChatPage"), {lazy("AiChatPageController")}),
        route("/chartForAllSensorsPage", page("ChartForAllSensorsPage"), {lazy("ChartForAllSensorsPageController")}),
        route("/sensorProblemsGuidePage", page("SensorProblemsGuidePage"),
              {lazy("SensorProblemsGuidePageController")}),
        route("/regionPage", pageOn<RegionPage, RegionPageController>("RegionPage"),
              {ControllerRegistration::of<RegionPageController>(Mode::Lazy)}),
        route("/languagePage", pageOn<LanguagePage, LanguagePageController>("LanguagePage"),
              {ControllerRegistration::of<LanguagePageController>(Mode::Lazy)}),
        route("/userDataPage", userDataPage(), {ControllerRegistration::of<UserDataController>(Mode::Lazy)}),
        route("/userDataPageWeb", wideProfile,
              {ControllerRegistration::of<UserDataController>(Mode::Lazy),
               ControllerRegistration::of<RegionPageController>(Mode::Lazy),
               ControllerRegistration::of<LanguagePageController>(Mode::Lazy),
               ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)}),
        route("/mainProfilePage", pageOn<MainProfilePage, MainProfilePageController>("MainProfilePage"),
              {ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)}),
        route("/codeInputPage", pageOn<CodeInputPage, CodeInputBottomSheetController>("CodeInputPage"),
              {ControllerRegistration::of<CodeInputBottomSheetController>(Mode::Lazy)}),
        route("/addTaskPage", page("AddTaskPage"), {lazy("AddTaskPageController")}),
        route("/taskDetail", page("TaskDetailPage"), {lazy("TaskDetailPageController")}),
        route("/dayTaskDetail", page("DayTaskDetailPage"), {lazy("DayTaskDetailPageController")}),
        route("/fastNotePage", page("FastNotePage"), {lazy("FastNotePageController")}),
        route("/indicatorsSettingsPage", page("IndicatorsSettingsPage"), {lazy("IndicatorsSettingsPageController")}),
        route("/notificationPage", pageOn<NotificationPage, NotificationPageController>("NotificationPage"),
              {ControllerRegistration::of<NotificationPageController>(Mode::Lazy)}),
        route("/changeTechmapNamePage", page("ChangeTechmapNamePage"), {lazy("ChangeTechmapNamePageController")}),
        route("/changeKindSignsPage", page("ChangeKindSignsPage"), {lazy("ChangeKindSignsPageController")}),
        route("/tankDetailedPage", page("TankDetailedPage"), {lazy("TankDetailedPageController")}),
        route("/diseasesAndPestsDetailedPage", page("DiseasesAndPestsDetailedPage"),
              {lazy("DiseasesAndPestsDetailedPageController")}),
        route("/pppDetailedPage", page("PppDetailedPage"), {lazy("PppDetailedPageController")}),
        route("/pppSettingsPage", page("PppSettingsPage"), {lazy("PppSettingsPageController")}),
    };
}

} // namespace

RouteDefinition AppRoute::definition(ControllerRegistry &registry) const
{
    RouteDefinition result{.name = name, .transition = transition};
    if (!binding.isEmpty()) {
        result.binding = [&registry, registrations = binding] {
            for (const auto &registration : registrations)
                registration.apply(registry);
        };
    }
    result.page = [&registry, page = page, registrations = binding, routeName = name]() -> QWidget * {
        for (const auto &controller : page.lookUpFirst)
            controller.find(registry);
        if (!page.isPlaceholder())
            return page.build(registry);
        // A page not built yet stands in with its name; it uses the controllers its route
        // registered, as the real page will, so they are created and later released.
        for (const auto &controller : registrations)
            controller.find(registry);
        return new PlaceholderPage(page.pageName, routeName);
    };
    return result;
}

const QList<AppRoute> &getRadavivuvuPages()
{
    static const QList<AppRoute> routes = buildRoutes();
    return routes;
}
