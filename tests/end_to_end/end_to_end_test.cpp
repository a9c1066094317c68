// The whole application against the demo backend: sign in with the code the backend prints,
// pick the company, see its growing areas, change the user's name, then start the
// application again and find the session and the name kept. The tokens go through the
// desktop keychain: a private session bus with the keyring daemon, unlocked for the test.
//
// The test runs the application twice, each time in a process of its own (this executable
// started again with ZELVANE_E2E_RUN naming the run), so the second start is a real restart
// with nothing kept in memory. The parent starts the backend, the bus and the keyring, hands
// the printed codes on and checks what each run reports.

#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/all_stages_table_page.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/page/control/control_views.h"
#include "inner_page/page/equipment/equipment_page.h"
#include "common/pop_ups/dialog_frame.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/application/household_registry_settings_page_controller.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "household_registry/presentation/registry_placeholders.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/presentation/analytics_chart_page.h"
#include "async_test.h"
#include "demo_harness.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/all_data_chart_element.h"
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"
#include "charts_for_all_sensors/presentation/chart_list.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"
#include "common/data/api_client.h"
#include "crop/application/kinds_search_controller.h"
#include "crop/application/section_name_page_controller.h"
#include "crop/application/techmap_controller.h"
#include "crop/presentation/select_crop_page.h"
#include "common/data/token_storage.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/tech_map_arguments.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/text/clamped_text.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/member_avatar.h"
#include "company_form/company_settings/company_form_controller.h"
#include "company_form/company_settings/company_form_page.h"
#include "common/widgets/text_fields/input_field.h"
#include "notification/presentation/widgets/message_sliver_list.h"
#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/climate/presentation/widgets/climate_air_circulation_card.h"
#include "inner_page/climate/presentation/widgets/climate_controls.h"
#include "inner_page/climate/presentation/widgets/climate_indicator_card.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "common/widgets/buttons/kit_button.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/widgets/task_form_fields.h"
#include "inner_page/page/tasks_for_employee/add_task/application/fast_note_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/fast_note_page.h"
#include "platform/async/launch.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "tech_maps/application/techmap_tabs.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/recipes/solution_table.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/recipes/tank_views.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "login/application/email_validator.h"
#include "login/application/login_page_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "main.h"
#include "main_window.h"
#include "platform/controllers/controller_registry.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "registration/application/code_validator.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "tech_maps/presentation/stage_card.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/text/text_editing_controller.h"
#include "map/tile_consts.h"
#include "map/tile_provider.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace demo_harness;

namespace {

// Its presence alone makes main() run ApplicationRuns instead of the parent's EndToEndTest. Which
// of the two functions runs is decided by the command line argument that runTheApplication passes
// along with it, since QTest reads function names from there.
const char *runVariable = "ZELVANE_E2E_RUN";
// Names the variable that holds the path of the codes file. childEnvironment() sets it to
// codes.txt in the temporary directory, and printedCode() opens whatever path it finds there, so
// parent and child agree on the file without a fixed location.
const char *codesVariable = "ZELVANE_E2E_CODES";
// Used twice: typed into the login page, and compared as UTF-8 bytes with the first word of each
// line in the codes file. The two uses have to stay identical or the printed code is never
// matched.
const QString email = QStringLiteral("grower@farm.test");
const QString newName = QStringLiteral("Alex Renamed");
// The order counts as well as the names. areaNames() is compared with this list as a whole, and
// steps that open the first area of the menu then check that its name equals farmAreas.first().
const QStringList farmAreas{QStringLiteral("North Greenhouse"), QStringLiteral("Herb Grow Box"),
                            QStringLiteral("Rooftop City Farm")};
// Made through the whole creation road of the first start, found again after the restart.
const QString wizardArea = QStringLiteral("Wizard Test Greenhouse");

// --- the application's side ---------------------------------------------------------------

QStringList areaNames(const MainMenuController &menu)
{
    // Built from the menu's current value on each call, so a QTRY macro can poll it. An area
    // without a name adds an empty string rather than being left out, which keeps the length and
    // positions of the list true to the menu's.
    QStringList names;
    for (const SimpleGrowingAreaModel &area : menu.growingAreas.value())
        names.append(area.name.value_or(QString()));
    return names;
}

// The code the backend printed for the address, handed on by the parent.
QString printedCode()
{
    // The file is opened anew on each call, because the parent appends to it while this process
    // runs. A file that can't be opened yet gives an empty string, which callers read as "no code
    // so far" and poll again.
    QFile file(qEnvironmentVariable(codesVariable));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString code;
    // A line is an address, one space and the code. The newline at the end of the file leaves an
    // empty last piece with a single part, which the size check drops. A later line for the same
    // address overwrites an earlier one, so with codes 1111 and then 2222 the result is 2222.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts.first() == email.toUtf8())
            code = QString::fromLatin1(parts.last());
    }
    return code;
}

} // namespace

// Runs in the child process, one slot per process, so the two functions share nothing in memory:
// what restart() finds again comes from the backend, the home directory and the keychain. The
// private methods are steps, not tests of their own. Several begin on the page where the step
// before them ended, so their order in firstStart() and restart() is part of the test.
class ApplicationRuns : public QObject {
    Q_OBJECT

private slots:
    // A first start: language, sign-in with the printed code, the company, its growing
    // areas, and a new name for the user.
    void firstStart()
    {
        // Stays in scope until the last step has returned, since the steps look up their widgets
        // in app.window.
        RunningApp app;
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<FirstTimeLanguagePage *>(), slow);
        // A person reads the list before choosing. Meanwhile the start's own checks end
        // (the network probe waits up to 4 s, then the sign-out of a start without a session
        // runs): the choice stays on screen.
        QTest::qWait(5000);
        // Checked before any choice is made. A redirect caused by the start's own checks would
        // otherwise look like the result of the click further down.
        QCOMPARE(route(), QStringLiteral("/"));
        // Looked up again after the wait instead of being kept from before it, so a page rebuilt
        // during those five seconds is not reached through an old pointer.
        auto *languages = app.window.findChild<FirstTimeLanguagePage *>();
        ChoiceRow *english = nullptr;
        for (ChoiceRow *row : languages->list()->rows()) {
            if (row->name() == u"English")
                english = row;
        }
        // The pointer stays null when no row carries that name, and the click below would
        // dereference it.
        QVERIFY(english);
        // A real mouse click on the radio button, so the row's own event handling is covered and
        // not just the controller behind it.
        QTest::mouseClick(english->radio(), Qt::LeftButton, {}, english->radio()->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/LoginPage"), slow);

        auto *login = registry().find<LoginPageController>();
        QVERIFY(login);
        // The returned object is kept in a named local, so it outlives the polling below instead
        // of being destroyed at the end of this statement. The same pattern returns for the other
        // calls whose result is stored and not read again.
        auto opening = login->loginButtonClick();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/emailInputLoginPage"), slow);
        auto *emailPage = registry().find<EmailValidator>();
        QVERIFY(emailPage);
        // Setting the text and reporting the change are two calls here. The test makes both, with
        // the same value, before it asks for the code.
        emailPage->emailController.setText(email);
        emailPage->onEmailChanged(email);
        emailPage->sendCodeToEmail();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/codePage"), slow);

        // Reaching the code page doesn't mean that the code can be read yet. It travels by another
        // road: the backend prints it, the parent's codePrinted handler appends it to the file,
        // and this process reads the file. So it gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!printedCode().isEmpty(), slow);
        auto *codePage = registry().find<CodeValidator>();
        QVERIFY(codePage);
        codePage->codeController.setText(printedCode());
        // No submit call follows: reporting the complete code is expected to sign in and lead to
        // the main menu by itself.
        codePage->onCodeChanged(codePage->codeController.text());
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);

