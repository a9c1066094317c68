#include "async_test.h"
#include "shell_fixture.h"
#include "fake_backend.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "common/session/app_session.h"
#include "common/pop_ups/location_permission.h"
#include "common/session/preferences.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/connectivity/my_connectivity.h"
#include "common/connectivity/network_status_getter.h"
#include "common/data/api_client.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "common/data/url.h"
#include "common/database/hive_database.h"
#include "common/domain/auth/motivation_repository.h"
#include "common/domain/support/network_image_cache.h"
#include "common/models/company_user_model.h"
#include "common/models/indicator.h"
#include "common/pop_ups/connectivity_dialogs.h"
#include "common/utils/custom_size_selection.h"
#include "analytics_chart/application/analytics_chart_hooks.h"
#include "common/utils/links/url_launcher.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/zelvane_title.h"
#include "company_form/company_command_settings/staff_page_hooks.h"
#include "company_form/company_hooks.h"
#include "device_position/device_position.h"
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_hooks.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "main.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/application/main_menu_hooks.h"
#include "inner_page/page/inner_page_tabs.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "main_menu/application/main_menu_user_intake.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "registration/add_company/add_company_hooks.h"
#include "registration/application/main_menu_user_handover.h"
#include "user_profile/application/main_menu_access.h"

#include "build_settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <memory>

