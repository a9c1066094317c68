// The app's own providers and repositories against the demo backend: every call the backend
// serves is made the way the app makes it and read the way the app reads it, so a reply the
// app cannot read fails here and not on a screen.

#include "demo_fixture.h"

#include "async_test.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "app/backend_trust.h"
#include "common/application/preferences.h"
#include "common/data/api_client.h"
#include "common/data/growing_area/growing_areas_provider.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/sections/sections_provider.h"
#include "common/data/token_storage.h"
#include "common/domain/additional_data/additional_company_data_repository.h"
#include "common/domain/additional_data/additional_users_repository.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/auth/users_repository.h"
#include "common/domain/companies/companies_repository.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/invitations/invitations_repository.h"
#include "common/domain/me/me_repository.h"
#include "common/domain/notifications/notifications_repository.h"
#include "common/domain/registry/registry_repository.h"
#include "common/domain/scada/automation_zones_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/section_daily_forecast_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/domain/sections/sections_repository.h"
#include "common/domain/solutions/solutions_repository.h"
#include "common/domain/stages/stages_repository.h"
#include "common/domain/task_templates/task_templates_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/domain/varieties/varieties_repository.h"
#include "platform/http/http_client.h"

#include <QApplication>

using namespace std::chrono_literals;

namespace {

HttpClient &client()
{
    return ApiClient::instance().httpClient();
}

// The value of a success; a failure fails the test with its kind and message.
template<typename T, typename F>
T valueOf(Result<T, F> result, const char *what)
{
    if (result.isFailure()) {
        const QString why = QStringLiteral("%1 failed: kind %2, %3")
                                .arg(QLatin1String(what))
                                .arg(int(result.failure().kind()))
                                .arg(result.failure().message());
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        throw std::runtime_error(why.toStdString());
    }
    if constexpr (!std::is_void_v<T>)
        return std::move(result.value());
}

template<typename F>
void succeeded(Result<void, F> result, const char *what)
{
    valueOf(std::move(result), what);
}

QStringList namesOf(const QList<SimpleGrowingAreaModel> &areas)
{
    QStringList names;
    for (const SimpleGrowingAreaModel &area : areas)
        names.append(area.name.value_or(QString()));
    return names;
}

} // namespace

class DemoBackendContractTest : public QObject {
    Q_OBJECT

    DemoFixture _demo;
    std::unique_ptr<TempAppDir> _appDir;
    QString _farmId;
    QString _coopId;
    QString _greenhouseId;
    QString _herbBoxId;
    SectionModel _tomatoes;

