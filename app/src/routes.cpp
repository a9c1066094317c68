/*
 * Lists the pages of the application in one table and turns each entry into a definition for
 * navigation. buildRoutes pairs a route name with a page specification and the controllers to
 * register; getRadavivuvuPages builds that table once and hands out the same list afterwards.
 * AppRoute::definition then binds an entry to a controller registry through two functions, one
 * that applies the registrations and one that makes the page widget. Page making looks controllers
 * up, so the registrations a page relies on must have been applied before it. A page without a
 * builder is shown as a placeholder.
 */
#include "routes.h"

#include "add_box/application/connect_control_box_controller.h"
#include "add_box/application/connection_process_page_controller.h"
#include "add_box/application/connection_type_controllers.h"
#include "add_box/application/control_box_by_cable_page_controller.h"
#include "add_box/application/wifi_name_and_password_page_controller.h"
#include "add_box/application/wifi_selection_controller.h"
#include "add_box/presentation/connect_control_box_page.h"
#include "add_box/presentation/connection_process_page.h"
#include "add_box/presentation/connection_type_pages.h"
#include "add_box/presentation/control_box_by_cable_page.h"
#include "add_box/presentation/wifi_pages.h"
#include "add_box/stories/story_screen.h"
#include "ai_assistant/application/ai_chat_controllers.h"
#include "ai_assistant/application/task_module_controllers.h"
#include "ai_assistant/presentation/ai_chat_pages.h"
#include "ai_assistant/presentation/task_module_pages.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "crop/application/cultivation_technology_page_controller.h"
#include "crop/application/kinds_search_controller.h"
#include "crop/application/section_name_page_controller.h"
#include "crop/application/techmap_controller.h"
#include "crop/presentation/cultivation_technology_page.h"
#include "crop/presentation/section_name_page.h"
#include "crop/presentation/select_crop_page.h"
#include "crop/presentation/select_tech_map_page.h"
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/page_on.h"
#include "common/widgets/placeholder_page.h"
#include "company_form/company_command_settings/company_command_page.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/employee_profile_mobile_page.h"
#include "company_form/company_command_settings/employee_profile_mobile_page_controller.h"
#include "inner_page/indicators_settings_page/application/indicators_settings_page_controller.h"
#include "inner_page/indicators_settings_page/views/indicators_settings_list.h"
#include "company_form/company_delete_confirm/company_confirmation_code_page.h"
#include "company_form/company_delete_confirm/company_delete_confirm_page_controller.h"
#include "company_form/company_settings/company_form_controller.h"
#include "company_form/company_settings/company_form_page.h"
#include "inner_page/inner_page_pages.h"
#include "inner_page/page/control/control_pages.h"
#include "add_control_device/add_device/add_device_pages.h"
#include "add_control_device/device_automatization_settings/device_automatization_pages.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_routes.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_calendar_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/application/fast_note_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_page.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/fast_note_page.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/note_inner_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/task_for_day_page.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "inner_page/page/warmhouse_settings_page/views/settings_pages.h"
#include "inner_page/monitoring_table/monitoring_table_pages.h"
#include "language_and_region/language/application/language_page_controller.h"
#include "language_and_region/language/presentation/language_page.h"
#include "language_and_region/region/application/region_page_controller.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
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
#include "registration/add_company/add_company_page.h"
#include "registration/add_company/add_company_page_controller.h"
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
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/presentation/choose_step_tech_map_page.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/application/diseases_and_pests/diseases_and_pests_detailed_page_controller.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/application/recipes/tank_detailed_page_controller.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/techmap_name/change_techmap_name_page_controller.h"
#include "tech_maps/application/ppp/ppp_detailed_page_controller.h"
#include "tech_maps/application/ppp/ppp_settings_page_controller.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "tech_maps/presentation/ppp/ppp_detailed_page.h"
#include "tech_maps/presentation/ppp/ppp_settings_page.h"
#include "tech_maps/presentation/diseases_and_pests/diseases_and_pests_detailed_page.h"
#include "tech_maps/presentation/kind_signs/change_kind_signs_page.h"
#include "tech_maps/presentation/recipes/tank_detailed_page.h"
#include "tech_maps/presentation/stage_editor/change_step_page.h"
#include "tech_maps/presentation/techmap_name/change_techmap_name_page.h"