        auto *menu = registry().find<MainMenuController>();
        QVERIFY(menu);
        // Both conditions are awaited in one expression because the roles are copied once, right
        // after. A copy taken while the list was still filling could lack the farm.
        QTRY_VERIFY_WITH_TIMEOUT(menu->isUserLoaded.value() && menu->companyRoles.value().size() == 2, slow);
        // A copy, so that the iterator found below keeps pointing into a list that the menu can't
        // change while the company is being saved.
        const QList<MeRoleEntry> roles = menu->companyRoles.value();
        // A role may come without a company. The test on companyBase comes first, so such a role
        // is passed over instead of being dereferenced.
        const auto farm = std::find_if(roles.begin(), roles.end(), [](const MeRoleEntry &role) {
            return role.companyBase && role.companyBase->name == u"Green Valley Farm";
        });
        QVERIFY(farm != roles.end());
        auto picking = menu->saveSelectedCompany(*farm);
        // An exact comparison of the whole list: one more area, one fewer, or the same three in
        // another order fails it. At this point the wizard's area doesn't exist yet, hence three
        // names and not four.
        QTRY_COMPARE_WITH_TIMEOUT(areaNames(*menu), farmAreas, slow);
        // The comparison above covers the controller's data; this loop covers what the window
        // shows, which may follow a little later.
        for (const QString &name : farmAreas)
            QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, name), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("main-menu-demo-backend-1280x800"));

        // A growing area's card opens its inner page: the sections and their latest values.
        const QList<SimpleGrowingAreaModel> areas = menu->growingAreas.value();
        auto openingArea = menu->goToInnerGrowingAreaPage(areas.first().id);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        // The route and the controller are awaited separately. find() is asked for the controller
        // once the registry reports it as created, and the pointer is used without a null check
        // from there on.
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<InnerGrowingAreaPageController>(), slow);
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(), slow);
        QCOMPARE(inner->currentGrowingAreaNameOrEmpty(), farmAreas.first());
        // The latest values have a wait of their own, after the sections: the end of
        // isIndicatorsLoading is not taken as proof that they have arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!inner->indicators().lastMeasurementByIndicator.value().isEmpty(), slow);
        QVERIFY(inner->selectedSection.value());
        // The indicators tab shows a value of the section.
        const auto values = inner->indicators().lastMeasurementByIndicator.value();
        // Picks a measurement that has a value and whose indicator is among the visible marks. One
        // that fails either test would have no filled card on the tab, and the search for its text
        // would time out for the wrong reason.
        const auto shown = std::find_if(values.cbegin(), values.cend(), [&](const MeasurementLastItem &item) {
            return item.value && inner->indicators().visibleMarks.value().contains(item.indicator);
        });
        QVERIFY(shown != values.cend());
        // The expected text comes from the same rules the cards use, so units and rounding are not
        // repeated here. What is tested is that the text for this indicator really reaches the
        // window.
        QTRY_VERIFY_WITH_TIMEOUT(
            showsText(app.window, IndicatorCardRules::valueBlock(indicatorCardInput(*inner, shown->indicator)).mainText), slow);
        // Pictures are taken on request only. With the variable unset or empty, neither the grab
        // nor the extra wait happens, so an ordinary run doesn't pay for them.
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500); // the rows' layout, before the picture
            widget_helpers::grabPng(app.window, QStringLiteral("inner-page-demo-backend-1280x800"));
        }
        registry().find<InnerPageController>()->back();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);

        menu->showProfile();
        // find() gives null while the controller does not exist, so the lookup itself can be
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(registry().find<UserDataController>(), slow);
        // The page (and its controller) goes once the save is done.
        QPointer<UserDataController> profile = registry().find<UserDataController>();
        // The name from the backend has to be in the field first. If it arrived after the change
        // below, it could overwrite the new name before the submit.
        QTRY_VERIFY_WITH_TIMEOUT(!profile->nameController.text().isEmpty(), slow);
        profile->onUsernameChanged(newName, true);
        profile->trySubmit();
        // The menu takes its name from a different controller than the form, so this shows that
        // the saved name has travelled on beyond the page that changed it.
        QTRY_COMPARE_WITH_TIMEOUT(menu->userName.value(), newName, slow);
        // The QPointer turns null once the controller is deleted. The null test stands first, so
        // the second half is evaluated for a living controller only; either outcome means that the
        // save is over.
        QTRY_VERIFY_WITH_TIMEOUT(!profile || !profile->isLoading.value(), slow);
        // Tokens may live in memory only in exactly one case: the parent has reported that there
        // is no keychain. The comparison fails both ways, also when a keychain was offered and the
        // application did not use it.
        QCOMPARE(TokenStorage::isMemoryOnly(), qEnvironmentVariableIsSet("ZELVANE_E2E_NO_KEYCHAIN"));
        // The order matters from here. openJournal() ends on the main menu and openIndicatorsTab()
        // opens North Greenhouse, whose page stays open for the charts, analytics, registry and
        // monitoring steps. openDayTasks() leaves that page and opens today's tasks, which the
        // next two steps use. The last three return to the main menu by themselves. The map is
        // changed before the crop, as both work on Rooftop's first section.
        openJournal(app, *menu);
        openIndicatorsTab(app, *menu);
        openAllSensorsCharts(app);
        openAnalyticsTab(app, *menu);
        openRegistryTab(app);
        openMonitoringTab(app);
        openDayTasks(app, *menu);
        openDayTaskDetail(app);
        openIndicatorChart(app);
        createGrowingAreaThroughTheWizard(app, *menu);
        changeMapOfSection(app, *menu);
        changeCropOfSection(app, *menu);
    }

    // A second start on the same machine: signed in from the keychain, on the company picked
    // before, with the name changed before.
    void restart()
    {
        // A new process with the same home directory and session bus as the first run. Nothing
        // below signs in, so reaching the main menu at all depends on the stored tokens.
        RunningApp app;
        // The first page (route "/") is the main menu: no language page, no login page.
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<MainMenuPage *>(), slow);
        QVERIFY(!app.window.findChild<FirstTimeLanguagePage *>());
        // Stricter than the check in the first start, because the parent skips this run when there
        // is no keychain.
        QVERIFY(!TokenStorage::isMemoryOnly());
        auto *menu = registry().find<MainMenuController>();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isUserLoaded.value(), slow);
        QCOMPARE(menu->userName.value(), newName);
        // The area made in the wizard comes last, after the three seeded ones, so four names are
        // expected here. If the first run stopped before its wizard step, this is where the
        // restart shows it.
        QTRY_COMPARE_WITH_TIMEOUT(areaNames(*menu), farmAreas + QStringList{wizardArea}, slow);
        for (const QString &name : farmAreas)
            QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, name), slow);
        // The role is tested before its company is read, so a start without a selected company
        // fails the check instead of dereferencing nothing.
        QVERIFY(menu->selectedCompanyRole.value() && menu->selectedCompanyRole.value()->companyBase->name == u"Green Valley Farm");

        // The staff of the farm, as its owner sees it.
        menu->openCompanyCommandSettings();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/companyCommandPage"), slow);
        auto *staff = registry().find<CompanyCommandPageController>();
        QVERIFY(staff);
        // Waits for the full staff of four. The company alone could be there before its roles, and
        // the search below takes its copy only once.
        QTRY_VERIFY_WITH_TIMEOUT(staff->company.value() && staff->company.value()->roles.size() == 4, slow);
        QVERIFY(staff->managesStaff());
        const QList<RoleCompanyEntry> members = staff->filteredRoles();
        // User and profile are optional parts of a member, so each is tested before it is read.
        // The match needs the name and a chat link on the same member, not on two different ones.
        QVERIFY(std::any_of(members.begin(), members.end(), [](const RoleCompanyEntry &member) {
            return member.user && member.user->name == u"Maria Ortega" && member.profile && member.profile->chatUrl;
        }));
        // Maria's picture comes from the backend's file host; the run ends once it is there (a
        // picture still on its way when the application quits is left to the image cache).
        const auto showsPicture = [&app](AvatarImage::Shows look) {
            // The avatars are looked up on each call, since a reload of the staff may replace the
            // widgets between two polls. One avatar with the wanted look is enough.
            const QList<MemberAvatar *> avatars = app.window.findChildren<MemberAvatar *>();
            return std::any_of(avatars.begin(), avatars.end(), [look](const MemberAvatar *avatar) { return avatar->shows() == look; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(AvatarImage::Shows::Picture), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("staff-demo-backend-1280x800"));

        // openNotifications() has to come before openTechmapTab(), which opens an area without
        // first returning to the main menu and relies on the feed having been closed over it.
        // Steps that change data for good, such as the edited task, the ticked deadlines and the
        // deleted registry row, stay in the backend for the steps after them; the registry one
        // runs last.
        openNotifications(app, *menu);
        openTechmapTab(app, *menu);
        openCompanySettings(app, *menu);
        createTaskFromJournal(app, *menu);
        openClimateTab(app, *menu);
        openControlTab(app, *menu);
        openRegistryCreatePrompt(app, *menu);
        openDayNightSettings(app, *menu);
        openSensorsPage(app, *menu);
        openConnectionTypeChoice(app, *menu);
        openTaskDetail(app, *menu);
        openCropSearch(app, *menu);
        openAllStagesTable(app, *menu);
        openRecipesTab(app, *menu);
        openQuickNote(app, *menu);
        openTaskDetailPhotos(app, *menu);
        tickEveryDeadlineOfATask(app, *menu);
        openAirCirculationCard(app, *menu);
        saveRegistrySettingsAfterAnAreaSwitch(app, *menu);
    }

private:
    // Opens an area's inner page by name for the steps. Its open() returns nothing to the callers
    // here, so they ask QTest::currentTestFailed() afterwards.
    InnerPageOpener _innerPages;

    // A seeded scouting task of North Greenhouse carries two photos: its detail shows both as
    // pictures, loaded from the backend's media through the picture cache.
    void openTaskDetailPhotos(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        openNorthGreenhouseJournal(menu);
        // A failed QVERIFY or QTRY macro returns from the function it stands in and no further.
        // After calling a helper that contains such checks, the caller has to ask for itself
        // whether to go on; without this return it would work with a page that never opened.
        if (QTest::currentTestFailed())
            return;
        auto *journal = registry().find<JournalPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!journal->isTasksLoading.value() && !journal->filteredTasks.value().isEmpty(), slow);
        const QList<Task> tasks = journal->filteredTasks.value();
        // Looks for the first listed task with photos instead of relying on a position, since
        // other steps add and change tasks in this journal.
        const auto withPhotos = std::find_if(tasks.cbegin(), tasks.cend(), [](const Task &task) { return !task.photos.isEmpty(); });
        QVERIFY(withPhotos != tasks.cend());
        journal->toDetailsPage(*withPhotos);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isRegistered<TaskDetailPageController>(), slow);
        // The lambda is called on the spot inside the macro, which evaluates it again at each
        // poll, so tiles created later are seen as well. Hidden tiles are dropped before counting.
        // The size test is needed besides all_of, which is true for an empty list: no tiles at all
        // would pass as "all show a picture".
        QTRY_VERIFY_WITH_TIMEOUT(
            [&app] {
                QList<TaskPhotoTile *> tiles = app.window.findChildren<TaskPhotoTile *>();
                tiles.removeIf([](const TaskPhotoTile *tile) { return !tile->isVisible(); });
                return tiles.size() == 2
                       && std::all_of(tiles.begin(), tiles.end(), [](const TaskPhotoTile *tile) { return tile->showsPicture(); });
            }(),
            slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("task-detail-photos-demo-backend-1280x800"));
        registry().find<TaskDetailPageController>()->back();
        // The controller must be gone before the next step. That step waits for the same
        // controller to be registered, and one left over from here would satisfy its wait at once.
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<TaskDetailPageController>(), slow);
        backToMainMenu();
    }

    // From the journal of North Greenhouse: every deadline of a seeded task ticked off on its
    // day; the backend then holds the task closed, and its detail shows it completed.
    void tickEveryDeadlineOfATask(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        openNorthGreenhouseJournal(menu);
        if (QTest::currentTestFailed())
            return;
        auto *journal = registry().find<JournalPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!journal->isTasksLoading.value() && !journal->tasks.value().isEmpty(), slow);
        // Reads the journal's present list on every call, so it shows what the ticks below have
        // changed. A task that is no longer listed gives an empty result, which the callers test
        // before reading closedAt.
        const auto byId = [journal](const QString &id) -> std::optional<Task> {
            const QList<Task> tasks = journal->tasks.value();
            const auto found = std::find_if(tasks.cbegin(), tasks.cend(), [&id](const Task &task) { return task.id == id; });
            return found == tasks.cend() ? std::nullopt : std::optional<Task>(*found);
        };
        // An open task whose last day is still to come, so that its closed dates field keeps it.
        const QList<Task> listed = journal->tasks.value();
        // Wants an open task whose last deadline lies after today in the growing area's time. With
        // today the 10th, a last deadline on the 10th is refused and one on the 11th is taken. The
        // empty-schedule test stands before last(), which must not be called on an empty list.
        const auto open = std::find_if(listed.cbegin(), listed.cend(), [](const Task &task) {
            return !task.closedAt && !task.schedule.isEmpty() && task.schedule.last().deadline
                && task.schedule.last().deadline->date() > GrowingAreaTimeConverter::now().date();
        });
        QVERIFY(open != listed.cend());
        // A copy of the task as it was before any tick. The loop below walks through its schedule
        // while the journal's own list is being replaced, so it must not refer into that list.
        const std::optional<Task> probe = *open;
        // Holds the task's id, despite its name; byId() is called with it below.
        const QString text = probe->id;
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<TaskForDayPageController>(), slow);
        auto *day = registry().find<TaskForDayPageController>();
        for (const TaskDeadline &deadline : probe->schedule) {
            // A deadline that is already closed needs no tick, and ticking it again is not what
            // this step tests. One without a date can't be found in any day's list.
            if (deadline.closedAt || !deadline.deadline)
                continue;
            // The day is selected first, as a user would do it, and its rows are then fetched for
            // that same date. Rows from an earlier round are not reused, since each tick changes
            // the tasks behind them.
            day->syncSelectedDateAndWeek(deadline.deadline->date());
            const QList<DayTask> rows = day->getFilteredTasksForDate(deadline.deadline->date());
            // The row is matched by task id. The same task can have a row on several days, so it
            // is the date asked for above that decides which of its deadlines gets ticked.
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [&probe](const DayTask &r) { return r.task().id == probe->id; });
            QVERIFY(row != rows.cend());
            launch(day->onCheckboxChanged(true, *row), QStringLiteral("tick a deadline"));
            // One toggle at a time: the next round starts after the running count is back at zero,
            // so two saves of the same task do not overlap.
            QTRY_COMPARE_WITH_TIMEOUT(day->runningToggles(), 0, slow);
        }
        // Nothing in this step closes the task itself. It ticks the single deadlines, and the
        // closing date is expected to follow from the last of them.
        QTRY_VERIFY_WITH_TIMEOUT(byId(text) && byId(text)->closedAt, slow);
        // Passes the task as the journal holds it now. The copy in probe still has no closing
        // date, and the detail page would open on outdated data.
        journal->toDetailsPage(*byId(text));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isRegistered<TaskDetailPageController>(), slow);
        auto *detail = registry().find<TaskDetailPageController>();
        QVERIFY(detail->task.value().closedAt);
        // The sheet of a closed task lists its days from today on: its last day stays.
        const auto datesShown = [&app] {
            // Several boxes may carry this object name, for instance in a sheet that is hidden, so
            // the visible one is read. When there is none the text is empty, which can't end with
            // a date, and the poll goes on.
            for (const ChoiceBox *box : app.window.findChildren<ChoiceBox *>(QStringLiteral("DetailDatesBox"))) {
                if (box->isVisible())
                    return box->text();
            }
            return QString();
        };
        // Compares just the end of the text, because the days listed before the last one depend on
        // the date of the run. A last deadline on 5 March has to leave "05.03" at the end.
        QTRY_VERIFY_WITH_TIMEOUT(datesShown().endsWith(probe->schedule.last().deadline->format(QStringLiteral("dd.MM"))), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("task-detail-completed-demo-backend-1280x800"));
        detail->back();
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<TaskDetailPageController>(), slow);
        backToMainMenu();
    }

    // Tabs 3 and 4 of North Greenhouse: the seven device kinds of the control tab, and on the
    // equipment tab the attached unit with the output channels the backend seeded.
    void openControlTab(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The control unit is awaited together with the indicators, because the equipment tab
        // opened later in this step lists the channels of that unit.
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && inner->controlUnits().connectedControlUnit.value(), slow);
        registry().find<InnerPageController>()->onTabClick(InnerPageController::control);
        const auto visibleRows = [&app] {
            const QList<ControlElement *> rows = app.window.findChildren<ControlElement *>();
            // Rows that exist but are hidden don't count, so seven means seven rows a user can
            // see.
            return std::count_if(rows.cbegin(), rows.cend(), [](const ControlElement *row) { return row->isVisible(); });
        };
        QTRY_COMPARE_WITH_TIMEOUT(visibleRows(), 7, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("control-tab-demo-backend-1280x800"));
        }
        registry().find<InnerPageController>()->onTabClick(InnerPageController::equipment);
        // Both halves are needed: before the load begins the loading flag may be down while the
        // list is still empty.
        QTRY_VERIFY_WITH_TIMEOUT(!inner->controlUnits().isEquipmentChannelsLoading.value() && !inner->controlUnits().availableEquipmentChannels.value().isEmpty(),
                                 slow);
        const auto shownCard = [&app](const QString &name) {
            const QList<EquipmentCard *> cards = app.window.findChildren<EquipmentCard *>();
            // The card has to be visible and carry exactly this title. A text search over the
            // whole window could also find the same words somewhere else.
            return std::any_of(cards.cbegin(), cards.cend(),
                               [&name](const EquipmentCard *card) { return card->isVisible() && card->title() == name; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("Grow lights")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(shownCard(QStringLiteral("Drip irrigation line")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<BoxInWarmhouseElementWeb *>() != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("equipment-tab-demo-backend-1280x800"));
        }
        backToMainMenu();
    }

    // Tab 6 of North Greenhouse, whose inner page the step before left open: the registry
    // grid shows a row the backend seeded.
    void openRegistryTab(RunningApp &app)
    {
        // This step doesn't open the page itself. It checks the route and the area left by the
        // steps before it, so a change in their order fails here and not in a confusing way
        // further down.
        QCOMPARE(route(), QStringLiteral("/innerPage"));
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QCOMPARE(inner->currentGrowingAreaNameOrEmpty(), QStringLiteral("North Greenhouse"));
        registry().find<InnerPageController>()->onTabClick(6);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistryTablePageController>(), slow);
        auto *table = registry().find<HouseholdRegistryTablePageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!table->isPageLoading.value() && table->registry.value(), slow);
        // Gives the first visible grid or null. It is called anew at each use, which lets the
        // macro below poll it and avoids keeping a pointer to a grid that may be rebuilt.
        const auto grid = [&app]() -> HouseholdRegistryGrid * {
            for (HouseholdRegistryGrid *candidate : app.window.findChildren<HouseholdRegistryGrid *>())
                if (candidate->isVisible())
                    return candidate;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(grid() != nullptr, slow);
        // The seeded batch stands in a visible cell of the grid.
        const QList<TableColumnInfo> columns = table->columns.value();
        // The column is found by its key, so the test doesn't depend on how the registry orders
        // its columns. If the key stands third in the list, the index used below is 2.
        const auto batch = std::find_if(columns.cbegin(), columns.cend(),
                                        [](const TableColumnInfo &column) { return column.key == u"vegetable_batch"; });
        QVERIFY(batch != columns.cend());
        const int column = int(batch - columns.cbegin());
        QTRY_COMPARE_WITH_TIMEOUT(grid()->table()->cellDisplayText(0, column), QStringLiteral("T-24-01"), slow);
        // The text of a cell can be read even when the cell is scrolled out of view. The overlap
        // of its rectangle with the table's own shows that it lies at least partly on screen.
        QVERIFY(grid()->table()->rect().intersects(grid()->table()->cellRect(0, column).toRect()));
        // A first start shows the culture guide once, under the first row's sections.
        QTRY_VERIFY_WITH_TIMEOUT(grid()->cultureGuide() != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("registry-tab-demo-backend-1280x800"));
        }
        // The guide is an overlay above the page, so it is closed before the next step uses the
        // window. The pointer is tested because the guide may already have gone by itself.
        if (OverlayEntry *guide = grid()->cultureGuide())
            guide->close(); // as a tap would, before the next step
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            // The staff cells at the far end, with the seeded colleague's picture.
            grid()->table()->setOffsets(grid()->table()->maxHorizontalOffset(), 0);
            // Gives the scrolled cells and the picture in them time to appear. This part serves
            // the screenshot alone; no check depends on it.
            QTest::qWait(1000);
            widget_helpers::grabPng(app.window, QStringLiteral("registry-staff-demo-backend-1280x800"));
        }
    }

    // Tab 6 of Herb Grow Box, which has no registry yet: the tab offers to set one up.
    void openRegistryCreatePrompt(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("Herb Grow Box"));
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(6);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistryPageController>(), slow);
        auto *tab = registry().find<HouseholdRegistryPageController>();
        // Compares with the empty state itself and not merely with "no table shown", which would
        // also hold while the tab is loading or after an error.
        QTRY_COMPARE_WITH_TIMEOUT(tab->uiState.value(), RegistryUiState::empty, slow);
        const auto prompt = [&app] {
            const QList<RegistryEmptyPopup *> prompts = app.window.findChildren<RegistryEmptyPopup *>();
            // The state above belongs to the controller; this looks for a prompt that is really
            // visible in the window.
            return std::any_of(prompts.cbegin(), prompts.cend(), [](const RegistryEmptyPopup *p) { return p->isVisible(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(prompt(), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("registry-create-prompt-demo-backend-1280x800"));
        backToMainMenu();
    }

    // The registry's settings of North Greenhouse opened and left, then the registry's own area
    // picker switched to Rooftop City Farm: its settings name Rooftop, and a lower count
    // deletes Rooftop's row and shows Rooftop's registry.
    void saveRegistrySettingsAfterAnAreaSwitch(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(6);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistryTablePageController>(), slow);
        auto *tab = registry().find<HouseholdRegistryPageController>();
        auto *table = registry().find<HouseholdRegistryTablePageController>();
        const QString northId = seededAreaId(menu, QStringLiteral("North Greenhouse"));
        const QString rooftopId = seededAreaId(menu, QStringLiteral("Rooftop City Farm"));
        // The registry is recognised by the id of its growing area. Just waiting for some registry
        // would also accept one held from another area.
        QTRY_VERIFY_WITH_TIMEOUT(table->registry.value() && table->registry.value()->growingAreaId == northId, slow);
        // The settings are opened and left once while North Greenhouse is selected. This creates
        // their controller before the switch, so the later visit shows whether that same
        // controller follows the new area or keeps the old one.
        tab->openSettingsFromTable();
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<HouseholdRegistrySettingsPageController>(), slow);
        auto *settings = registry().find<HouseholdRegistrySettingsPageController>();
        settings->backToTableIfFromTable();
        QTRY_COMPARE_WITH_TIMEOUT(tab->uiState.value(), RegistryUiState::ready, slow);

        const QList<SimpleGrowingAreaModel> areas = menu.growingAreas.value();
        const auto rooftop = std::find_if(areas.cbegin(), areas.cend(),
                                          [&](const SimpleGrowingAreaModel &area) { return area.id == rooftopId; });
        QVERIFY(rooftop != areas.cend());
        // Goes through the hook for the registry's own picker and not through the main menu. The
        // inner page stays open, and the controllers fetched above have to cope with the change.
        RegistryTabHooks::installed().selectGrowingArea(*rooftop);
        QTRY_VERIFY_WITH_TIMEOUT(table->registry.value() && table->registry.value()->growingAreaId == rooftopId, slow);
        QTRY_COMPARE_WITH_TIMEOUT(tab->uiState.value(), RegistryUiState::ready, slow);
        // The count before saving. The check for two rows makes sure that entering 1 below really
        // is a reduction; from a single row it would delete nothing and this step would prove
        // little.
        const int rooftopRows = int(table->registry.value()->table.data.size());
        QCOMPARE(rooftopRows, 2);

        tab->openSettingsFromTable();
        // Uses the pointer obtained before the switch on purpose. The name must already be
        // Rooftop's when the settings open again, as the save below acts on the area these
        // settings refer to.
        QCOMPARE(settings->growingAreaName(), QStringLiteral("Rooftop City Farm"));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, QStringLiteral("Rooftop City Farm")), slow);
        QCOMPARE(settings->sectorCountText.value(), QStringLiteral("2"));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("registry-settings-after-area-switch-1280x800"));
        // Going from "2" to "1" asks for fewer rows than there are, which is the case where the
        // application wants a confirmation before it saves.
        settings->setSectorCountText(QStringLiteral("1"));
        runTask(settings->onNext()); // fewer rows: the warning dialog asks first
        widget_helpers::settle();
        DialogFrame::closeTopmostRoute(); // its Save closes it, then saves
        // The step performs the two halves of the dialog's Save in their order: the dialog is
        // closed above, and the confirmed save follows here and is run to its end before the state
        // is checked.
        runTask(settings->confirmSaveAfterDialog());
        QTRY_COMPARE_WITH_TIMEOUT(tab->uiState.value(), RegistryUiState::ready, slow);
        // Table and tab each hold a registry of their own. Both are checked, since a save that
        // used the area from before the switch could leave one of them on North Greenhouse.
        QCOMPARE(table->registry.value()->growingAreaId, rooftopId);
        QCOMPARE(tab->registry.value()->growingAreaId, rooftopId);
        // One of the two rows is left, in the registry that the id above has shown to be
        // Rooftop's.
        QCOMPARE(table->registry.value()->table.data.size(), 1);
        backToMainMenu();
    }

    // Tab 8 of North Greenhouse, whose inner page the registry step left open: the grid shows
    // a temperature the backend seeded for this week.
    void openMonitoringTab(RunningApp &app)
    {
        QCOMPARE(route(), QStringLiteral("/innerPage"));
        // The index comes from the controller's own constant, so moving the tab doesn't break this
        // step.
        registry().find<InnerPageController>()->onTabClick(MonitoringTableController::monitoringTabIndex);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<MonitoringTableController>(), slow);
        auto *monitoring = registry().find<MonitoringTableController>();
        QTRY_VERIFY_WITH_TIMEOUT(!monitoring->isLoading.value() && monitoring->uiState.value() == MonitoringUiState::ready,
                                 slow);
        const auto grid = [&app]() -> MonitoringGrid * {
            for (MonitoringGrid *candidate : app.window.findChildren<MonitoringGrid *>())
                if (candidate->isVisible())
                    return candidate;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(grid() != nullptr, slow);
        const QString key = QStringLiteral("air_temperature_average_c");
        const QList<QDate> days = monitoring->days.value();
        // Takes the first day of the week that has a value, not a fixed weekday. The position
        // found here is also the column in which the grid is read below.
        const auto seededDay = std::find_if(days.cbegin(), days.cend(),
                                            [&](const QDate &day) { return monitoring->getValue(key, day).has_value(); });
        QVERIFY(seededDay != days.cend());
        // The expected text goes through the cell's own formatting, so the number needn't be
        // rounded or spelled out a second time here.
        const QString seeded = MonitoringEditableCell::displayText(MonitoringCellKind::number, monitoring->getValue(key, *seededDay));
        // The grid's body entries are not numbered like the controller's rows: each entry points
        // to its row through rowIndex. The loop finds the entry whose row has the wanted key and
        // uses the entry's own position i as the grid row. QList::value() gives a default row for
        // an index out of range, which matches no key. If the seeded value is on the second day,
        // the cell read is {i, 1}.
        const auto shownText = [&]() -> QString {
            MonitoringGrid *shown = grid();
            const QList<monitoring_geometry::BodyEntry> &entries = shown->entries();
            for (int i = 0; i < entries.size(); ++i)
                if (monitoring->rows.value().value(entries[i].rowIndex).key == key)
                    return shown->cellText({i, int(seededDay - days.cbegin())});
            return {};
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownText(), seeded, slow);
        // This week's Monday leaf length carries the seeded photos and comment.
        QCOMPARE(monitoring->getCellPhotos(QStringLiteral("leaf_length_cm"), days.first()).size(), 2);
        QVERIFY(!monitoring->getCellComment(QStringLiteral("leaf_length_cm"), days.first()).isEmpty());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("monitoring-tab-demo-backend-1280x800"));
        }
    }

    // Tab 7 of North Greenhouse, from the indicators tab: the plot draws the section's sensor
    // series and the table under it lists them.
    void openAnalyticsTab(RunningApp &app, MainMenuController &)
    {
        // The menu parameter has no name because this step doesn't navigate from the menu: the
        // inner page is still open from the charts step, which has gone back to the indicators.
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        registry().find<InnerPageController>()->onTabClick(AnalyticsChartPageController::analyticsTab);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<AnalyticsChartPage *>() != nullptr, slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<AnalyticsChartPageController>(), slow);
        auto *analytics = registry().find<AnalyticsChartPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!analytics->isLoading.value() && !analytics->series.value().isEmpty(), slow);
        const QString seeded = analytics->series.value().first().key;
        auto *page = app.window.findChild<AnalyticsChartPage *>();
        // The table is tested for null first, since the page can exist before its table does. The
        // key of the first loaded series then has to be among the listed ones.
        QTRY_VERIFY_WITH_TIMEOUT(page->table() && page->table()->listedKeys().contains(seeded), slow);
        // The table and the plot are fed separately, so a filled table doesn't show by itself that
        // the plot got any series.
        QVERIFY(!page->canvas()->inputs().series.isEmpty());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("analytics-tab-demo-backend-1280x800"));
        }
    }

    // Tab 1 of North Greenhouse: the section cards, and the first card's map in the editor
    // inside the tab (stages, limits and kind signs from the backend).
    void openTechmapTab(RunningApp &app, MainMenuController &menu)
    {
        // Starts on the main menu, where the notifications step ended. It takes the first area of
        // the list, and the name check further down makes sure that this is North Greenhouse.
        auto openingArea = menu.goToInnerGrowingAreaPage(menu.growingAreas.value().first().id);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<InnerGrowingAreaPageController>(), slow);
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The whole load, to the latest values (nothing of it is left running when the run ends).
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!inner->indicators().lastMeasurementByIndicator.value().isEmpty(), slow);
        QCOMPARE(inner->currentGrowingAreaNameOrEmpty(), farmAreas.first());
        registry().find<InnerPageController>()->onTabClick(1);
        // A copy of the section, because the lambda and the checks below refer to it after the
        // editor has been opened, when the controller's list may have been replaced.
        const SectionModel first = inner->sections.value().first();
        // Matches by section id and visibility, so that a hidden card or the card of another
        // section is not clicked. It returns null until the card exists.
        const auto firstCard = [&app, &first]() -> SectionCard * {
            for (SectionCard *card : app.window.findChildren<SectionCard *>())
                if (card->isVisible() && card->section().id == first.id)
                    return card;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstCard() != nullptr, slow);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, first.techmap.name), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("techmap-tab-demo-backend-1280x800"));
        }
        QWidget *upper = firstCard()->upperPart();
        // The point is computed from the size of the card's upper part: for one of 300 by 100
        // pixels it is (100, 50). It therefore stays inside that part whatever width the layout
        // gives it.
        QTest::mouseClick(upper, Qt::LeftButton, {}, QPoint(upper->width() / 3, upper->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<ChooseStepController>(), slow);
        auto *controller = registry().find<ChooseStepController>();
        // Tells the editor inside the tab from the same editor opened as a page of its own, which
        // chooseStageOnAnotherMap() uses.
        QVERIFY(controller->isEmbedded());
        // The map may arrive before its stages, and the stages are optional. The conditions are
        // ordered so that each one protects the next from reading an empty value.
        QTRY_VERIFY_WITH_TIMEOUT(controller->techmap.value() && controller->techmap.value()->stages
                                     && !controller->techmap.value()->stages->isEmpty(), slow);
        // Shows that the editor loaded the map of the clicked card and not simply some map.
        QCOMPARE(controller->techmap.value()->id, first.techmap.id);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isPageLoading.value(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<StepCard *>() != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(1000); // the page's slide-in
            widget_helpers::grabPng(app.window, QStringLiteral("tech-map-editor-demo-backend-1280x800"));
        }
    }

    // From the journal of North Greenhouse the task editor opens in its side sheet; a task
    // saved there comes back from the backend and shows in the journal's list.
    void createTaskFromJournal(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        openNorthGreenhouseJournal(menu);
        if (QTest::currentTestFailed())
            return;
        auto *journal = registry().find<JournalPageController>();
        // The editor takes the growing area and the sections of the inner page: it opens
        // once they and the journal's list are there, as a user would see them.
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(inner->hasCurrentGrowingAreaModel() && !inner->sections.value().isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!journal->isTasksLoading.value() && !journal->filteredTasks.value().isEmpty(), slow);
        launch(journal->toAddTaskPage(), QStringLiteral("open the task editor"));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<AddTaskPageController>(), slow);
        // A QPointer, because a successful submit closes the editor and deletes its controller.
        // The wait further down takes the pointer turning null as the sign that the save went
        // through.
        QPointer<AddTaskPageController> editor = registry().find<AddTaskPageController>();
        const QString text = QStringLiteral("Stake the young tomatoes");
        editor->description = text;
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("task-editor-demo-backend-1280x800"));
        }
        launch(editor->submit(), QStringLiteral("save the task"));
        QTRY_VERIFY_WITH_TIMEOUT(!editor, slow);
        // Searches the journal's full task list and not the filtered one, so it answers whether
        // the new task has reached the journal; the window is then searched separately for the
        // same text.
        const auto listed = [journal, &text] {
            const QList<Task> tasks = journal->tasks.value();
            return std::any_of(tasks.cbegin(), tasks.cend(), [&text](const Task &task) { return task.description == text; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(listed(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, text), slow);
        backToMainMenu();
    }

    // The settings of the selected company, opened from the main menu: the form holds the
    // company's name as the backend keeps it.
    // The feed in its side sheet: the seeded messages listed, the ones in view made, then the
    // sheet closed again.
    void openNotifications(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        menu.showNotificationsSideSheet();
        MessageSliverList *feed = nullptr;
        // The assignment stands inside the polled expression, so the feed is looked up again on
        // each attempt and the last result stays in the variable. The state must be items: a feed
        // that is loading or empty is visible too and would pass the first two conditions.
        QTRY_VERIFY_WITH_TIMEOUT((feed = app.window.findChild<MessageSliverList *>()) && feed->isVisible()
                                     && feed->shows() == MessageSliverList::Shows::items,
                                 slow);
        // A lower limit and not an exact number, since steps of the first run may have caused
        // messages of their own. A failure prints the count that was found.
        QVERIFY2(feed->count() >= 4, qPrintable(QString::number(feed->count())));
        QVERIFY(!feed->elements().isEmpty());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(1000); // the sheet's slide-in
            widget_helpers::grabPng(app.window, QStringLiteral("notifications-demo-backend-1280x800"));
        }
        // Closing the sheet may either delete the feed or just hide it. The QPointer covers both:
        // it turns null on deletion and can be asked for its visibility otherwise.
        const QPointer<MessageSliverList> shown = feed;
        Navigator::instance()->back();
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), slow);
    }

    void openCompanySettings(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        menu.openCompanySettings();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::companyFormPage, slow);
        auto *settings = registry().find<CompanyFormController>();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isLoading.value(), slow);
        auto *page = app.window.findChild<CompanyFormPage *>();
        QVERIFY(page);
        // Reads the editor inside the form, not the controller's value, and polls it because the
        // field may be filled shortly after loading has ended.
        QTRY_COMPARE_WITH_TIMEOUT(page->form()->nameField()->editor()->text(), QStringLiteral("Green Valley Farm"), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(1000); // the page's slide-in
            widget_helpers::grabPng(app.window, QStringLiteral("company-settings-demo-backend-1280x800"));
        }
    }

    // Tab 2 (the journal) of North Greenhouse's inner page, opened from the main menu.
    void openNorthGreenhouseJournal(MainMenuController &menu)
    {
        // Doesn't return to the main menu first. Callers that may be on some other page call
        // backToMainMenu() before this, and they check for a failed test after it.
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(2);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<JournalPageController>(), slow);
    }

    // The journal of North Greenhouse (tab 2 of its inner page) lists a task the backend seeded;
    // the run goes back to the main menu, as a user leaving the page would.
    void openJournal(RunningApp &app, MainMenuController &menu)
    {
        openNorthGreenhouseJournal(menu);
        if (QTest::currentTestFailed())
            return;
        auto *journal = registry().find<JournalPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!journal->isTasksLoading.value() && !journal->filteredTasks.value().isEmpty(), slow);
        // The expected text is taken from the loaded list and not written down here, so this step
        // checks that the journal shows what it has loaded.
        const QString seeded = journal->filteredTasks.value().first().description;
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, seeded), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("journal-demo-backend-1280x800"));
        }
        registry().find<InnerPageController>()->back();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
    }

    // Tab 0 of North Greenhouse: a value card and the block of its attached control unit.
    void openIndicatorsTab(RunningApp &app, MainMenuController &menu)
    {
        // The journal step left tab 2 selected. The default is set before the page is opened
        // again, because the cards looked for below belong to tab 0.
        registry().find<InnerPageController>()->setDefaultObjectPage();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && inner->controlUnits().connectedControlUnit.value(), slow);
        // These two waits look for the widgets. The wait before them was for the data, which can
        // be complete before the cards have been built.
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<GrowingAreaIndicatorCardWeb *>() != nullptr, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<BoxInWarmhouseElementWeb *>() != nullptr, slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("indicators-tab-demo-backend-1280x800"));
        }
    }

    // North Greenhouse's climate tab (tab 5), from the main menu, with its controller made.
    void openNorthGreenhouseClimateTab(MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        // Nothing can be done on the inner page if it didn't open. The callers of this helper
        // repeat the check after it, because this return ends the helper alone.
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(ClimatePageController::climateTab);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<ClimatePageController>(), slow);
    }

    // Tab 5 of North Greenhouse: the climate cards show a day target the backend seeded.
    void openClimateTab(RunningApp &app, MainMenuController &menu)
    {
        openNorthGreenhouseClimateTab(menu);
        if (QTest::currentTestFailed())
            return;
        auto *climate = registry().find<ClimatePageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!climate->isLoading.value() && !climate->zones.value().isEmpty(), slow);
        // The expected target is the first indicator of the first zone, read from the loaded data.
        // It is optional, so it is checked for a value before it is used as the text to look for.
        const std::optional<double> seeded = climate->zones.value().first().indicators.first().dayTarget;
        QVERIFY(seeded.has_value());
        const auto showsSeededTarget = [&app, &seeded] {
            const QList<ClimateIndicatorPlaceholderCard *> cards = app.window.findChildren<ClimateIndicatorPlaceholderCard *>();
            // The number goes through the same formatting as the field, and a card counts only
            // while it is visible. Comparing the field's text exactly avoids matching a longer
            // number that merely contains this one.
            return std::any_of(cards.begin(), cards.end(), [&seeded](ClimateIndicatorPlaceholderCard *card) {
                return card->isVisible() && card->dayField()->text() == ClimateFormat::fieldValue(seeded);
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsSeededTarget(), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("climate-tab-demo-backend-1280x800"));
        }
        backToMainMenu();
    }

    // The main menu's way to today's tasks of North Greenhouse: the journal's day sub-page
    // shows a task the backend seeded for today.
    void openDayTasks(RunningApp &app, MainMenuController &menu)
    {
        const QString north = seededAreaId(menu, QStringLiteral("North Greenhouse"));
        QVERIFY(!north.isEmpty());
        // The monitoring step left the inner page open. It is closed first, so that the main
        // menu's own way to today's tasks is what opens the page again.
        registry().find<InnerPageController>()->back();
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/mainMenuPage"), slow);
        auto opening = menu.openTodayTasksForGrowingArea(north);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<TaskForDayPageController>(), slow);
        auto *day = registry().find<TaskForDayPageController>();
        // The day is the one the page has selected by itself; this step never sets a date. That
        // way it also checks that the menu's shortcut lands on a day with tasks.
        QTRY_VERIFY_WITH_TIMEOUT(!day->isTasksLoading.value() && !day->getFilteredTasksForDate(day->selectedDate.value()).isEmpty(), slow);
        const QString seeded = day->getFilteredTasksForDate(day->selectedDate.value()).first().description();
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, seeded), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("day-tasks-demo-backend-1280x800"));
        }
    }

    // From today's tasks of North Greenhouse (left open by openDayTasks), one row's detail in
    // its side sheet shows the task's title; the sheet closes again.
    void openDayTaskDetail(RunningApp &app)
    {
        // Checked before find(), because this step depends on the page left open by openDayTasks()
        // and doesn't open it itself.
        QVERIFY(registry().isCreated<TaskForDayPageController>());
        auto *day = registry().find<TaskForDayPageController>();
        // A copy that stays valid while the sheet is open. The title looked for below is read from
        // it at each poll.
        const QList<DayTask> rows = day->getFilteredTasksForDate(day->selectedDate.value());
        QVERIFY(!rows.isEmpty());
        day->toDetailsPage(rows.first());
        QTRY_VERIFY_WITH_TIMEOUT(registry().isRegistered<DayTaskDetailPageController>(), slow);
        const auto sheetShowsTitle = [&app, &rows] {
            const QList<DayTaskDetailContent *> views = app.window.findChildren<DayTaskDetailContent *>();
            // Searches inside the sheet's own view. The same title also stands in the day's list
            // behind the sheet, so a search over the whole window would succeed without the sheet
            // showing anything.
            return std::any_of(views.begin(), views.end(), [&rows](DayTaskDetailContent *view) {
                return view->isVisible() && showsText(*view, rows.first().description());
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(sheetShowsTitle(), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("day-task-detail-demo-backend-1280x800"));
        }
        registry().find<DayTaskDetailPageController>()->back();
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<DayTaskDetailPageController>(), slow);
    }

    // The charts of all indicators of North Greenhouse (inline on a wide window): the air
    // temperature chart shows the backend's readings; the run goes back to the indicators.
    void openAllSensorsCharts(RunningApp &app)
    {
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // Needs the inner page of North Greenhouse, left open by the indicators step, since the
        // charts are opened through that page's navigation.
        inner->navigation().openAllSensorsCharts();
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<ChartForAllSensorsPageController>(), slow);
        auto *charts = registry().find<ChartForAllSensorsPageController>();
        const QString code = QStringLiteral("air_temperature");
        // The page and each mark load on their own. The mark's series has to be filled too, as the
        // end of its loading alone would also fit a chart without readings.
        QTRY_VERIFY_WITH_TIMEOUT(!charts->isLoading.value() && !charts->mark(code).isLoading.value()
                                     && !charts->mark(code).series.value().values.isEmpty(), slow);
        // Finds the visible list element for this mark and returns the chart inside it. The result
        // is null when there is no such element or when it has no chart yet, and the callers test
        // for that.
        const auto shownChart = [&app, &code]() -> AllDataChartElement * {
            for (ChartListElement *element : app.window.findChildren<ChartListElement *>())
                if (element->isVisible() && element->mark() == code)
                    return element->findChild<AllDataChartElement *>();
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownChart() != nullptr && shownChart()->chart()->isVisible(), slow);
        // An element can hold both a chart and an error text, so the absence of the error is
        // checked as well as the chart's visibility.
        QVERIFY(!shownChart()->errorText()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, ChartListElement::titleOf(code)), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("all-charts-demo-backend-1280x800"));
        }
        // Leaves the charts but not the inner page: the analytics step that follows continues from
        // here.
        inner->navigation().backNavigation();
    }

    // The day/night settings page of Rooftop City Farm shows the interval the backend seeded
    // for it (07:00 to 21:00); the run goes back to the main menu.
    void openDayNightSettings(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        const QString rooftopId = seededAreaId(menu, QStringLiteral("Rooftop City Farm"));
        QVERIFY(!rooftopId.isEmpty());
        // The menu's list holds a short form of each area, while the page takes the full model as
        // its argument. So the area is fetched from the backend first, and a failed load stops the
        // step before navigating.
        const auto loaded = runTask(GrowingAreasRepository().getGrowingArea(rooftopId), slow);
        QVERIFY(loaded.isSuccess());
        // The arguments travel as QVariants under string keys. The compiler checks neither the
        // spelling of a key nor the type stored under it, so both have to follow the page when it
        // changes.
        Navigator::instance()->toNamed(RouteName::dayNightPage,
                                       {{QStringLiteral("growingArea"), QVariant::fromValue(loaded.value())},
                                        {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                                        {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::create)}});
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::dayNightPage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<DayNightBody *>() != nullptr, slow);
        auto *body = app.window.findChild<DayNightBody *>();
        QVERIFY(body->flexibleChoice()->isChecked());
        // The argument false selects the start of the interval and true its end. The start is
        // polled, since the fields are filled after the page is built; the end is then compared
        // directly.
        QTRY_COMPARE_WITH_TIMEOUT(body->fixedField(false)->text(), QStringLiteral("07:00"), slow);
        QCOMPARE(body->fixedField(true)->text(), QStringLiteral("21:00"));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(1000); // the page's slide-in
            widget_helpers::grabPng(app.window, QStringLiteral("day-night-demo-backend-1280x800"));
        }
        backToMainMenu();
    }

    // The crop search over North Greenhouse: typing a seeded variety's first letters lists
    // it from the backend's catalogue.
    void openCropSearch(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        const QString northId = seededAreaId(menu, QStringLiteral("North Greenhouse"));
        QVERIFY(!northId.isEmpty());
        const auto loaded = runTask(GrowingAreasRepository().getGrowingArea(northId), slow);
        QVERIFY(loaded.isSuccess());
        // Opens the search page directly with the same three arguments that the day and night page
        // gets, instead of walking to it through other pages.
        Navigator::instance()->toNamed(RouteName::searchCrops,
                                       {{QStringLiteral("growingArea"), QVariant::fromValue(loaded.value())},
                                        {QStringLiteral("navigationType"), QVariant::fromValue(WarmhouseNavigation::fromInnerPage)},
                                        {QStringLiteral("sectionNavigation"), QVariant::fromValue(SectionNavigation::create)}});
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<SelectCropPage *>() != nullptr, slow);
        auto *page = app.window.findChild<SelectCropPage *>();
        // Typed key by key into the editor, so the field's own change handling starts the search,
        // as it would for a user.
        QTest::keyClicks(page->searchField()->editor(), QStringLiteral("Tom"));
        auto *search = registry().find<KindsSearchController>();
        const auto lists = [search](const QString &title) {
            const QList<VarietyModel> found = search->varieties.value();
            return std::any_of(found.begin(), found.end(), [&title](const VarietyModel &variety) { return variety.title == title; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(lists(QStringLiteral("Tomato Cherry Sweet")), slow);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, QStringLiteral("Tomato Cherry Sweet")), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("crop-search-demo-backend-1280x800"));
        // Leaves through the search's own way back before returning to the main menu, instead of
        // leaving the search page open beneath the next step.
        search->backFromSearch();
        backToMainMenu();
    }

    // Rooftop City Farm's section in its techmap tab, for the crop and map changes below.
    SectionModel openRooftopTechmapTab(MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("Rooftop City Farm"));
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The QTRY macros end with a plain return, which is not allowed in a function that returns
        // a value. Wrapped in a lambda, the return leaves the lambda alone, so this function goes
        // on after a failure; the callers therefore check currentTestFailed() before they use the
        // result.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(), slow); }();
        registry().find<InnerPageController>()->onTabClick(1);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<InnerHousekindPageController>(), slow); }();
        // value(0) and not first(): with an empty list it gives a default section instead of
        // reading past the end. This matters because the wait above may have failed without
        // stopping this function.
        return inner->sections.value().value(0);
    }

    // On the map selection page: the listed map other than `notThisId`, opened in the editor,
    // which then chooses its second stage for the section.
    void chooseStageOnAnotherMap(const QString &notThisId, StageModel &chosen)
    {
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::selectTechMapPage, slow);
        auto *selection = registry().find<TechmapController>();
        QTRY_VERIFY_WITH_TIMEOUT(!selection->isLoading.value() && !selection->techmaps.value().isEmpty(), slow);
        const QList<SimpleTechmapModel> maps = selection->techmaps.value();
        // Any map with a different id will do. Choosing the same map again would leave the section
        // as it was, and the callers could not tell a successful change from none.
        const auto other = std::find_if(maps.cbegin(), maps.cend(), [&notThisId](const SimpleTechmapModel &map) { return map.id != notThisId; });
        QVERIFY2(other != maps.cend(), "the selection lists no other map");
        selection->openTechmapDetails(*other);
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::chooseStepTechMapPage, slow);
        auto *editor = registry().find<ChooseStepController>();
        QTRY_VERIFY_WITH_TIMEOUT(editor->techmap.value() && !editor->isPageLoading.value(), slow);
        // A map without stages becomes an empty list, which then fails the size check below
        // instead of being read through an empty optional.
        const QList<StageModel> stages = editor->techmap.value()->stages.value_or(QList<StageModel>{});
        QVERIFY(stages.size() >= 2);
        // Handed back through the reference parameter, since the checking macros need a function
        // without a return value. The caller's stage stays default-made if one of the checks above
        // fails.
        chosen = stages.at(1);
        // The coroutine is still running when this helper returns, so its task is moved into a
        // member; a local would be destroyed at the closing brace. A second call replaces the
        // earlier task. The callers have by then waited for the page that follows the choice.
        _choosing.emplace(editor->moveToHouseKindPage(chosen));
    }

    // Keeps the last stage choice alive beyond chooseStageOnAnotherMap(). It is empty until the
    // first choice, which is why it is an optional.
    std::optional<QCoro::Task<>> _choosing;

    // "Change map" of a section: another map for the same crop, a stage chosen on it; the
    // section stands on that map afterwards (a published map is copied for the farm).
    void changeMapOfSection(RunningApp &app, MainMenuController &menu)
    {
        // The section as it stood before the change. Every comparison at the end of this step is
        // made against this copy.
        const SectionModel before = openRooftopTechmapTab(menu);
        if (QTest::currentTestFailed())
            return;
        auto *tab = registry().find<InnerHousekindPageController>();
        // Index 0 belongs to the same section as before, which openRooftopTechmapTab() took from
        // the first position. The result is held in this function because the change goes on
        // through the pages that follow.
        auto changing = tab->updateTechmap(before, 0);
        StageModel chosen;
        chooseStageOnAnotherMap(before.techmap.id, chosen);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::innerPage, slow);
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // Checks that the map's id is no longer the old one, without comparing it with the id of
        // the map that was picked: a copy made for the farm has an id of its own.
        QTRY_VERIFY_WITH_TIMEOUT(inner->sections.value().first().techmap.id != before.techmap.id, slow);
        QCOMPARE(inner->sections.value().first().stage.name, chosen.name);
        // The difference from a change of crop: the map and the stage are new, while the variety
        // has to stay as it was.
        QCOMPARE(inner->sections.value().first().variety.id, before.variety.id);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("techmap-tab-after-map-change-1280x800"));
        }
    }

    // "Change crop" of a section: a new variety, a map for it and a stage; the section name
    // page saves the section with all three.
    void changeCropOfSection(RunningApp &app, MainMenuController &menu)
    {
        const SectionModel before = openRooftopTechmapTab(menu);
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerHousekindPageController>()->updateKind(before);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<SelectCropPage *>() != nullptr, slow);
        QTest::keyClicks(app.window.findChild<SelectCropPage *>()->searchField()->editor(), QStringLiteral("Basil"));
        auto *search = registry().find<KindsSearchController>();
        // The letters typed can match several varieties, so the wanted one is picked by its exact
        // title. An empty result means that it isn't listed yet, and the macro below polls until
        // it is.
        const auto genovese = [search]() -> std::optional<VarietyModel> {
            for (const VarietyModel &variety : search->varieties.value())
                if (variety.title == u"Basil Genovese")
                    return variety;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(genovese().has_value(), slow);
        const VarietyModel basil = *genovese();
        search->choose(basil);
        // Choosing marks the variety and submitting moves on to the maps. Both calls are needed,
        // in this order.
        search->onSubmitButtonClick();
        StageModel chosen;
        chooseStageOnAnotherMap(before.techmap.id, chosen);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::sectionNamePage, slow);
        auto *naming = registry().find<SectionNamePageController>();
        // The name page has to allow the submit before it is asked for. This step types no name,
        // so it relies on the page being valid as it opens.
        QTRY_VERIFY_WITH_TIMEOUT(naming->canSubmit.value(), slow);
        auto submitting = naming->trySubmit();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::innerPage, slow);
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The variety is awaited, because the route may return to the inner page before the
        // section list is fresh. Once it has changed, the stage and the map are read from the same
        // updated section and need no polling.
        QTRY_COMPARE_WITH_TIMEOUT(inner->sections.value().first().variety.id, basil.id, slow);
        QCOMPARE(inner->sections.value().first().stage.name, chosen.name);
        QVERIFY(inner->sections.value().first().techmap.id != before.techmap.id);
        backToMainMenu();
    }

    // The sensors page of North Greenhouse's air temperature lists the sensor the backend
    // seeded in the selected section.
    void openSensorsPage(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && inner->selectedSection.value(), slow);
        // Set before the fetch, which takes no argument and works on the current indicator. In the
        // other order it would ask for the sensors of whatever indicator was current before.
        inner->indicators().currentIndicator = QStringLiteral("air_temperature");
        launch(inner->indicators().fetchSectionSensorsForCurrentIndicator(), QStringLiteral("e2e.fetchSectionSensors"));
        QTRY_VERIFY_WITH_TIMEOUT(!inner->indicators().sectionSensors.value().isEmpty(), slow);
        QList<Sensors> sensors;
        // The page takes its own sensor type, so the backend's sensors are converted here before
        // they are passed on under the page's key.
        for (const BackendSensor &sensor : inner->indicators().sectionSensors.value())
            sensors.append(Sensors::fromBackendSensor(sensor));
        const QString seeded = sensors.first().title;
        Navigator::instance()->toNamed(RouteName::sensorsPage,
                                       {{SensorPageController::markDisplayKey, QStringLiteral("air_temperature")},
                                        {SensorPageController::sensorsKey, QVariant::fromValue(sensors)}});
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::sensorsPage, slow);
        const auto showsSeededSensor = [&app, &seeded] {
            // Looks for a label whose text equals the title, inside a visible sensor row. The
            // title elsewhere on the page, outside a row, would not count.
            const QList<SensorContainer *> rows = app.window.findChildren<SensorContainer *>();
            return std::any_of(rows.begin(), rows.end(), [&seeded](SensorContainer *row) {
                const QList<QLabel *> labels = row->findChildren<QLabel *>();
                return row->isVisible() && std::any_of(labels.begin(), labels.end(), [&seeded](QLabel *label) {
                           return label->text() == seeded;
                       });
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsSeededSensor(), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("sensors-page-demo-backend-1280x800"));
        }
        backToMainMenu();
    }

    // The inner page of Herb Grow Box, which has no control unit: the connection type choice
    // offers Wi-Fi and cable.
    void openConnectionTypeChoice(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("Herb Grow Box"));
        if (QTest::currentTestFailed())
            return;
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value(), slow);
        // States the precondition of this step: the area must have no unit attached. It is read
        // after loading has ended, since before that a missing unit would prove nothing.
        QVERIFY(!inner->controlUnits().connectedControlUnit.value());
        Navigator::instance()->toNamed(RouteName::controlBoxConnectionSelectionPage);
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::controlBoxConnectionSelectionPage, slow);
        // The texts are looked up through their translation keys, so the check holds for whichever
        // language the run uses. Both choices have to be on screen, one after the other.
        for (const QString &key : {QStringLiteral("connection_box_by_wifi_header"), QStringLiteral("connection_box_by_cable_header")})
            QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, translate(key)), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(app.window, QStringLiteral("connection-type-demo-backend-1280x800"));
        backToMainMenu();
    }

    // The chart of one indicator of North Greenhouse in the wide overlay: its value cards
    // show the backend's air temperature readings; closing the overlay deletes its controller.
    void openIndicatorChart(RunningApp &app)
    {
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The overlay needs the inner page of North Greenhouse and a selected section. Both are
        // left over from the day task steps and are checked here before they are used.
        QVERIFY(inner && inner->selectedSection.value());
        inner->navigation().getToGroupSensorChartPage(QStringLiteral("air_temperature"));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<SpecificMarkChartPageController>(), slow);
        auto *chart = registry().find<SpecificMarkChartPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!chart->isChartLoading.value() && !chart->visibleChartValueList().isEmpty(), slow);
        const auto shownPage = [&app]() -> GroupSensorChartPage * {
            for (GroupSensorChartPage *page : app.window.findChildren<GroupSensorChartPage *>())
                if (page->isVisible())
                    return page;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownPage() != nullptr, slow);
        // Asks the visible page for the data of its cards, so the value looked for in the window
        // is the one the page itself means to show.
        const QList<SensorCardData> cards = shownPage()->buildSensorCardsData();
        QVERIFY(!cards.isEmpty());
        // A dash in the first card would also be found on screen. This check makes sure that the
        // text searched for below is not that dash.
        QVERIFY(cards.front().valueText != QStringLiteral("—"));
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, cards.front().valueText), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("indicator-chart-demo-backend-1280x800"));
        }
        inner->navigation().removeCustomChartOverlay();
        // Awaited so that the next step starts without a chart controller left behind by the
        // overlay.
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<SpecificMarkChartPageController>(), slow);
    }

    // From North Greenhouse's journal, a seeded task's detail in its side sheet shows the task's
    // title; a changed description is saved by the sheet itself and reaches the journal.
    void openTaskDetail(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        openNorthGreenhouseJournal(menu);
        if (QTest::currentTestFailed())
            return;
        auto *journal = registry().find<JournalPageController>();
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        // The sheet works on the area and its sections as well as on the task, so they are awaited
        // here before it is opened.
        QTRY_VERIFY_WITH_TIMEOUT(inner->hasCurrentGrowingAreaModel() && !inner->sections.value().isEmpty(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!journal->isTasksLoading.value() && !journal->filteredTasks.value().isEmpty(), slow);
        // A copy, since the journal replaces its list once the change is saved, while the old
        // description and the id are still needed for the comparison.
        const Task seeded = journal->filteredTasks.value().first();
        journal->toDetailsPage(seeded);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isRegistered<TaskDetailPageController>(), slow);
        const auto sheetShows = [&app](const QString &text) {
            const QList<TaskDetailPageLarge *> views = app.window.findChildren<TaskDetailPageLarge *>();
            // Compares the text field of the visible sheet with the whole description. The journal
            // behind the sheet shows the same text, so searching the window would not tell the two
            // apart.
            return std::any_of(views.begin(), views.end(), [&text](TaskDetailPageLarge *view) {
                return view->isVisible() && view->descriptionField()->toPlainText() == text;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(sheetShows(seeded.description), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("task-detail-demo-backend-1280x800"));
        }
        auto *detail = registry().find<TaskDetailPageController>();
        const QString changed = seeded.description + QStringLiteral(" (checked)");
        detail->description = changed;
        // There is no save button in this step. Reporting the end of editing is what starts the
        // save, so the new text has to be set before this call.
        detail->descriptionEditingFinished();
        const auto saved = [journal, &seeded, &changed] {
            const QList<Task> tasks = journal->tasks.value();
            // Id and text must match on the same task. The text alone could belong to another
            // task, and the id alone was in the list before the save.
            return std::any_of(tasks.cbegin(), tasks.cend(),
                               [&](const Task &task) { return task.id == seeded.id && task.description == changed; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(saved(), slow);
        // The list may show the change before the sheet has finished its own work. Leaving is held
        // back until the sheet reports the save as done or no save is running.
        QTRY_VERIFY_WITH_TIMEOUT(detail->savedVisible.value() || !detail->isSaving.value(), slow);
        detail->back();
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<TaskDetailPageController>(), slow);
        backToMainMenu();
    }
    // Tab 8 of North Greenhouse, then its all-stages table: the rows carry the stages the
    // backend seeded for the sections, one of them overdue.
    void openAllStagesTable(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        _innerPages.open(menu, QStringLiteral("North Greenhouse"));
        if (QTest::currentTestFailed())
            return;
        registry().find<InnerPageController>()->onTabClick(MonitoringTableController::monitoringTabIndex);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<MonitoringTableController>(), slow);
        auto *monitoring = registry().find<MonitoringTableController>();
        QTRY_VERIFY_WITH_TIMEOUT(!monitoring->isLoading.value() && monitoring->uiState.value() == MonitoringUiState::ready,
                                 slow);
        // The result is kept in a local that lives until the end of the step, while the table is
        // open and is closed again below.
        auto showing = monitoring->showAllStagesTable(400);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<StagesTable *>() != nullptr, slow);
        auto *stages = registry().find<AllStagesTableController>();
        // Wants at least one segment that is overdue and has a label. Rows without any segment
        // would mean that the table has its sections but not yet their stages.
        const auto seededStage = [stages] {
            for (const StageTableSectionRow &row : stages->rows())
                for (const StageBarSegment &segment : stages->getSegmentsForSection(row.section))
                    if (segment.isOverdue && !segment.label.isEmpty())
                        return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seededStage(), slow);
        QVERIFY(!stages->days().isEmpty());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("all-stages-demo-backend-1280x800"));
        }
        monitoring->backToMonitoring();
        // Going back has to remove the table's controller; the monitoring tab beneath it stays.
        QTRY_VERIFY_WITH_TIMEOUT(!registry().isRegistered<AllStagesTableController>(), slow);
    }

    // The map editor of the first section of North Greenhouse, on its recipes tab: the seeded
    // recipe of a stage shows its EC value and its first tank's letter.
    void openRecipesTab(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        auto openingArea = menu.goToInnerGrowingAreaPage(menu.growingAreas.value().first().id);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<InnerGrowingAreaPageController>(), slow);
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(!inner->isIndicatorsLoading.value() && !inner->sections.value().isEmpty(), slow);
        registry().find<InnerPageController>()->onTabClick(1);
        // Copied for the lambda below, which compares ids after the tab has been switched and the
        // lists may have been renewed.
        const SectionModel first = inner->sections.value().first();
        const auto firstCard = [&app, &first]() -> SectionCard * {
            for (SectionCard *card : app.window.findChildren<SectionCard *>())
                if (card->isVisible() && card->section().id == first.id)
                    return card;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstCard() != nullptr, slow);
        QWidget *upper = firstCard()->upperPart();
        QTest::mouseClick(upper, Qt::LeftButton, {}, QPoint(upper->width() / 3, upper->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<ChooseStepController>(), slow);
        auto *editor = registry().find<ChooseStepController>();
        QTRY_VERIFY_WITH_TIMEOUT(editor->techmap.value() && !editor->isPageLoading.value(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<ChooseStepLargeLayout *>() != nullptr, slow);
        auto *layout = app.window.findChild<ChooseStepLargeLayout *>();
        // Which tabs are visible depends on whether the editor belongs to a section, so a tab's
        // position is not fixed. The list is built with the same condition and searched by type.
        const QList<TechmapTabConfig> tabs = visibleTechmapTabs(editor->section.value().has_value());
        const auto recipesTab = std::find_if(tabs.begin(), tabs.end(), [](const TechmapTabConfig &tab) {
            return tab.type == TechmapTabType::recipes;
        });
        QVERIFY(recipesTab != tabs.end());
        // The distance from the start of the list is the tab's index among the visible tabs. If
        // recipes comes third, that is 2.
        layout->setActiveTab(int(recipesTab - tabs.begin()));
        // A seeded recipe with its EC and two tanks, the first lettered A.
        const auto seededBlock = [&app]() -> RecipeBlock * {
            // Stages without a recipe may show a block as well, so this one needs a filled EC
            // field and at least two tanks. Blocks on hidden pages are left out.
            for (RecipeBlock *block : app.window.findChildren<RecipeBlock *>())
                if (block->isVisible() && !block->ecField()->text().isEmpty() && block->tanks()->tables().size() >= 2)
                    return block;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seededBlock() != nullptr, slow);
        // Put together from the translated word and the letter, so the check doesn't depend on the
        // language chosen at the first start.
        const QString tankLetterA = translate(QStringLiteral("one_tank")) + QStringLiteral(" A");
        QTRY_VERIFY_WITH_TIMEOUT(showsText(app.window, tankLetterA), slow);
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("tech-map-recipes-demo-backend-1280x800"));
        }
    }

    // From North Greenhouse's journal the quick note opens over the area's sections: its note
    // field is there, and a note saved on it stands first in the journal's notes.
    void openQuickNote(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        openNorthGreenhouseJournal(menu);
        if (QTest::currentTestFailed())
            return;
        auto *inner = registry().find<InnerGrowingAreaPageController>();
        QTRY_VERIFY_WITH_TIMEOUT(inner->hasCurrentGrowingAreaModel() && !inner->sections.value().isEmpty(), slow);
        auto *journal = registry().find<JournalPageController>();
        launch(journal->toNoteInnerPage(), QStringLiteral("open the quick note"));
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::fastNotePage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<FastNotePage *>() != nullptr, slow);
        auto *page = app.window.findChild<FastNotePage *>();
        QTRY_VERIFY_WITH_TIMEOUT(page->findChild<QWidget *>(QStringLiteral("noteField")) && page->findChild<QWidget *>(QStringLiteral("noteField"))->isVisible(), slow);
        auto *note = registry().find<FastNotePageController>();
        // The note page must have taken over the area it was opened from; the next line compares
        // the number of sections in the same way.
        QCOMPARE(note->growingArea.name.value_or(QString()), QStringLiteral("North Greenhouse"));
        QCOMPARE(note->sections.value().size(), inner->sections.value().size());
        const QString text = QStringLiteral("Aphids on the west bench");
        note->description = text;
        // Chooses the section the note belongs to. The last check of this step expects exactly
        // this section's id on the saved note.
        note->updateSelectedSection(inner->sections.value().first());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("quick-note-demo-backend-1280x800"));
        }
        // Saves through the page's own button. A successful save returns to the inner page, which
        // is what the next line waits for.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("/innerPage"), slow);
        // Read without polling: once the route is back on the inner page, the journal has to hold
        // the new note already, and at the first place.
        QVERIFY(!journal->notes.value().isEmpty());
        QCOMPARE(journal->notes.value().first().description, text);
        QCOMPARE(journal->notes.value().first().sectionId, std::optional<QString>(inner->sections.value().first().id));
        backToMainMenu();
    }

    // A new growing area through the creation road, as the main menu's add button starts
    // it: the name, the location (typed coordinates), the day and night page, whose Next
    // creates the area and leads on to the crop search. The main menu lists it at once.
    void createGrowingAreaThroughTheWizard(RunningApp &app, MainMenuController &menu)
    {
        backToMainMenu();
        // Held until the step ends, because the road it starts runs through all the pages that
        // follow.
        auto adding = menu.addGrowingArea();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::warmhouseName, slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<WarmhouseNameController>(), slow);
        auto *name = registry().find<WarmhouseNameController>();
        name->nameTextController().setText(wizardArea);
        // The name is judged as soon as the text is set, so this needs no wait, unlike the
        // location further down.
        QVERIFY(name->isNameValid.value());
        auto naming = name->trySubmit();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::warmhouseLocation, slow);
        QTRY_VERIFY_WITH_TIMEOUT(registry().isCreated<WarmhouseLocationController>(), slow);
        auto *location = registry().find<WarmhouseLocationController>();
        // Latitude and longitude in one text, separated by a comma. Typed coordinates take the
        // place of a click on the map, so this step does not depend on map tiles.
        location->locationTextController().setText(QStringLiteral("52.370216, 4.895168"));
        QTRY_VERIFY_WITH_TIMEOUT(location->isLocationValid.value(), slow);
        auto locating = location->trySubmit();
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::dayNightPage, slow);
        QTRY_VERIFY_WITH_TIMEOUT(app.window.findChild<DayNightBody *>() != nullptr, slow);
        auto *body = app.window.findChild<DayNightBody *>();
        // A new area has no interval yet: Next waits for a choice.
        QVERIFY(body->saveButton() && !body->saveButton()->isActive());
        // Valid and enabled are two different questions. The controller is already valid without a
        // choice, yet the button stays inactive until isEnable() becomes true through the type set
        // below.
        auto *dayNight = registry().find<DayNightPageController>();
        QVERIFY(dayNight && dayNight->isValid());
        dayNight->setType(DaytimeIntervalType::sunriseSunset);
        QVERIFY(dayNight->isEnable());
        // The controller changes at once and the button follows it. A click on a button that is
        // still inactive would do nothing, so its state is awaited first.
        QTRY_VERIFY_WITH_TIMEOUT(body->saveButton()->isActive(), slow);
        QTest::mouseClick(body->saveButton(), Qt::LeftButton, {}, body->saveButton()->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(route(), RouteName::searchCrops, slow);
        // The new area must appear in the menu's list without a reload by hand. Only its presence
        // is checked here; its place after the seeded areas is checked in the restart.
        QTRY_VERIFY_WITH_TIMEOUT(areaNames(menu).contains(wizardArea), slow);
        const QString created = seededAreaId(menu, wizardArea);
        QVERIFY(!created.isEmpty());
        // Fetches the area from the backend again, so the location and the interval checked below
        // are the stored ones and not values the pages still hold.
        const auto stored = runTask(GrowingAreasRepository().getGrowingArea(created), slow);
        QVERIFY(stored.isSuccess());
        QVERIFY(stored.value().location.has_value());
        QVERIFY(stored.value().daytimeInterval.has_value());
        backToMainMenu();
        // The location page's map asked for tiles nobody serves here: their retries end
        // before the run does, so none is cut off by the quit.
        QTRY_VERIFY_WITH_TIMEOUT(TileConsts::buildNetworkTileProvider().isIdle(), slow);
    }

    // Tab 5 of North Greenhouse: the first zone's air-circulation card shows the seeded pulse
    // algorithm with its clock slot and its sunrise-to-sunset slot.
    void openAirCirculationCard(RunningApp &app, MainMenuController &menu)
    {
        openNorthGreenhouseClimateTab(menu);
        if (QTest::currentTestFailed())
            return;
        const auto seededCard = [&app]() -> ClimateAirCirculationCard * {
            // Describes the seeded card by its content: a loaded model, enabled, the pulse
            // algorithm and two slots, the second starting at sunrise. The size test stands before
            // slotDrafts[1], so a form with fewer slots is passed over and not read out of range.
            for (ClimateAirCirculationCard *card : app.window.findChildren<ClimateAirCirculationCard *>()) {
                const AirCirculationForm &form = card->form();
                if (card->isVisible() && card->inputs().model && form.enabled
                    && form.algorithm == AutomationZoneAirCirculationAlgorithm::pulse && form.slotDrafts.size() == 2
                    && form.slotDrafts[1].start.mode == AirTimeMode::sunrise)
                    return card;
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seededCard() != nullptr, slow);
        // Looks for the text inside this card alone, since other cards on the tab may offer the
        // same button.
        QVERIFY(showsText(*seededCard(), translate(QStringLiteral("add_slot"))));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            QTest::qWait(500);
            widget_helpers::grabPng(app.window, QStringLiteral("air-circulation-demo-backend-1280x800"));
        }
        backToMainMenu();
    }
};