namespace wiring_test {

namespace {

const QString mePath = QStringLiteral("/auth/api/v1/me");
const QString areasPath = QStringLiteral("/farm/api/v1/companies/c1/growing-areas");
const QString motivationPath = QStringLiteral("/auth/api/v1/users/motivation");

QJsonObject meWithOneRole(const QString &roleType)
{
    const QJsonObject company{{"id", "c1"}, {"name", "Green"}, {"logo_url", QJsonValue::Null}};
    return {{"me", QJsonObject{{"id", "u1"}, {"email", "grower@example.com"}, {"name", "Ann"}}},
            {"roles", QJsonArray{QJsonObject{{"type", roleType}, {"company", company}}}}};
}

} // namespace

// The application started the way the host starts it (appMain), signed in with a stored
// token, against a backend on 127.0.0.1. Each test shows one service or hook of the start
// installed and working; the last one ends the session.
class WiringTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempAppDir> _dir;
    std::unique_ptr<FakeBackend> _backend;
    std::shared_ptr<InMemorySecretStore> _keychain = std::make_shared<InMemorySecretStore>();
    TestConnection _monitor;
    std::unique_ptr<Engine> _engine;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        return int(_backend->requestsTo(method, path).size());
    }
    // A repository on the application's backend client that asks once.
    static MotivationRepository oneAttempt()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return MotivationRepository(MotivationProvider(ApiClient::instance().httpClient(), once));
    }
    MainMenuController *mainMenu() const
    {
        return registry().isCreated<MainMenuController>() ? registry().find<MainMenuController>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        _dir = std::make_unique<TempAppDir>();
        Preferences::useFile(_dir->path() + QStringLiteral("/preferences.ini"));
        Preferences::setString(AppSession::selectedLanguageKey, QStringLiteral("en"));
        Preferences::setString(AppSession::selectedCountryKey, QStringLiteral("US"));
        Preferences::setBool(AppSession::finishedRegistrationKey, true);
        _keychain->setEntry(TokenStorage::accessTokenKey, QStringLiteral("stored-access"));
        TokenStorage::useSecretStore(_keychain);
        ConnectivityMonitor::setShared(&_monitor);

        _backend = std::make_unique<FakeBackend>();
        _backend->on("GET", mePath, FakeReply::json(200, meWithOneRole(QStringLiteral("employee"))));
        _backend->on("GET", areasPath, FakeReply::json(200, QJsonObject{{"growing_areas", QJsonArray{}}}));
        qputenv("ZELVANE_BACKEND_URL", _backend->baseUrl().toUtf8());

        _engine = std::make_unique<Engine>();
        widget_helpers::showOffscreen(*_engine->view(), QSize(1280, 800));
        runTask(appMain(*_engine));
        QVERIFY(QTest::qWaitFor([this] { return mainMenu() && !mainMenu()->isLoading.value(); }, zelvane_tests::patientWaitMs));
        QVERIFY(mainMenu()->selectedCompanyRole.value());
    }

    void cleanupTestCase()
    {
        widget_helpers::settle();
        _engine.reset();
        widget_helpers::settle();
        registry().clear();
        widget_helpers::settle();
        // The services that hold network and position objects go while the application exists.
        ApiClient::install(nullptr);
        ImageCache::install(nullptr);
        DevicePosition::install(nullptr);
        ConnectivityMonitor::setShared(nullptr);
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        qunsetenv("ZELVANE_BACKEND_URL");
        Preferences::useFile({});
        _backend.reset();
        _dir.reset();
    }

    // The start installs every hook of the inner page: one left out would make its button or
    // reload do nothing without a word, so the start refuses to go on without it.
    void everyInnerPageHookIsInstalledAtStart()
    {
        const QStringList hooks{
            QStringLiteral("isEmployee"),
            QStringLiteral("isExpert"),
            QStringLiteral("growingAreas"),
            QStringLiteral("hasAccessWithPopUp"),
            QStringLiteral("hasAccess"),
            QStringLiteral("showNoAccessDialog"),
            QStringLiteral("removeGrowingAreaFromMainMenu"),
            QStringLiteral("buildGrowingAreaList"),
            QStringLiteral("rememberGrowingArea"),
            QStringLiteral("followStoredGrowingAreas"),
            QStringLiteral("buildGrowingAreaStepScreen"),
            QStringLiteral("releaseGrowingAreaStepControllers"),
            QStringLiteral("generateTechmapLists"),
            QStringLiteral("leaveTechmapGrowingArea"),
            QStringLiteral("addHousekind"),
            QStringLiteral("isTechmapCustomizationOpen"),
            QStringLiteral("buildTechmapEditor"),
            QStringLiteral("removeTechmapEditor"),
            QStringLiteral("cachedCompanyName"),
            QStringLiteral("fetchCompanyName"),
            QStringLiteral("generateJournalTasks"),
            QStringLiteral("cancelJournalTaskRequests"),
            QStringLiteral("syncTaskFiltersAfterSectionsChanged"),
            QStringLiteral("cancelDayTaskRequests"),
            QStringLiteral("clearUserDataCache"),
            QStringLiteral("ensureTaskForDayController"),
            QStringLiteral("startAllSensorsChartsReload"),
            QStringLiteral("updateAllSensorsCharts"),
            QStringLiteral("initialiseAllSensorsCharts"),
            QStringLiteral("buildAllSensorsChartsPage"),
            QStringLiteral("initialiseSpecificChart"),
            QStringLiteral("removeSpecificChart"),
            QStringLiteral("buildSpecificChartPage"),
            QStringLiteral("updateSensorsByHousekind")};
        QCOMPARE(InnerPageHooks{}.missing(), hooks);
        QCOMPARE(InnerPageHooks::installed().missing(), QStringList());
    }

    // The session reads the token through the token storage: the stored token signs in.
    void theStoredTokenOpensTheMainMenu()
    {
        QCOMPARE(AppSession::sessionAuthToken(), QStringLiteral("stored-access"));
        QCOMPARE(Navigator::instance()->currentRoute(), RouteName::root);
        auto *page = _engine->view()->findChild<MainMenuPage *>();
        QVERIFY(page && page->isVisible());
        const auto sent = _backend->requestsTo("GET", mePath);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer stored-access"));
    }

    // Texts the models and the foundation look up by key come out of the translation tables.
    void foundationTextsAreTranslated()
    {
        QCOMPARE(RolesConst::getRoleTitle(QStringLiteral("employee")), QStringLiteral("Employee"));
        const QString help = QUrlQuery(QUrl(Url::whatsAppUrlHelp())).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY(!help.isEmpty());
        QVERIFY2(help != QStringLiteral("whats_app_help_text"), qPrintable(help));
    }

    // A 403 of a provider opens the no-access dialog for the role the main menu selected.
    void aForbiddenAnswerOpensTheNoAccessPopUp()
    {
        _backend->on("POST", motivationPath, FakeReply::empty(403));
        (void)runTask(oneAttempt().postGoals(QJsonObject{{"goals", QJsonArray{}}}));
        widget_helpers::settle();
        const auto dialogs = _engine->view()->findChildren<NoAccessForThisRole *>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first()->isVisible());
        Navigator::instance()->back();
        widget_helpers::settle();
        QVERIFY(_engine->view()->findChildren<NoAccessForThisRole *>().isEmpty());
    }

    // The other features reach the main menu's user through the handover and the access.
    void theMainMenuIsReachableFromOtherFeatures()
    {
        QCOMPARE(MainMenuUserHandover::registered(), &mainMenu()->userIntake());
        QVERIFY(MainMenuAccess::instance().isRegistered());
        QCOMPARE(MainMenuAccess::instance().user().name, QStringLiteral("Ann"));
    }

    // The inner page, the map editor and the staff pages reach the signed-in main menu
    // through their hooks, and the main menu opens the screens built elsewhere through its own.
    void theScreensReachTheMainMenuThroughTheirHooks()
    {
        const StaffPageHooks &staff = StaffPageHooks::installed();
        QVERIFY(staff.currentUserId && staff.leaveCompany && staff.showVideoGuide);
        QCOMPARE(staff.currentUserId(), QStringLiteral("u1"));

        const TechMapHooks &maps = TechMapHooks::installed();
        QVERIFY(maps.selectedCompanyId && maps.isEmployee && maps.userId && maps.requestForNewWarmhouse);
        QCOMPARE(maps.userId(), QStringLiteral("u1"));
        QCOMPARE(maps.selectedCompanyId(), mainMenu()->selectedCompanyId());

        const InnerPageHooks &inner = InnerPageHooks::installed();
        QVERIFY(inner.isEmployee && inner.growingAreas && inner.hasAccessWithPopUp && inner.rememberGrowingArea);
        QCOMPARE(inner.growingAreas().size(), mainMenu()->growingAreas.value().size());
        QCOMPARE(inner.isEmployee(), mainMenu()->isEmployee.value());
        QVERIFY(inner.hasAccess && inner.showNoAccessDialog && inner.removeGrowingAreaFromMainMenu);
        QCOMPARE(inner.hasAccess(), std::optional<bool>(mainMenu()->hasAccessToThisFunctionality()));
        // The techmap tab (tab 1 of everybody but the employee) with the map editor in place.
        QVERIFY(inner.addHousekind && inner.generateTechmapLists && inner.buildTechmapEditor && inner.fetchCompanyName);
        QVERIFY(maps.backNavigation && maps.innerTechmapTab && maps.syncInnerPageSection);
        // The task lists follow sections changed in the editor or moved to their next stage.
        QVERIFY(maps.syncTaskFiltersAfterSectionsChanged && maps.applyRefreshedTasks && maps.restartTaskTracker);
        QVERIFY(inner.syncTaskFiltersAfterSectionsChanged);
        // The settings dialog embeds the wizard's steps.
        QVERIFY(inner.buildGrowingAreaStepScreen && inner.releaseGrowingAreaStepControllers);
        for (const auto layout : {InnerPageTabs::Layout::wide, InnerPageTabs::Layout::narrow})
            QVERIFY(InnerPageTabs::isInstalled(layout, false, 1));
        // The tasks of one day: the narrow employee's tab, the inner page's and the main menu's ways in.
        QVERIFY(InnerPageTabs::isInstalled(InnerPageTabs::Layout::narrow, true, 1));
        QVERIFY(inner.ensureTaskForDayController && inner.cancelDayTaskRequests);
        QVERIFY(MainMenuHooks::installed().showTasksOfDay && MainMenuHooks::installed().prepareDayTasksPage);
        QVERIFY(TaskForDayHooks::installed().releaseMainMenuOpening);
        // The monitoring stage dialog's registry tab reads the registry tab's registry.
        const RegistryTabAccess &registryTab = RegistryTabAccess::installed();
        QVERIFY(registryTab.registry && registryTab.phase && registryTab.watch && registryTab.applySavedRegistry
                && registryTab.openCreateSettings);
        QCOMPARE(registryTab.phase(), RegistryTabAccess::Phase::setup); // no registry tab is open

        const MainMenuHooks &menu = MainMenuHooks::installed();
        QVERIFY(menu.showAddEmployeeDialog && menu.preselectInnerPageTab && menu.isInnerPageReady);

        const CompanyHooks &company = CompanyHooks::installed();
        QVERIFY(company.userEmail && company.isOwner && company.showOwnerOnlyPopUp && company.companySaved
                && company.companyDeleted && company.showDeleteCompanyDialog);
        QCOMPARE(company.userEmail(), QStringLiteral("grower@example.com"));
        const AddCompanyHooks &adding = AddCompanyHooks::installed();
        QVERIFY(adding.userEmail && adding.reloadRoles && adding.addRole && adding.selectCompany);
    }

    // The narrow "Tasks" chip of a card opens the day tasks of that card's area, also when an
    // inner-page controller of another area is still registered.
    void theTasksChipOpensTheTappedAreaOverAnOpenOne()
    {
        const QString tapped = QStringLiteral("a-tapped");
        _backend->on("GET", QStringLiteral("/farm/api/v1/growing-areas/") + tapped, FakeReply::json(404, QJsonObject{}));
        const bool wasRegistered = registry().isRegistered<InnerGrowingAreaPageController>();
        auto *open = wasRegistered ? registry().find<InnerGrowingAreaPageController>()
                                   : registry().put(std::make_unique<InnerGrowingAreaPageController>());
        open->growingAreaId = QStringLiteral("a-open");
        open->initialSectionId = QStringLiteral("s-open");

        MainMenuHooks::installed().prepareDayTasksPage(tapped);

        QCOMPARE(open->growingAreaId, tapped);
        QVERIFY(!open->initialSectionId);
        QVERIFY(QTest::qWaitFor([&] { return requestsTo("GET", QStringLiteral("/farm/api/v1/growing-areas/") + tapped) > 0; }, zelvane_tests::patientWaitMs));
        TaskForDayHooks::installed().releaseMainMenuOpening();
        if (!wasRegistered && registry().isRegistered<InnerGrowingAreaPageController>())
            registry().remove<InnerGrowingAreaPageController>();
        widget_helpers::settle();
    }

    // The analytics tab reads the inner page's tab and selection through the hooks the
    // application installs.
    void theAnalyticsTabReadsTheInnerPage()
    {
        const AnalyticsChartHooks &analytics = AnalyticsChartHooks::installed();
        QVERIFY(analytics.innerPageTab && analytics.selectedSection);
        QVERIFY(analytics.innerPageTab().isValid());
        QVERIFY(!analytics.selectedSection().isValid()); // no inner page is open
        QVERIFY(InnerPageTabs::isInstalled(InnerPageTabs::Layout::wide, false, 7));
    }

    // The chart of one indicator opened from a monitoring cell offers the table's manual-value
    // dialog: its button shows only while that hook is there.
    void theIndicatorChartReachesTheMonitoringTable()
    {
        const SpecificMarkChartHooks &chart = SpecificMarkChartHooks::installed();
        QVERIFY(chart.isMonitoringTableRegistered && chart.clearFocusedChartCell && chart.openManualValueDialog);
        QVERIFY(!chart.isMonitoringTableRegistered()); // no inner page is open
        QVERIFY(!runTask(chart.openManualValueDialog(u"leaf_length_cm"_qs, DateTime::utc(2025, 3, 5, 0))));
    }

    // Every change of the network reloads the main menu, a loss included, and the application
    // stays online: a connected machine counts as online whatever the reachability check says.
    void everyNetworkChangeReloadsTheMainMenu()
    {
        const QList<std::pair<QList<ConnectionKind>, bool>> changes{
            {{ConnectionKind::wifi}, false}, // connected, the check says unreachable
            {{}, false},                     // disconnected
            {{ConnectionKind::ethernet}, true},
        };
        for (const auto &[kinds, reachable] : changes) {
            const int before = requestsTo("GET", mePath);
            _monitor.kinds = kinds;
            _monitor.reachable = reachable;
            emit _monitor.statusChanged();
            QVERIFY(QTest::qWaitFor([&] { return requestsTo("GET", mePath) > before; }, zelvane_tests::patientWaitMs));
            QVERIFY(QTest::qWaitFor([this] { return !mainMenu()->isLoading.value(); }, zelvane_tests::patientWaitMs));
            QVERIFY(NetworkStatusGetter::isOnline().value());
        }
        _monitor.kinds = {ConnectionKind::wifi};
    }

    // The platform's own services, the picture cache and the package version.
    void platformServicesAreTheApplicationsOwn()
    {
        QVERIFY(dynamic_cast<NetworkImageCache *>(&ImageCache::instance()));
        QVERIFY(dynamic_cast<DesktopPermissions *>(&Permissions::instance()));
        QVERIFY(dynamic_cast<QtDevicePosition *>(&DevicePosition::instance()));
        QVERIFY(dynamic_cast<DesktopUrlLauncher *>(&UrlLauncher::instance()));
        QCOMPARE(runTask(ZelvaneTitle::packageVersion()), std::optional(QString::fromLatin1(build::appVersion)));
    }

    // A mark switched off for the first time keeps its indicator's place in the order.
    void aNewMarkTakesItsIndicatorsPosition()
    {
        runTask(HiveDatabase::setMarkEnabledState(QStringLiteral("wired-area"), QStringLiteral("solution_ph"), false));
        const QList<QVariantMap> marks = runTask(HiveDatabase::getAllMarksWithPositions(QStringLiteral("wired-area")));
        QCOMPARE(marks.size(), 1);
        QVERIFY(IndicatorHelper::getPosition(QStringLiteral("solution_ph")) > 0);
        QCOMPARE(marks.first().value(QStringLiteral("POSITION")).toInt(),
                 IndicatorHelper::getPosition(QStringLiteral("solution_ph")));
    }

    // Width breakpoints follow the window's view.
    void sizesFollowTheWindow()
    {
        QVERIFY(CustomSizeSelection::isMoreThen550());
        _engine->view()->window()->resize(500, 800);
        widget_helpers::settle();
        QVERIFY(!CustomSizeSelection::isMoreThen550());
        _engine->view()->window()->resize(1280, 800);
        widget_helpers::settle();
    }

    // Connecting a control unit off Wi-Fi explains itself with the no-Wi-Fi dialog.
    void theWifiCheckExplainsANegativeAnswer()
    {
        _monitor.kinds = {ConnectionKind::ethernet};
        const bool onWifi = runTask(MyConnectivity::checkIsWifiConnected());
        _monitor.kinds = {ConnectionKind::wifi};
        QVERIFY(!onWifi);
        widget_helpers::settle();
        const auto dialogs = _engine->view()->findChildren<NoWifiDialog *>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs.first()->isVisible());
        Navigator::instance()->back();
        widget_helpers::settle();
        QVERIFY(runTask(MyConnectivity::checkIsWifiConnected()));
    }

    // A 401 that cannot be refreshed (no refresh token) ends the session once: the tokens go,
    // the main menu is released and the login page replaces the stack.
    void anUnrefreshableAnswerEndsTheSession()
    {
        _backend->on("POST", motivationPath, FakeReply::empty(401));
        (void)runTask(oneAttempt().postGoals(QJsonObject{{"goals", QJsonArray{}}}));
        QVERIFY(QTest::qWaitFor([] { return Navigator::instance()->currentRoute() == RouteName::loginPage; }, zelvane_tests::patientWaitMs));
        QCOMPARE(Navigator::instance()->stack(), QStringList{RouteName::loginPage});
        QVERIFY(!TokenStorage::token());
        QVERIFY(!_keychain->entries().contains(TokenStorage::accessTokenKey));
        QCOMPARE(AppSession::sessionAuthToken(), QString());
        QVERIFY(!Preferences::getBool(AppSession::finishedRegistrationKey).value_or(false));
        QVERIFY(!registry().isRegistered<MainMenuController>());
    }
};

ZELVANE_TEST_MAIN(WiringTest)

} // namespace wiring_test

#include "wiring_test.moc"