namespace {

using Mode = ControllerRegistration::Mode;

// Fills one table entry. A route without a binding registers no controllers of its own, which
// suits pages that need none or use controllers registered elsewhere. The defaults keep the common
// entry down to a name, a page and its controller.
AppRoute route(const QString &name, PageSpec page, QList<ControllerRegistration> binding = {},
               RouteTransition transition = RouteTransition::Default)
{
    // The braces fill AppRoute by position, so this order has to match the order of its fields; a
    // field added in the middle there must be added here as well.
    return {name, std::move(page), std::move(binding), transition};
}

// A company page (staff, settings, add company, deletion code); the main menu is looked up
// first: the pages read the signed-in user and the role's rights through it.
template<typename Page, typename PageController>
PageSpec companyPage(const char *pageName, QList<ControllerRegistration> lookUpFirst)
{
    // Starts from the same pageOn specification the ordinary pages use and adds the early look-ups
    // to it, so a company page differs from the others just in that list.
    PageSpec spec = pageOn<Page, PageController>(pageName);
    // definition() looks these up before it builds the page, so they are there when the page's
    // constructor runs. The list is for looking up and not for registering: the company routes
    // bind their own controller alone, and the main menu's registration is applied by the
    // mainMenuPage route.
    spec.lookUpFirst = std::move(lookUpFirst);
    return spec;
}

// Prepares the registrations and the two page specifications that need more than one expression,
// then returns the whole table. Nothing here touches a registry: the entries describe controllers
// and pages, and work starts when the functions made by definition() are called. A new page needs
// a route name, a page specification and, if it looks up controllers of its own, their
// registrations in the same entry.
QList<AppRoute> buildRoutes()
{
    // The one registration written out here that takes a tag besides its mode, and the one that
    // uses AtOnceReplacing. The tag comes from the controller class, so this table and other users
    // of the tag share one definition of it.
    const auto sizeFill = ControllerRegistration::of<SizeFillController>(Mode::AtOnceReplacing,
                                                                        QString::fromLatin1(SizeFillController::routeTag));
    // One list for the four company routes, so they agree on what is looked up before their page.
    // It holds a single registration and goes into lookUpFirst, not into a binding.
    const auto mainMenuFirst = QList{mainMenuController(Mode::Lazy)};
    // The inner page's tabs that are not built yet stand for views that use their
    // controllers, so the page creates them as those views will.
    const QList<ControllerRegistration> innerPageControllers{
        innerGrowingAreaPageController(Mode::Lazy),      ControllerRegistration::of<InnerHousekindPageController>(Mode::Lazy),
        ControllerRegistration::of<JournalPageController>(Mode::Lazy),
        controlPageController(Mode::Lazy),               ControllerRegistration::of<HouseholdRegistryPageController>(Mode::Lazy),
        ControllerRegistration::of<HouseholdRegistryTablePageController>(Mode::Lazy),
        ControllerRegistration::of<HouseholdRegistrySettingsPageController>(Mode::Lazy),
        monitoringTableController(Mode::Lazy)};
    // A local copy of the specification, so the list set on the next line belongs to this table's
    // entry.
    PageSpec innerPage = innerPageSpec();
    // The eight controllers are looked up in this order before the inner page is built. The same
    // eight are part of the binding below, which registers them; a controller added to the
    // look-ups through the shared list is therefore registered as well.
    innerPage.lookUpFirst = innerPageControllers;
    // The journal's day-by-day calendar controller is registered with them, but no view looks
    // it up, so the page does not create it.
    QList<ControllerRegistration> innerPageBinding = innerPageControllers;
    // Index 3 places the calendar controller right after JournalPageController, which stands at
    // index 2, and before the control page's controller. The position counts from the start of the
    // list above, so an entry added or removed before it moves this place. The insert works on a
    // copy: the binding has nine registrations, while the look-ups keep their eight.
    innerPageBinding.insert(3, ControllerRegistration::of<JournalPageCalendarController>(Mode::Lazy));
    // The wide profile is the whole profile: its language, region and log-out parts start
    // with the page.
    PageSpec wideProfile = userDataPage();
    // Replaces just the builder of the specification; the other fields stay as userDataPage() gave
    // them. The narrow profile's entry calls userDataPage() again and so keeps its own builder.
    // The function captures nothing and gets the registry as a parameter, so it can be stored in a
    // table that belongs to no registry.
    wideProfile.build = [](ControllerRegistry &registry) -> QWidget * {
        // UserDataController is dereferenced at once, so it has to be registered by then; the
        // userDataPageWeb entry does this in its binding. The other two are passed as pointers,
        // language first and region second, and the order in the braces has to stay so.
        return new UserDataPage(*registry.find<UserDataController>(),
                                {registry.find<LanguagePageController>(), registry.find<RegionPageController>()});
    };
    // These are looked up before the builder runs. MainProfilePageController is not passed to the
    // page by the builder, so without its place in this list nothing in this entry would look it
    // up. UserDataController is missing here because the builder asks for it itself. The three are
    // also in the binding of the userDataPageWeb entry, and a controller added here needs a place
    // there too.
    wideProfile.lookUpFirst = {ControllerRegistration::of<RegionPageController>(Mode::Lazy),
                               ControllerRegistration::of<LanguagePageController>(Mode::Lazy),
                               ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)};
    // An entry reads as name, page and controllers. The mode stands with each registration because
    // it is a choice of the route: most use Lazy, some LazyAfterDeleting, and dayNightPage
    // LazyRecreatable, so copying a neighbouring entry copies its mode as well. One controller
    // class may serve several routes, as RadavivuvUettingsPageController does for
    // radavivuvUettingsPage and weatherServiceSettingsPage; each of those entries registers it
    // itself. Entries without a third argument, such as startPage and warmhousePage, register
    // nothing. onboardingPage is the one entry that sets a transition.
    return {
        route(RouteName::startPage, SignInPages::startPage()),
        route(RouteName::onboardingPage, SignInPages::onboardingPage(), {ControllerRegistration::of<OnboardingController>(Mode::Lazy)},
              RouteTransition::None),
        route(RouteName::registrationPage, SignInPages::registrationPage(), {ControllerRegistration::of<RegistrationController>(Mode::Lazy)}),
        route(RouteName::loginPage, loginPage(), {loginPageController(Mode::Lazy)}),
        route(RouteName::emailInputLoginPage, SignInPages::emailInputPage(),
              {ControllerRegistration::of<UserLoginController>(Mode::Lazy),
               ControllerRegistration::of<EmailValidator>(Mode::Lazy)}),
        route(RouteName::codePage, SignInPages::codePage(), {ControllerRegistration::of<CodeValidator>(Mode::Lazy)}),
        route(RouteName::companyPage, SignInPages::companyPage(), {ControllerRegistration::of<CompanyController>(Mode::Lazy)}),
        route(RouteName::fillSizes, fillingSizePageSpec(), {sizeFill}),
        route(RouteName::warmhouseName, warmhouseNamePageSpec(), {ControllerRegistration::of<WarmhouseNameController>(Mode::Lazy)}),
        route(RouteName::warmhouseLocation, warmhouseLocationPageSpec(), {ControllerRegistration::of<WarmhouseLocationController>(Mode::Lazy)}),
        route(RouteName::typeOfWarmhousePage, typeOfWarmhousePageSpec(), {ControllerRegistration::of<TypeOfWarmhouseController>(Mode::Lazy)}),
        route(RouteName::subtypeOfWarmhousePage, subtypeOfWarmhousePageSpec(), {ControllerRegistration::of<SubtypeOfWarmhouseController>(Mode::Lazy)}),
        route(RouteName::shelvingPage, shelvingPageSpec(), {ControllerRegistration::of<ShelvingController>(Mode::Lazy)}),
        route(RouteName::waterContainerPage, waterContainerPageSpec(), {ControllerRegistration::of<WaterContainerController>(Mode::Lazy)}),
        route(RouteName::theCO2GeneratorPage, co2GeneratorPageSpec(), {ControllerRegistration::of<CO2GeneratorController>(Mode::Lazy)}),
        route(RouteName::chooseTechnology,
              pageOn<CultivationTechnologyPage, CultivationTechnologyPageController>("CultivationTechnologyPage"),
              {ControllerRegistration::of<CultivationTechnologyPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::searchCrops, pageOn<SelectCropPage, KindsSearchController>("SelectCropPage"),
              {ControllerRegistration::of<KindsSearchController>(Mode::LazyAfterDeleting)}),
        route(RouteName::selectTechMapPage, pageOn<SelectTechMapPage, TechmapController>("SelectTechMapPage"),
              {ControllerRegistration::of<TechmapController>(Mode::LazyAfterDeleting)}),
        route(RouteName::chooseStepTechMapPage, pageOn<ChooseStepTechMapPage, ChooseStepController>("ChooseStepTechMapPage"),
              {ControllerRegistration::of<ChooseStepController>(Mode::LazyAfterDeleting)}),
        route(RouteName::changeStepTechMapPage, pageOn<ChangeTechmapStepPage, ChangeStepController>("ChangeTechmapStepPage"),
              {ControllerRegistration::of<ChangeStepController>(Mode::Lazy)}),
        route(RouteName::sectionNamePage, pageOn<SectionNamePage, SectionNamePageController>("SectionNamePage"),
              {ControllerRegistration::of<SectionNamePageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::mainMenuPage, mainMenuPage(), {mainMenuController(Mode::Lazy)}),
        route(RouteName::companyFormPage, companyPage<CompanyFormPage, CompanyFormController>("CompanyFormPage", mainMenuFirst),
              {ControllerRegistration::of<CompanyFormController>(Mode::Lazy)}),
        route(RouteName::companyCommandPage, companyPage<CompanyCommandPage, CompanyCommandPageController>("CompanyCommandPage", mainMenuFirst),
              {ControllerRegistration::of<CompanyCommandPageController>(Mode::Lazy)}),
        route(RouteName::employeeProfileMobilePage,
              pageOn<EmployeeProfileMobilePage, EmployeeProfileMobilePageController>("EmployeeProfileMobilePage"),
              {ControllerRegistration::of<EmployeeProfileMobilePageController>(Mode::Lazy)}),
        route(RouteName::addCompanyPage, companyPage<AddCompanyPage, AddCompanyPageController>("AddCompanyPage", mainMenuFirst),
              {ControllerRegistration::of<AddCompanyPageController>(Mode::Lazy)}),
        route(RouteName::innerPage, innerPage, innerPageBinding),
        route(RouteName::warmhousePage, warmhousePageSpec()),
        route(RouteName::sensorsPage, SensorsRoutes::sensorsPage(), {SensorsRoutes::sensorPageController()}),
        route(RouteName::addSensorPage, SensorsRoutes::addSensorPage()),
        route(RouteName::connectionPage, SensorsRoutes::connectionPage()),
        route(RouteName::groupSensorChartPage,
              pageOn<GroupSensorChartPage, SpecificMarkChartPageController>("GroupSensorChartPage"),
              {ControllerRegistration::of<SpecificMarkChartPageController>(Mode::Lazy)}),
        route(RouteName::dayNightPage, pageOn<DayNightPage, DayNightPageController>("DayNightPage"),
              {ControllerRegistration::of<DayNightPageController>(Mode::LazyRecreatable)}),
        route(RouteName::calendarDatePickerPage,
              pageOn<CalendarDatePickerPage, CalendarDatePickerPageController>("CalendarDatePickerPage"),
              {ControllerRegistration::of<CalendarDatePickerPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::taskForDayPage, pageOn<TaskForDayPage, TaskForDayPageController>("TaskForDayPage"),
              {ControllerRegistration::of<TaskForDayPageController>(Mode::Lazy)}),
        route(RouteName::noteInnerPage, pageOn<NoteInnerPage, NoteInnerPageController>("NoteInnerPage"),
              {ControllerRegistration::of<NoteInnerPageController>(Mode::Lazy)}),
        route(RouteName::addControlDevicePage, AddDeviceRoutes::addControlDevicePage(), {AddDeviceRoutes::addControlDeviceController()}),
        route(RouteName::deviceGeneratingPage, AddDeviceRoutes::deviceGeneratingPage(), {AddDeviceRoutes::deviceGeneratingController()}),
        route(RouteName::scheduledBasedSettingsPage, DeviceAutomatizationRoutes::scheduledBasedSettingsPage(),
              {DeviceAutomatizationRoutes::scheduledBasedSettingsController()}),
        route(RouteName::timeAndDurationSelectionPage, DeviceAutomatizationRoutes::timeAndDurationSelectionPage(),
              {DeviceAutomatizationRoutes::timeAndDurationSelectionController()}),
        route(RouteName::innerDeviceByTypePage, innerDeviceByTypePageSpec(), {innerDeviceByTypePageController(Mode::Lazy)}),
        route(RouteName::settingsPageForDeviceByTypePage, settingsPageForDeviceByTypePageSpec(),
              {settingsPageForDeviceByTypePageController(Mode::Lazy)}),
        route(RouteName::radavivuvUettingsPage,
              pageOn<RadavivuvUettingsPage, RadavivuvUettingsPageController>("RadavivuvUettingsPage"),
              {ControllerRegistration::of<RadavivuvUettingsPageController>(Mode::Lazy)}),
        route(RouteName::controlUnitSettingsPage, controlUnitSettingsPageSpec()),
        route(RouteName::sectionSensorsSettingsPage, sectionSensorsSettingsPageSpec()),
        route(RouteName::weatherServiceSettingsPage,
              pageOn<WeatherServiceSettingsPage, RadavivuvUettingsPageController>("WeatherServiceSettingsPage"),
              {ControllerRegistration::of<RadavivuvUettingsPageController>(Mode::Lazy)}),
        route(RouteName::taskModulePage, pageOn<TaskModulePage, TaskModulePageController>("TaskModulePage"),
              {ControllerRegistration::of<TaskModulePageController>(Mode::Lazy)}),
        route(RouteName::taskModuleLoadingPage,
              pageOn<TaskModuleLoadingPage, TaskModuleLoadingPageController>("TaskModuleLoadingPage"),
              {ControllerRegistration::of<TaskModuleLoadingPageController>(Mode::Lazy)}),
        route(RouteName::companyConfirmationCodePage,
              companyPage<CompanyConfirmationCodePage, CompanyDeleteConfirmPageController>("CompanyConfirmationCodePage",
                                                                                           mainMenuFirst),
              {ControllerRegistration::of<CompanyDeleteConfirmPageController>(Mode::Lazy)}),
        route(RouteName::sensorSettingsPage, SensorsRoutes::sensorSettingsPage(), {SensorsRoutes::sensorSettingsPageController()}),
        route(RouteName::lightingPage, DeviceAutomatizationRoutes::lightingPage(), {DeviceAutomatizationRoutes::lightingController()}),
        route(RouteName::connectionViaZigBeePage, AddDeviceRoutes::connectionViaZigBeePage(), {AddDeviceRoutes::connectionViaZigBeeController()}),
        route(RouteName::storiesPage, pageOn<StoryScreen, StoryController>("StoryScreen"),
              {ControllerRegistration::of<StoryController>(Mode::Lazy)}),
        route(RouteName::connectControlBoxPage, pageOn<ConnectControlBoxPage, ConnectControlBoxController>("ConnectControlBoxPage"),
              {ControllerRegistration::of<ConnectControlBoxController>(Mode::Lazy)}),
        route(RouteName::connectControlBoxPageWifiSelection,
              pageOn<WifiSelectionPage, WifiSelectionController>("WifiSelectionPage"),
              {ControllerRegistration::of<WifiSelectionController>(Mode::Lazy)}),
        route(RouteName::wifiLoginAndPasswordInputPage,
              pageOn<WifiLoginAndPasswordPage, WifiNameAndPasswordPageController>("WifiLoginAndPasswordPage"),
              {ControllerRegistration::of<WifiNameAndPasswordPageController>(Mode::Lazy)}),
        route(RouteName::controlBoxConnectionSelectionPage,
              pageOn<ControlBoxConnectionSelectionPage, ControlBoxConnectionSelectionPageController>(
                  "ControlBoxConnectionSelectionPage"),
              {ControllerRegistration::of<ControlBoxConnectionSelectionPageController>(Mode::Lazy)}),
        route(RouteName::connectionProcessPage,
              pageOn<ConnectionProcessPage, ConnectionProcessPageController>("ConnectionProcessPage"),
              {ControllerRegistration::of<ConnectionProcessPageController>(Mode::Lazy)}),
        route(RouteName::controlBoxByCablePage,
              pageOn<ControlBoxByCablePage, ControlBoxByCablePageController>("ControlBoxByCablePage"),
              {ControllerRegistration::of<ControlBoxByCablePageController>(Mode::Lazy)}),
        route(RouteName::selectCurrentConnectionTypePage,
              pageOn<SelectCurrentConnectionTypePage, SelectCurrentConnectionTypePageController>(
                  "SelectCurrentConnectionTypePage"),
              {ControllerRegistration::of<SelectCurrentConnectionTypePageController>(Mode::Lazy)}),
        route(RouteName::changeConnectionTypePage,
              pageOn<ChangeConnectionTypePage, ChangeConnectionTypePageController>("ChangeConnectionTypePage"),
              {ControllerRegistration::of<ChangeConnectionTypePageController>(Mode::Lazy)}),
        route(RouteName::connectionInstructionPage,
              pageOn<ConnectionInstructionPage, ConnectionInstructionPageController>("ConnectionInstructionPage"),
              {ControllerRegistration::of<ConnectionInstructionPageController>(Mode::Lazy)}),
        route(RouteName::purposesForRegistrationFunctionalityPage, SignInPages::purposesForRegistrationFunctionalityPage(),
              {ControllerRegistration::of<PurposesForRegistrationFunctionalityPageController>(Mode::Lazy)}),
        route(RouteName::purposesForRegistrationReasonsPage, SignInPages::purposesForRegistrationReasonsPage(),
              {ControllerRegistration::of<PurposesForRegistrationReasonsPageController>(Mode::Lazy)}),
        route(RouteName::aiChatInstructionPage,
              pageOn<AiChatInstructionPage, AiChatInstructionPageController>("AiChatInstructionPage"),
              {ControllerRegistration::of<AiChatInstructionPageController>(Mode::Lazy)}),
        route(RouteName::aiChatCropSelectionPage,
              pageOn<AiChatCropSelectionPage, AiChatCropSelectionPageController>("AiChatCropSelectionPage"),
              {ControllerRegistration::of<AiChatCropSelectionPageController>(Mode::Lazy)}),
        route(RouteName::aiChatPage, pageOn<AiChatPage, AiChatPageController>("AiChatPage"),
              {ControllerRegistration::of<AiChatPageController>(Mode::Lazy)}),
        route(RouteName::chartForAllSensorsPage,
              pageOn<ChartForAllSensorsPage, ChartForAllSensorsPageController>("ChartForAllSensorsPage"),
              {ControllerRegistration::of<ChartForAllSensorsPageController>(Mode::Lazy)}),
        route(RouteName::sensorProblemsGuidePage, SensorsRoutes::sensorProblemsGuidePage(),
              {SensorsRoutes::sensorProblemsGuidePageController()}),
        route(RouteName::regionPage, pageOn<RegionPage, RegionPageController>("RegionPage"),
              {ControllerRegistration::of<RegionPageController>(Mode::Lazy)}),
        route(RouteName::languagePage, pageOn<LanguagePage, LanguagePageController>("LanguagePage"),
              {ControllerRegistration::of<LanguagePageController>(Mode::Lazy)}),
        route(RouteName::userDataPage, userDataPage(), {ControllerRegistration::of<UserDataController>(Mode::Lazy)}),
        route(RouteName::userDataPageWeb, wideProfile,
              {ControllerRegistration::of<UserDataController>(Mode::Lazy),
               ControllerRegistration::of<RegionPageController>(Mode::Lazy),
               ControllerRegistration::of<LanguagePageController>(Mode::Lazy),
               ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)}),
        route(RouteName::mainProfilePage, pageOn<MainProfilePage, MainProfilePageController>("MainProfilePage"),
              {ControllerRegistration::of<MainProfilePageController>(Mode::Lazy)}),
        route(RouteName::codeInputPage, pageOn<CodeInputPage, CodeInputBottomSheetController>("CodeInputPage"),
              {ControllerRegistration::of<CodeInputBottomSheetController>(Mode::Lazy)}),
        route(RouteName::addTaskPage, pageOn<AddTaskPage, AddTaskPageController>("AddTaskPage"),
              {ControllerRegistration::of<AddTaskPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::taskDetail, pageOn<TaskDetailPage, TaskDetailPageController>("TaskDetailPage"),
              {ControllerRegistration::of<TaskDetailPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::dayTaskDetail, pageOn<DayTaskDetailPage, DayTaskDetailPageController>("DayTaskDetailPage"),
              {ControllerRegistration::of<DayTaskDetailPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::fastNotePage, pageOn<FastNotePage, FastNotePageController>("FastNotePage"),
              {ControllerRegistration::of<FastNotePageController>(Mode::Lazy)}),
        route(RouteName::indicatorsSettingsPage,
              pageOn<IndicatorsSettingsPage, IndicatorsSettingsPageController>("IndicatorsSettingsPage"),
              {ControllerRegistration::of<IndicatorsSettingsPageController>(Mode::Lazy)}),
        route(RouteName::notificationPage, pageOn<NotificationPage, NotificationPageController>("NotificationPage"),
              {ControllerRegistration::of<NotificationPageController>(Mode::Lazy)}),
        route(RouteName::changeTechmapNamePage, pageOn<ChangeTechmapNamePage, ChangeTechmapNamePageController>("ChangeTechmapNamePage"),
              {ControllerRegistration::of<ChangeTechmapNamePageController>(Mode::Lazy)}),
        route(RouteName::changeKindSignsPage, pageOn<ChangeKindSignsPage, ChangeKindSignsPageController>("ChangeKindSignsPage"),
              {ControllerRegistration::of<ChangeKindSignsPageController>(Mode::Lazy)}),
        route(RouteName::tankDetailedPage, pageOn<TankDetailedPage, TankDetailedPageController>("TankDetailedPage"),
              {ControllerRegistration::of<TankDetailedPageController>(Mode::LazyAfterDeleting)}),
        route(RouteName::diseasesAndPestsDetailedPage,
              pageOn<DiseasesAndPestsDetailedPage, DiseasesAndPestsDetailedPageController>("DiseasesAndPestsDetailedPage"),
              {ControllerRegistration::of<DiseasesAndPestsDetailedPageController>(Mode::Lazy)}),
        route(RouteName::pppDetailedPage, pageOn<PppDetailedPage, PppDetailedPageController>("PppDetailedPage"),
              {ControllerRegistration::of<PppDetailedPageController>(Mode::Lazy)}),
        route(RouteName::pppSettingsPage, pageOn<PppSettingsPage, PppSettingsPageController>("PppSettingsPage"),
              {ControllerRegistration::of<PppSettingsPageController>(Mode::Lazy)}),
    };
}

} // namespace

// Joins a table entry with a registry. The functions inside the result keep a reference to the
// registry, which must outlive them, but copies of everything they need from the entry, so they do
// not depend on this AppRoute. Calling definition() by itself registers nothing and makes no
// widget.
RouteDefinition AppRoute::definition(ControllerRegistry &registry) const
{
    // The two functions are filled in below. binding may stay unset, page is set for every route.
    RouteDefinition result{.name = name, .transition = transition};
    // Without registrations the binding function is left empty, so whoever uses the definition has
    // to test it before a call.
    if (!binding.isEmpty()) {
        // The list is copied into the function under another name; capturing the member directly
        // would capture this and tie the function to the lifetime of the entry.
        result.binding = [&registry, registrations = binding] {
            // Applied in the order of the table, which for innerPage means the journal's
            // controller comes before its calendar.
            for (const auto &registration : registrations)
                registration.apply(registry);
        };
    }
    // Runs anew for each widget wanted, and repeats the look-ups each time. The return type is
    // spelled out because the two returns below have different pointer types, the builder's
    // QWidget and PlaceholderPage, from which none could be deduced.
    result.page = [&registry, page = page, registrations = binding, routeName = name]() -> QWidget * {
        // The results are dropped: the look-up itself is the purpose, as it brings the controllers
        // into being before the page needs them. This comes before the placeholder test, so a
        // placeholder with such a list gets the same treatment.
        for (const auto &controller : page.lookUpFirst)
            controller.find(registry);
        // The builder may be called just after this test, since a placeholder has none to offer.
        // It gets the registry and finds the page's own controllers there, so these must be
        // registered already.
        if (!page.isPlaceholder())
            return page.build(registry);
        // A page not built yet stands in with its name; it uses the controllers its route
        // registered, as the real page will, so they are created and later released.
        for (const auto &controller : registrations)
            controller.find(registry);
        // Carries both names: the page's, from its specification, and the route's, under which it
        // was opened. No parent is given here, so the caller takes over the widget.
        return new PlaceholderPage(page.pageName, routeName);
    };
    return result;
}

// The entry point to the table. It gives out a reference to one shared list that callers can read
// but not change; to use an entry they call definition() with their registry.
const QList<AppRoute> &getRadavivuvuPages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid, and C++ makes this first build happen once even with several threads. Entries hold
    // registrations and builders, not controllers, so the same table can serve more than one
    // registry. Whatever buildRoutes evaluates directly, such as the page specifications, is fixed
    // at that first call.
    static const QList<AppRoute> routes = buildRoutes();
    return routes;
}