    QString areaNamed(const QString &companyId, const QString &name)
    {
        const auto areas =
            valueOf(runTask(GrowingAreasRepository(GrowingAreasProvider(client())).getGrowingAreasByCompany(companyId)), "areas");
        for (const SimpleGrowingAreaModel &area : areas) {
            if (area.name == name)
                return area.id;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        _demo.start(false, 1, 60s);
        QVERIFY(BackendTrust::install(_demo.backend().caCertificatePath()));
        _appDir = std::make_unique<TempAppDir>();
        qputenv("ZELVANE_BACKEND_URL", _demo.backend().baseUrl().toUtf8());
        Preferences::useFile(_appDir->path() + QStringLiteral("/preferences.ini"));
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        ApiClient::install(std::make_unique<ApiClient>());
    }

    void cleanupTestCase()
    {
        QTest::qWait(5);
        ApiClient::install(nullptr);
        qunsetenv("ZELVANE_BACKEND_URL");
    }

    // The sign-in road: every address is known, the code comes from the backend, a wrong
    // code is the backend's answer and not an expired session.
    void signIn()
    {
        const RegistrationUser user{.email = QStringLiteral("grower@farm.test"), .name = {}, .phone = {}};
        QCOMPARE(valueOf(runTask(UsersRepository(UsersProvider(client())).isEmailAvailable(user.email)), "email check"), false);
        succeeded(runTask(CodesRepository(CodesProvider(client())).registration(user)), "code request");
        const QString code = _demo.codeFor(user.email);
        QCOMPARE(code.size(), 6);

        const auto wrong = runTask(UsersRepository(UsersProvider(client())).login(user, code == "000000" ? "111111" : "000000"));
        QVERIFY(wrong.isFailure());
        QCOMPARE(wrong.failure().kind(), UserFailureKind::invalidCredentials);

        succeeded(runTask(UsersRepository(UsersProvider(client())).login(user, code)), "sign-in");
        QVERIFY(TokenStorage::token() && TokenStorage::refreshToken());
    }

    void theUserAndTheCompanies()
    {
        const Me me = valueOf(runTask(MeRepository(MeProvider(client())).getMe()), "getMe");
        QCOMPARE(me.roles.size(), 2);
        for (const MeRoleEntry &role : me.roles) {
            if (role.type == RolesConst::owner)
                _farmId = role.companyBase->id;
            else if (role.type == RolesConst::employee)
                _coopId = role.companyBase->id;
        }
        QVERIFY(!_farmId.isEmpty() && !_coopId.isEmpty());

        const CompaniesRepository companies(CompaniesProvider(client()));
        const CompanyBase farm = valueOf(runTask(companies.getCompany(_farmId)), "getCompany");
        QCOMPARE(farm.name, QString("Green Valley Farm"));
        QCOMPARE(farm.roles.size(), 4);
        const auto staff = valueOf(runTask(companies.getCompanyStaff(_coopId)), "getCompanyStaff");
        QCOMPARE(staff.size(), 3);
        valueOf(runTask(companies.getStaffProfile(_farmId, me.id)), "getStaffProfile");

        QList<QString> userIds;
        for (const CompanyStaffItem &item : staff)
            userIds.append(item.user.id);
        QCOMPARE(valueOf(runTask(AdditionalUsersRepository(AdditionalUsersProvider(client())).getUsersByIds(userIds)), "users").size(), 3);
        QCOMPARE(valueOf(runTask(AdditionalCompanyDataRepository(AdditionalCompanyDataProvider(client()))
                                     .getCompaniesByIds({_farmId, _coopId})),
                         "companies")
                     .size(),
                 2);
    }

    void growingAreasAndSections()
    {
        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        QCOMPARE(namesOf(valueOf(runTask(areas.getGrowingAreasByCompany(_farmId)), "farm areas")),
                 (QStringList{"North Greenhouse", "Herb Grow Box", "Rooftop City Farm"}));
        QCOMPARE(namesOf(valueOf(runTask(areas.getGrowingAreasByCompany(_coopId)), "co-op areas")), QStringList{"Co-op Tunnel"});
        _greenhouseId = areaNamed(_farmId, "North Greenhouse");
        _herbBoxId = areaNamed(_farmId, "Herb Grow Box");

        const GrowingAreaModel greenhouse = valueOf(runTask(areas.getGrowingArea(_greenhouseId)), "getGrowingArea");
        QCOMPARE(greenhouse.type, GrowingAreaType::greenhouse);
        QVERIFY(greenhouse.area && *greenhouse.area > 500);
        QVERIFY(greenhouse.daytimeInterval.has_value());
        const auto sections = valueOf(runTask(areas.getSections(_greenhouseId)), "getSections");
        QCOMPARE(sections.size(), 2);
        _tomatoes = sections.first();
        QVERIFY(_tomatoes.currentStageIndex() > 0);
        QVERIFY(!_tomatoes.stageIntervals.isEmpty() && !_tomatoes.stageTransitions.isEmpty());
        QCOMPARE(valueOf(runTask(areas.getGrowingAreaMeteoIndicators(_greenhouseId)), "meteo").indicators.size(), 2);
        succeeded(runTask(areas.requestConsultation(_greenhouseId)), "consultation");
    }

    void tasksTemplatesAndMaps()
    {
        const auto tasks = valueOf(runTask(TasksRepository(TasksProvider(client())).getTasks(_greenhouseId)), "getTasks");
        QCOMPARE(tasks.size(), 6);
        QVERIFY(std::any_of(tasks.begin(), tasks.end(), [](const Task &task) { return task.instruction && task.schedule.size() == 3; }));

        const TechmapsRepository maps(TechmapsProvider(client()));
        const TechmapModel map = valueOf(runTask(maps.getTechmapDetails(_tomatoes.techmap.id)), "getTechmapDetails");
        QVERIFY(map.stages && map.stages->size() == 5);
        QVERIFY(!map.stages->at(2).limits.isEmpty() && !map.stages->at(2).solutions.isEmpty()
                && !map.stages->at(2).taskTemplates.isEmpty());
        const auto published = valueOf(runTask(maps.fetchTechmaps(_farmId, std::nullopt, _tomatoes.variety.id)), "fetchTechmaps");
        QVERIFY(published.size() >= 2); // the catalogue's and the section's own

        const auto found = valueOf(runTask(VarietiesRepository(VarietiesProvider(client())).getVarieties("tomato", 0)), "varieties");
        QCOMPARE(found.size(), 2);
    }

    void registry()
    {
        const RegistryRepository registries{RegistryProvider(client())};
        const auto none = valueOf(runTask(registries.retrieveRegistry(_herbBoxId)), "no registry");
        QVERIFY(!none);
        const auto some = valueOf(runTask(registries.retrieveRegistry(_greenhouseId)), "registry");
        QVERIFY(some);
        QCOMPARE(some->table.data.size(), 4);

        RegistryModel grown = valueOf(runTask(registries.addRows(AddRowsModel{.count = 2}, some->id)), "addRows");
        QCOMPARE(grown.table.data.size(), 6);
        const RegistryModel edited = valueOf(
            runTask(registries.updateRow(some->id, 5, UpdateRegistryRowModel{.row = {{"vegetable_batch", "T-25-09"}}})), "updateRow");
        QCOMPARE(edited.table.data.at(4).value("vegetable_batch").toString(), QString("T-25-09"));
        succeeded(runTask(registries.deleteRows(DeleteRowsModel{.indices = {5, 6}}, some->id)), "deleteRows");
        QCOMPARE(valueOf(runTask(registries.updateSectorType(UpdateSectorTypeModel{.sectorType = "bed"}, some->id)), "sector type")
                     .sectorType,
                 QString("bed"));
        valueOf(runTask(registries.updateColumns(UpdateColumnsModel{.registryColumns = {"staff", "vegetable_batch"},
                                                                    .userColumns = {"Irrigation line"}},
                                                 some->id)),
                "updateColumns");
        const CreateRegistryModel created{.growingAreaId = _herbBoxId, .sectorType = "tray", .sectorCount = 3,
                                          .registryColumns = {"staff"}, .userColumns = {}};
        QCOMPARE(valueOf(runTask(registries.createRegistry(created)), "createRegistry").table.data.size(), 3);
    }

    void sensorsAndReadings()
    {
        const auto last = valueOf(runTask(MeasurementsRepository(MeasurementsProvider(client())).getMeasurementsLast(_tomatoes.id)),
                                  "getMeasurementsLast");
        QCOMPARE(last.size(), 7); // five sensor indicators and two outside values
        QVERIFY(last.first().value && !last.first().sensors.isEmpty());

        const MeasurementsPlotRequest plot{.sectionId = _tomatoes.id,
                                           .indicators = {"air_temperature", "air_temperature_outside"},
                                           .start = DateTime::utc(2025, 3, 9, 9),
                                           .end = DateTime::utc(2025, 3, 10, 9),
                                           .step = 15,
                                           .sourceTypes = {},
                                           .sensorIds = {}};
        const auto series =
            valueOf(runTask(MeasurementsRepository(MeasurementsProvider(client())).getMeasurementsPlot(plot)), "plot");
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.first().measurements.size(), 97); // a day in quarters of an hour, both ends
        QVERIFY(!series.first().indicatorLimits.isEmpty());

        const auto entered = valueOf(runTask(MeasurementsRepository(MeasurementsProvider(client()))
                                                 .sendIndicator(IndicatorInputModel{_tomatoes.id, "substrate_ph", 6.4})),
                                     "sendIndicator");
        QCOMPARE(entered.value, std::optional(6.4));

        const SensorsRepository sensors{SensorsProvider(client())};
        const auto inSection = valueOf(runTask(sensors.retrieveSensorsSection("air_temperature", _tomatoes.id)), "section sensors");
        QCOMPARE(inSection.size(), 1);
        QVERIFY(inSection.first().measurement.has_value());
        QCOMPARE(valueOf(runTask(sensors.retrieveSensorsGrowingArea(_greenhouseId, "air_humidity")), "area sensors").size(), 2);
        const auto added = valueOf(
            runTask(sensors.createSensorsBatch({CreateSensorBatchItem{"Leaf probe", "leaf_surface_temperature", "d-1", "e-1"}}, _tomatoes.id)),
            "createSensorsBatch");
        succeeded(runTask(sensors.deleteSensor(added.first().id)), "deleteSensor");

        const auto forecast = runTask(SectionDailyForecastRepository(SectionDailyForecastProvider(client())).retrieveDailyForecast(_tomatoes.id, 7));
        QCOMPARE(valueOf(forecast, "forecast").size(), 7);
    }