// --- the parent's side ---------------------------------------------------------------------

namespace {

// A process of the test, stopped (by its own id) when the test ends.
struct Helper {
    // Owned by value, so the process object lives as long as the helper does, and the destructor
    // below can count on it.
    QProcess process;

    ~Helper()
    {
        // Asks the process to end, gives it five seconds, then kills it. The last wait is for the
        // kill, which returns before the process has ended. A helper that was never started is
        // skipped. At worst this takes about seven seconds per process.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(2000);
        }
    }
};

} // namespace

// The parent's side, which starts no window of its own. The order of the members is also the order
// of clean-up: C++ destroys them in reverse, so the keyring stops first, then the bus it talks to,
// then the backend, and the temporary directory they all write to is removed last. Keep that order
// when adding members.
class EndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    std::unique_ptr<DemoBackendProcess> _backend;
    Helper _bus;
    Helper _keyring;
    // Empty until the bus daemon has printed its address. childEnvironment() uses that to decide
    // between the real address and one that leads nowhere.
    QString _busAddress;
    // Empty means that the keychain works. Any text is the reason why it doesn't: it is passed to
    // the first run as a flag, printed as a warning, and makes the restart test skip.
    QString _whyNoKeychain;

    // All files of the test lie below the temporary directory, so they vanish with it.
    QString path(const QString &name) const { return _root.filePath(name); }

    void startBackend()
    {
        // Has to run before startKeychain(), because childEnvironment() asks the backend for the
        // base environment. The signal is connected before the start, so no code printed early can
        // be lost.
        _backend = std::make_unique<DemoBackendProcess>(_root.path());
        // The codes go to the runs through a file; short-lived access tokens, so the runs go
        // through the refresh road too.
        connect(_backend.get(), &DemoBackendProcess::codePrinted, this, [this](const QString &address, const QString &code) {
            // Opened and closed again for each code, so the line is on disk when the handler
            // returns and the other process can read it. Appending keeps the earlier codes;
            // printedCode() takes the last one for its address.
            QFile codes(path("codes.txt"));
            if (codes.open(QIODevice::Append))
                codes.write((address + u' ' + code + u'\n').toUtf8());
        });
        QVERIFY2(_backend->start({"--access-token-lifetime", "20"}), qPrintable(_backend->errorText()));
    }

    // The private session bus and the keyring daemon on it; a reason when either is missing.
    void startKeychain()
    {
        QDir(_root.path()).mkpath("run");
        // Readable, writable and searchable for the owner alone. This directory becomes
        // XDG_RUNTIME_DIR, which is required to be closed to other users.
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Without forking, the started process is the daemon itself, so the helper can stop it
        // later. It prints its address to standard output, from where it is read below. The socket
        // lies in the temporary directory, apart from the user's own session bus.
        _bus.process.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1",
                                                           "--address=unix:path=" + path("bus")});
        // A started process isn't a ready one: the address line appears once the bus listens. On
        // failure the reason is noted and the function returns without failing the test, so the
        // first run still takes place.
        if (!_bus.process.waitForStarted(10000) || !waitUntil([this] { return _bus.process.canReadLine(); }, zelvane_tests::patientWaitMs)) {
            _whyNoKeychain = QStringLiteral("dbus-daemon could not start a session bus");
            return;
        }
        _busAddress = QString::fromUtf8(_bus.process.readLine()).trimmed();

        // Built after the address has been stored. Taken any earlier it would contain the fallback
        // address, and the keyring would not reach the private bus.
        QProcessEnvironment environment = childEnvironment();
        _keyring.process.setProcessEnvironment(environment);
        // Stays in the foreground for the same reason as the bus. With --unlock the daemon reads
        // the password of the keyring from standard input, so no dialog asks for it.
        _keyring.process.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
        if (!_keyring.process.waitForStarted(10000)) {
            _whyNoKeychain = QStringLiteral("gnome-keyring-daemon could not start");
            return;
        }
        _keyring.process.write("end-to-end");
        // Closing the channel ends the input. The daemon reads the password up to that point and
        // would otherwise keep waiting for more.
        _keyring.process.closeWriteChannel();
        QDBusConnection bus = QDBusConnection::connectToBus(_busAddress, QStringLiteral("end-to-end"));
        // The daemon registers its service some time after it has started, so the bus is asked
        // until the name appears. The connection is tested first, because there is no interface to
        // ask without one.
        const bool secrets = waitUntil(
            [&bus] { return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")); },
            zelvane_tests::patientWaitMs);
        // The connection was opened under a name of its own, apart from Qt's default session bus,
        // and is closed by that name as soon as the answer is known.
        QDBusConnection::disconnectFromBus(QStringLiteral("end-to-end"));
        if (!secrets)
            _whyNoKeychain = QStringLiteral("the keyring daemon offered no secret service on the session bus");
    }

    QProcessEnvironment childEnvironment() const
    {
        // The base comes from the backend with a home directory inside the temporary one. Both
        // runs get the same home, which is how the second finds what the first has stored.
        QProcessEnvironment environment = _backend->applicationEnvironment(path("home"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        // Without a private bus the variable points to a socket that nobody created, instead of
        // being left out. An application that inherited the real address would put the test's
        // tokens in the keychain of whoever runs the test.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", _busAddress.isEmpty() ? "unix:path=" + path("no-bus") : _busAddress);
        environment.insert(codesVariable, path("codes.txt"));
        return environment;
    }

    // This executable again, running one of ApplicationRuns' functions in a new process.
    void runTheApplication(const QString &run)
    {
        QProcess child;
        QProcessEnvironment environment = childEnvironment();
        // Needed together with the argument given to start(): the variable makes main() choose
        // ApplicationRuns, and the argument tells QTest which of its functions to run. Without the
        // argument one process would run both.
        environment.insert(runVariable, run);
        if (!_whyNoKeychain.isEmpty())
            environment.insert("ZELVANE_E2E_NO_KEYCHAIN", "1");
        child.setProcessEnvironment(environment);
        // Qt's log messages go to standard error and the test results to standard output. Merged,
        // they stay in the order in which they were written, which makes a failed run easier to
        // follow.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {run});
        QVERIFY(child.waitForStarted(10000));
        QEventLoop loop; // the backend's codes are handed on meanwhile
        // An event loop and not waitForFinished(), which would block the signals of the backend:
        // the codes would never reach the file and the run would wait for its code until it timed
        // out.
        connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
        // The limit is 360000 ms, six minutes. The timer ends the loop in the same way as the
        // finished signal does, so the state of the process is checked below to tell the two
        // apart.
        QTimer::singleShot(360000, &loop, &QEventLoop::quit);
        loop.exec();
        // Read before the verdict, so that a run which failed or ran out of time leaves its output
        // as well.
        const QByteArray output = child.readAll();
        // The whole log of a run, passed or not, for looking at what it did.
        if (const QString directory = qEnvironmentVariable("ZELVANE_E2E_OUTPUT_DIR"); !directory.isEmpty()) {
            QFile log(QDir(directory).filePath(run + QStringLiteral(".log")));
            if (log.open(QIODevice::WriteOnly))
                log.write(output);
        }
        // Still running here means that the timer ended the loop. The process object is a local,
        // and its destructor kills the child on the way out.
        QVERIFY2(child.state() == QProcess::NotRunning, "the application run did not end in time");
        // A crash and a failed check are different outcomes. The exit status covers the first; the
        // exit code covers the second, being the number of failures that QTest returned from
        // main(). The message is cut to the last 60000 bytes, where the failure stands.
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            QFAIL(("The application run \"" + run.toUtf8() + "\" failed:\n" + output.right(60000)).constData());
    }

private slots:
    void initTestCase()
    {
        // QTest calls this function before the others and skips them all if it fails. The
        // directory is checked first, since everything that follows is placed in it.
        QVERIFY(_root.isValid());
        QDir(_root.path()).mkpath("home");
        startBackend();
        startKeychain();
        // No keychain is a warning and not a failure: the first run works with tokens held in
        // memory.
        if (!_whyNoKeychain.isEmpty())
            qWarning().noquote() << "No keychain for this test:" << _whyNoKeychain << "- the restart step is skipped.";
    }

    void signInPickTheCompanyAndRename()
    {
        // Leaves behind what the next test needs: the signed-in session, the new user name, the
        // picked company and the fourth growing area. QTest runs the functions in the order of
        // their declaration, so this one must stay first.
        runTheApplication(QStringLiteral("firstStart"));
    }

    void restartKeepsTheSessionAndTheName()
    {
        if (!_whyNoKeychain.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No keychain (%1): a restart would start signed out.").arg(_whyNoKeychain)));
        runTheApplication(QStringLiteral("restart"));
        // The backend's record of requests covers both runs, as the same backend process served
        // them.
        QFile log(path("requests.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Counted over both runs, exactly one successful login is expected, the one made with the
        // code in the first start. Two would mean that the restart had signed in again, and none
        // that the first start never did. On failure the whole log is printed.
        const QByteArray lines = log.readAll();
        // The restart signed in with the stored tokens, not with a new code.
        QVERIFY2(lines.count("POST /auth/api/v1/users/login 201") == 1, lines.constData());
    }

};

int main(int argc, char **argv)
{
    // Set before anything asks for a standard path, so that settings and caches go to Qt's test
    // locations in both the parent and the children.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    // Both sides of the test live in this one executable. The parent never sets the variable for
    // itself, only in the environment it gives to a child.
    if (qEnvironmentVariableIsSet(runVariable)) {
        // Qt derives the places for settings and data from these two names. They are set before
        // the runs object exists and are the same in both runs, so the second looks where the
        // first has written.
        QApplication::setOrganizationName(QStringLiteral("Zelvane"));
        QApplication::setApplicationName(QStringLiteral("Zelvane"));
        ApplicationRuns runs;
        // The arguments are passed through, so QTest finds the name of the run in them and
        // executes that function alone. The returned number of failures becomes the exit code that
        // runTheApplication() reads.
        return QTest::qExec(&runs, argc, argv);
    }
    // A local of main(), so its destructor stops the backend, the bus and the keyring after the
    // last test function, whether the tests passed or not.
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "end_to_end_test.moc"
