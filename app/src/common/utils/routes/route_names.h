/*
 * Holds the text constants that openers and the route table use to mean the same page. Apart from
 * root and loginPageByClass, each value is a slash followed by the constant's own name. Because
 * names are matched exactly, a difference in case or a missing suffix makes another route. Being
 * inline, each constant is one object shared by all the sources that include the header.
 */
#pragma once

#include <QString>

// The names of the routes, shared by the route table and every opener, so a name is spelled
// once. Names are compared exactly.
namespace RouteName {

// The first page, whichever it is, opens under this name.
inline const QString root = QStringLiteral("/");
// Pages opened without the route table; the navigator knows them by these names.
inline const QString loginPageByClass = QStringLiteral("/LoginPage");
inline const QString fullScreenVideoPlayer = QStringLiteral("/fullScreenVideoPlayer");
inline const QString locationVideoGuideFullscreen = QStringLiteral("/locationVideoGuideFullscreen");
inline const QString photoViewer = QStringLiteral("/photoViewer");

// The route table, in its order.
inline const QString startPage = QStringLiteral("/startPage");
inline const QString onboardingPage = QStringLiteral("/onboardingPage");
inline const QString registrationPage = QStringLiteral("/registrationPage");
// Differs from loginPageByClass only in the case of one letter, "/loginPage" against "/LoginPage",
// so the two must not be swapped.
inline const QString loginPage = QStringLiteral("/loginPage");
inline const QString emailInputLoginPage = QStringLiteral("/emailInputLoginPage");
// codePage, codeInputPage and companyConfirmationCodePage are three separate routes; check which
// one is meant before reusing a name.
inline const QString codePage = QStringLiteral("/codePage");
inline const QString companyPage = QStringLiteral("/companyPage");
inline const QString fillSizes = QStringLiteral("/fillSizes");
// Some names, like this one, do not end in "Page", so code cannot count on that suffix to
// recognise a route.
inline const QString warmhouseName = QStringLiteral("/warmhouseName");
inline const QString warmhouseLocation = QStringLiteral("/warmhouseLocation");
inline const QString typeOfWarmhousePage = QStringLiteral("/typeOfWarmhousePage");
inline const QString subtypeOfWarmhousePage = QStringLiteral("/subtypeOfWarmhousePage");
inline const QString shelvingPage = QStringLiteral("/shelvingPage");
inline const QString waterContainerPage = QStringLiteral("/waterContainerPage");
// The capitals of "CO2" are part of the name and have to be kept.
inline const QString theCO2GeneratorPage = QStringLiteral("/theCO2GeneratorPage");
inline const QString chooseTechnology = QStringLiteral("/chooseTechnology");
inline const QString searchCrops = QStringLiteral("/searchCrops");
// Written with "TechMap", whereas changeTechmapNamePage has "Techmap"; a text search for one
// spelling misses the other if it minds case.
inline const QString selectTechMapPage = QStringLiteral("/selectTechMapPage");
inline const QString chooseStepTechMapPage = QStringLiteral("/chooseStepTechMapPage");
inline const QString changeStepTechMapPage = QStringLiteral("/changeStepTechMapPage");
inline const QString sectionNamePage = QStringLiteral("/sectionNamePage");
inline const QString mainMenuPage = QStringLiteral("/mainMenuPage");
// This route and companyCommandPage take the same CompanyPageArguments, whose read gives nothing
// without the role.
inline const QString companyFormPage = QStringLiteral("/companyFormPage");
inline const QString companyCommandPage = QStringLiteral("/companyCommandPage");
inline const QString employeeProfileMobilePage = QStringLiteral("/employeeProfileMobilePage");
inline const QString addCompanyPage = QStringLiteral("/addCompanyPage");
// Takes InnerPageArguments: the growing area's id is required, the section is optional.
inline const QString innerPage = QStringLiteral("/innerPage");
inline const QString warmhousePage = QStringLiteral("/warmhousePage");
inline const QString sensorsPage = QStringLiteral("/sensorsPage");
inline const QString addSensorPage = QStringLiteral("/addSensorPage");
inline const QString connectionPage = QStringLiteral("/connectionPage");
inline const QString groupSensorChartPage = QStringLiteral("/groupSensorChartPage");
inline const QString dayNightPage = QStringLiteral("/dayNightPage");
inline const QString calendarDatePickerPage = QStringLiteral("/calendarDatePickerPage");
// Takes TaskForDayArguments, which needs both the day and the growing area's id.
inline const QString taskForDayPage = QStringLiteral("/taskForDayPage");
inline const QString noteInnerPage = QStringLiteral("/noteInnerPage");
// Takes the device kind, written by ControlDeviceArguments::kind; timeAndDurationSelectionPage
// takes the same map.
inline const QString addControlDevicePage = QStringLiteral("/addControlDevicePage");
inline const QString deviceGeneratingPage = QStringLiteral("/deviceGeneratingPage");
// Takes one device, written by ControlDeviceArguments::device, as lightingPage does. The writer
// for a list uses another key, so its map would not be understood here.
inline const QString scheduledBasedSettingsPage = QStringLiteral("/scheduledBasedSettingsPage");
inline const QString timeAndDurationSelectionPage = QStringLiteral("/timeAndDurationSelectionPage");
// Accepts either a list of devices or the fetchFromServer flag with a type, so a reader must be
// ready for a map without "devices".
inline const QString innerDeviceByTypePage = QStringLiteral("/innerDeviceByTypePage");
// Takes the devices of one kind as a list, even when there is just one.
inline const QString settingsPageForDeviceByTypePage = QStringLiteral("/settingsPageForDeviceByTypePage");
// The spelling is the same in the constant and its value; changing the value alone would break
// anything that holds the name as plain text.
inline const QString radavivuvUettingsPage = QStringLiteral("/radavivuvUettingsPage");
inline const QString controlUnitSettingsPage = QStringLiteral("/controlUnitSettingsPage");
inline const QString sectionSensorsSettingsPage = QStringLiteral("/sectionSensorsSettingsPage");
inline const QString weatherServiceSettingsPage = QStringLiteral("/weatherServiceSettingsPage");
inline const QString taskModulePage = QStringLiteral("/taskModulePage");
inline const QString taskModuleLoadingPage = QStringLiteral("/taskModuleLoadingPage");
inline const QString companyConfirmationCodePage = QStringLiteral("/companyConfirmationCodePage");
inline const QString sensorSettingsPage = QStringLiteral("/sensorSettingsPage");
inline const QString lightingPage = QStringLiteral("/lightingPage");
inline const QString storiesPage = QStringLiteral("/storiesPage");
inline const QString connectionViaZigBeePage = QStringLiteral("/connectionViaZigBeePage");
// This name is also the beginning of connectControlBoxPageWifiSelection, so a test by prefix would
// take one route for the other.
inline const QString connectControlBoxPage = QStringLiteral("/connectControlBoxPage");
inline const QString connectControlBoxPageWifiSelection = QStringLiteral("/connectControlBoxPageWifiSelection");
inline const QString wifiLoginAndPasswordInputPage = QStringLiteral("/wifiLoginAndPasswordInputPage");
inline const QString controlBoxConnectionSelectionPage = QStringLiteral("/controlBoxConnectionSelectionPage");
inline const QString connectionProcessPage = QStringLiteral("/connectionProcessPage");
inline const QString controlBoxByCablePage = QStringLiteral("/controlBoxByCablePage");
inline const QString selectCurrentConnectionTypePage = QStringLiteral("/selectCurrentConnectionTypePage");
inline const QString changeConnectionTypePage = QStringLiteral("/changeConnectionTypePage");
inline const QString connectionInstructionPage = QStringLiteral("/connectionInstructionPage");
inline const QString purposesForRegistrationFunctionalityPage = QStringLiteral("/purposesForRegistrationFunctionalityPage");
inline const QString purposesForRegistrationReasonsPage = QStringLiteral("/purposesForRegistrationReasonsPage");
inline const QString aiChatInstructionPage = QStringLiteral("/aiChatInstructionPage");
inline const QString aiChatCropSelectionPage = QStringLiteral("/aiChatCropSelectionPage");
inline const QString aiChatPage = QStringLiteral("/aiChatPage");
inline const QString chartForAllSensorsPage = QStringLiteral("/chartForAllSensorsPage");
inline const QString sensorProblemsGuidePage = QStringLiteral("/sensorProblemsGuidePage");
inline const QString regionPage = QStringLiteral("/regionPage");
inline const QString languagePage = QStringLiteral("/languagePage");
// Also the beginning of userDataPageWeb; compare the whole name.
inline const QString userDataPage = QStringLiteral("/userDataPage");
inline const QString userDataPageWeb = QStringLiteral("/userDataPageWeb");
inline const QString mainProfilePage = QStringLiteral("/mainProfilePage");
inline const QString codeInputPage = QStringLiteral("/codeInputPage");
inline const QString addTaskPage = QStringLiteral("/addTaskPage");
// taskDetail and dayTaskDetail are separate routes, and neither carries the "Page" suffix.
inline const QString taskDetail = QStringLiteral("/taskDetail");
inline const QString dayTaskDetail = QStringLiteral("/dayTaskDetail");
inline const QString fastNotePage = QStringLiteral("/fastNotePage");
inline const QString indicatorsSettingsPage = QStringLiteral("/indicatorsSettingsPage");
inline const QString notificationPage = QStringLiteral("/notificationPage");
inline const QString changeTechmapNamePage = QStringLiteral("/changeTechmapNamePage");
inline const QString changeKindSignsPage = QStringLiteral("/changeKindSignsPage");
inline const QString tankDetailedPage = QStringLiteral("/tankDetailedPage");
inline const QString diseasesAndPestsDetailedPage = QStringLiteral("/diseasesAndPestsDetailedPage");
// pppDetailedPage and pppSettingsPage share their first letters only; each needs its own entry
// wherever routes are listed.
inline const QString pppDetailedPage = QStringLiteral("/pppDetailedPage");
inline const QString pppSettingsPage = QStringLiteral("/pppSettingsPage");

} // namespace RouteName