    void controlUnitAndClimate()
    {
        const ControlUnitBackendRepository units{ControlUnitBackendProvider(client())};
        const auto attached = valueOf(runTask(units.getControlUnitByGrowingArea(_greenhouseId)), "unit of the greenhouse");
        QVERIFY(attached && !attached->mac.isEmpty());
        QVERIFY(!valueOf(runTask(units.getControlUnitByGrowingArea(_herbBoxId)), "unit of the box"));
        QCOMPARE(valueOf(runTask(units.listControlUnits(_farmId)), "units").size(), 1);
        QCOMPARE(valueOf(runTask(units.retrieveAvailableZones(attached->mac)), "zones").size(), 2);
        QCOMPARE(valueOf(runTask(units.retrieveAvailableSensors(_greenhouseId)), "available sensors").size(), 2);
        QCOMPARE(valueOf(runTask(units.retrieveAvailableChannels(_greenhouseId)), "channels").size(), 2);
        succeeded(runTask(units.setControlUnit("zone", _herbBoxId, attached->mac)), "setControlUnit");
        succeeded(runTask(units.unsetControlUnit(std::nullopt, _herbBoxId)), "unsetControlUnit");
        valueOf(runTask(units.createControlUnit(_herbBoxId, "demo-registration-key")), "createControlUnit");
        const auto again = runTask(units.createControlUnit(_herbBoxId, "demo-registration-key"));
        QVERIFY(again.isFailure() && again.failure().kind() == ControlUnitFailureKind::controlUnitExists);

        const AutomationZonesRepository zones{AutomationZonesProvider(client())};
        const auto list = valueOf(runTask(zones.retrieveAutomationZones(_greenhouseId)), "automation zones");
        QCOMPARE(list.size(), 1);
        const AutomationZoneIndicatorModel temperature = list.first().indicators.first();
        const UpdateAutomationZoneIndicatorRequest change{.dayTarget = 25.0, .nightTarget = 17.0, .increaseRate = 2.0,
                                                          .decreaseRate = 1.0, .targetDetectionEnabled = true};
        QCOMPARE(valueOf(runTask(zones.updateIndicator(list.first().id, change, temperature.indicator)), "updateIndicator").dayTarget,
                 std::optional(25.0));
        QVERIFY(list.first().airCirculation);
        valueOf(runTask(zones.updateAirCirculation(list.first().id,
                                                   UpdateAutomationZoneAirCirculationRequest{*list.first().airCirculation})),
                "updateAirCirculation");
    }

    void notificationsAreReadAndMarked()
    {
        const NotificationsRepository feed{NotificationsProvider(client())};
        const auto entries = valueOf(runTask(feed.getNotifications()), "getNotifications");
        QCOMPARE(entries.size(), 5);
        QList<QString> unread;
        for (const NotificationModel &entry : entries) {
            if (!entry.isRead().value())
                unread.append(entry.id());
        }
        QCOMPARE(unread.size(), 3);
        succeeded(runTask(feed.markNotificationsRead(unread)), "markNotificationsRead");
        const auto after = valueOf(runTask(feed.getNotifications()), "getNotifications again");
        QVERIFY(std::all_of(after.begin(), after.end(), [](const NotificationModel &entry) { return entry.isRead().value(); }));
    }

    // Changes the screens make, read back the way the screens read them.
    void changesAreKept()
    {
        const Me renamed = valueOf(runTask(MeRepository(MeProvider(client())).putMe({.email = {}, .name = "Alex M.", .phone = "+1 555 0177"})),
                                   "putMe");
        QCOMPARE(renamed.name, std::optional<QString>("Alex M."));

        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        CreateGrowingAreaModel body{.length = 10, .width = 4, .height = 3, .area = 40, .type = "greenhouse",
                                    .subtype = "hotbed", .tiersCount = {}, .tanksCount = 1, .hasCo2Generator = false,
                                    .name = "Test tunnel", .companyId = _farmId,
                                    .location = GrowingAreaLocation{48.2, 16.37}, .daytimeInterval = {}};
        const GrowingAreaModel created = valueOf(runTask(areas.createGrowingArea(body)), "createGrowingArea");
        QCOMPARE(created.tzOffset, std::optional<QString>("+01:00"));
        body.name = "Test tunnel, renamed";
        QCOMPARE(valueOf(runTask(areas.updateGrowingArea(created.id, body)), "updateGrowingArea").name, body.name);
        const auto meteo = valueOf(runTask(areas.updateGrowingAreaMeteoIndicators(created.id, GrowingAreaMeteoIndicators{{"air_temperature_outside"}})),
                                   "meteo update");
        QCOMPARE(meteo.indicators, QList<QString>{"air_temperature_outside"});

        // A section planted on a catalogue map gets a map of its own.
        const SectionsRepository sections{SectionsProvider(client())};
        const QString catalogueMapId = valueOf(runTask(TechmapsRepository(TechmapsProvider(client())).fetchTechmaps(std::nullopt, std::nullopt, _tomatoes.variety.id)),
                                               "catalogue")
                                           .first()
                                           .id;
        const TechmapModel catalogueMap = valueOf(runTask(TechmapsRepository(TechmapsProvider(client())).getTechmapDetails(catalogueMapId)), "catalogue map");
        const SectionModel planted = valueOf(runTask(sections.createSection({.varietyId = _tomatoes.variety.id,
                                                                             .stageId = catalogueMap.stages->at(1).id,
                                                                             .growingAreaId = created.id,
                                                                             .name = "New bed",
                                                                             .daytimeInterval = {}})),
                                             "createSection");
        QVERIFY(planted.techmap.id != catalogueMap.id && !planted.techmap.isPublished);
        const SectionModel moved = valueOf(runTask(sections.updateSection(planted.id, {.varietyId = planted.variety.id,
                                                                                        .stageId = planted.techmap.stages.at(2).id,
                                                                                        .growingAreaId = created.id,
                                                                                        .name = "New bed",
                                                                                        .daytimeInterval = {}})),
                                           "updateSection");
        QCOMPARE(moved.stage.id, planted.techmap.stages.at(2).id);
        const auto copied = valueOf(runTask(sections.copyTechmapFromSection(planted.id)), "copyTechmapFromSection");
        QVERIFY(copied.techmap.id != planted.techmap.id);

        // The map's own editor: a stage, a recipe, a task template and the map's name.
        const TechmapModel ownMap = copied.techmap;
        StageModel stage = ownMap.stages->at(2);
        stage.name = "Growth, adjusted";
        QCOMPARE(valueOf(runTask(StagesRepository(StagesProvider(client())).updateStage(stage.id, stage)), "updateStage").name,
                 stage.name);
        const SolutionsRepository solutions{SolutionsProvider(client())};
        const SolutionModel recipe = valueOf(runTask(solutions.createSolution({.stageId = stage.id, .name = "Extra feed"})), "createSolution");
        valueOf(runTask(solutions.updateSolution(recipe.id, {.stageId = stage.id, .name = "Extra feed 2"})), "updateSolution");
        succeeded(runTask(solutions.deleteSolution(recipe.id)), "deleteSolution");
        const TaskTemplatesRepository templates{TaskTemplatesProvider(client())};
        const TaskTemplateModel note = valueOf(runTask(templates.createTemplate({stage.id, "Check the stems", "Look for breaks"})), "createTemplate");
        valueOf(runTask(templates.updateTemplate(note.id, {stage.id, "Check the stems twice", "Look for breaks"})), "updateTemplate");
        succeeded(runTask(templates.deleteTemplate(note.id)), "deleteTemplate");
        const TechmapsRepository maps{TechmapsProvider(client())};
        QCOMPARE(valueOf(runTask(maps.patchTechmapDetails(ownMap.id, std::nullopt,
                                                          TechmapPatchModel::fullFrom(ownMap, QString("My tomatoes"), std::nullopt, std::nullopt))),
                         "patchTechmapDetails")
                     .name,
                 QString("My tomatoes"));
        QVERIFY(valueOf(runTask(maps.copyTechmap(catalogueMap.id, _farmId)), "copyTechmap").id != catalogueMap.id);

        // A task through its whole day: created, ticked, unticked, moved, deleted.
        const TasksRepository tasks;
        const QString deadline = QStringLiteral("2025-03-12T22:59:59Z");
        const QJsonObject taskBody{{"description", "Tie the stems"}, {"instruction", "Use soft string"}, {"priority", "high"},
                                   {"section_id", planted.id}, {"stage_id", planted.stage.id}, {"author_id", renamed.id},
                                   {"schedule", QJsonArray{QJsonObject{{"deadline", deadline}, {"assignee_id", renamed.id}}}}};
        const Task task = valueOf(runTask(tasks.createTask(taskBody)), "createTask");
        QVERIFY(valueOf(runTask(tasks.closeTask(task.id, deadline)), "closeTask").schedule.first().closedAt.has_value());
        QVERIFY(!valueOf(runTask(tasks.openTask(task.id, deadline)), "openTask").schedule.first().closedAt.has_value());
        const Task moved2 = valueOf(runTask(tasks.rescheduleTaskDeadline({"2025-03-14T22:59:59Z"}, deadline, task.id)), "reschedule");
        QCOMPARE(moved2.schedule.first().backendDeadlineUtc.value_or(QString()).left(19), QString("2025-03-14T22:59:59"));
        valueOf(runTask(tasks.updateTask(task.id, moved2.toCreateObject())), "updateTask");
        QCOMPARE(valueOf(runTask(tasks.generateTasks(created.id)), "generateTasks").isEmpty(), false);
        succeeded(runTask(tasks.deleteTask(task.id)), "deleteTask");

        succeeded(runTask(sections.deleteSection(planted.id)), "deleteSection");
        succeeded(runTask(areas.deleteGrowingArea(created.id)), "deleteGrowingArea");
        QCOMPARE(namesOf(valueOf(runTask(areas.getGrowingAreasByCompany(_farmId)), "farm areas")).size(), 3);

        const InvitationsRepository invitations{InvitationsProvider(client())};
        const InviteEntry invite = valueOf(runTask(invitations.createInvite({"employee", "2030-01-01T00:00:00Z"}, _farmId)), "createInvite");
        succeeded(runTask(invitations.acceptInvite(invite.id)), "acceptInvite");
    }

    // An access token that expired on the backend's clock is renewed through the refresh
    // road, once, and the call goes on.
    void anExpiredTokenTakesTheRefreshRoad()
    {
        const std::optional<QString> before = TokenStorage::token();
        _demo.advance(2min);
        valueOf(runTask(MeRepository(MeProvider(client())).getMe()), "getMe after expiry");
        QVERIFY(TokenStorage::token() != before);
    }
};

ZELVANE_TEST_MAIN(DemoBackendContractTest)
#include "demo_backend_contract_test.moc"
