// The app's own providers and repositories against the demo backend: every call the backend
// serves is made the way the app makes it and read the way the app reads it, so a reply the
// app cannot read fails here and not on a screen.

#include "demo_fixture.h"

#include "async_test.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "app/backend_trust.h"
#include "common/session/preferences.h"
#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_provider.h"
#include "common/data/in_memory_secret_store.h"
#include "common/domain/sections/sections_provider.h"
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
#include "common/domain/control_unit_local/control_unit_local_repository.h"
#include "demo_unit.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/section_daily_forecast_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "common/domain/sections/sections_repository.h"
#include "common/domain/solutions/solutions_repository.h"
#include "common/domain/stages/stages_repository.h"
#include "common/domain/task_templates/task_templates_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/domain/varieties/varieties_repository.h"
#include "inner_page/monitoring_table/domain/monitoring_table_repository.h"
#include "platform/http/http_client.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "common/data/url.h"

#include <algorithm>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

namespace demo_backend_contract_test {

using namespace std::chrono_literals;

namespace {

// Looks the client up on each call, because trustedOnlyThroughTheSetting installs a second
// ApiClient partway through the run. A repository built after that must get the new client's
// HttpClient, not a reference kept from before.
HttpClient &client()
{
    return ApiClient::instance().httpClient();
}

// The failure of a result as a line for the test log.
template<typename R>
QString failureText(const R &result, const char *expression)
{
    // QVERIFY2 can evaluate its message even when the check holds, so a success has to be answered
    // here before failure() is touched.
    if (result.isSuccess())
        return {};
    // The expression is the source text of the call, handed over by the macros, so the log names
    // the call that failed together with the kind as a number and the message.
    return QStringLiteral("%1 failed: kind %2, %3")
        .arg(QLatin1String(expression))
        .arg(int(result.failure().kind()))
        .arg(result.failure().message());
}

} // namespace

// The value of a repository call that must succeed, in a new local.
#define SUCCESS_INTO(name, expression)                                                            \
    auto name##Result = (expression);                                                             \
    QVERIFY2(name##Result.isSuccess(), qPrintable(failureText(name##Result, #expression)));       \
    auto name = std::move(name##Result.value())

// A repository call without a value that must succeed.
#define SUCCEEDS(expression)                                                                      \
    do {                                                                                          \
        const auto result = (expression);                                                         \
        QVERIFY2(result.isSuccess(), qPrintable(failureText(result, #expression)));               \
    } while (false)

namespace {

QStringList namesOf(const QList<SimpleGrowingAreaModel> &areas)
{
    // An area without a name becomes an empty string instead of being skipped, so the list keeps
    // the length and the order of the areas and a missing name shows up in the comparison.
    QStringList names;
    for (const SimpleGrowingAreaModel &area : areas)
        names.append(area.name.value_or(QString()));
    return names;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and the later ones build on
// the earlier: the certificate is installed, signIn stores the tokens, theUserAndTheCompanies
// fills the two company ids, and growingAreasAndSections fills the area ids and the section. A
// slot run alone or moved up finds those fields empty. The backend's data is shared in the same
// way, so a count in one slot can depend on what the slots before it created and deleted.
class DemoBackendContractTest : public QObject {
    Q_OBJECT

    DemoFixture _demo;
    // Made in initTestCase, it holds the preferences file and the small PNG files that the upload
    // checks write, so it has to outlive the slots.
    std::unique_ptr<TempAppDir> _appDir;
    QString _farmId;
    QString _coopId;
    QString _greenhouseId;
    QString _herbBoxId;
    // The whole section is kept and not just its id, because later slots also need the ids of its
    // variety and of its map. It is a copy taken in growingAreasAndSections and does not follow
    // later changes.
    SectionModel _tomatoes;

private slots:
    void initTestCase()
    {
        // The order of the set-up counts. The backend has to run before its baseUrl() can be read,
        // and the address, the preferences file and the secret store are in place before the first
        // ApiClient is made, so whatever the client reads while it is set up already belongs to
        // the test.
        _demo.start(false, 1, 60s);
        _appDir = std::make_unique<TempAppDir>();
        qputenv("ZELVANE_BACKEND_URL", _demo.backend().baseUrl().toUtf8());
        Preferences::useFile(_appDir->path() + QStringLiteral("/preferences.ini"));
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        ApiClient::install(std::make_unique<ApiClient>());
    }

    void cleanupTestCase()
    {
        // Runs the event loop for a few milliseconds while the client still exists, so that work
        // already posted to the loop can finish before the client is taken away.
        QTest::qWait(5);
        ApiClient::install(nullptr);
        qunsetenv("ZELVANE_BACKEND_URL");
    }

    // The backend's root is trusted only once the setting names it; a setting that names no
    // certificate changes nothing.
    void trustedOnlyThroughTheSetting()
    {
        // The same call is made three times, so that only the trust differs: nothing installed, a
        // path without a file, and at last the backend's own certificate. A failed result alone
        // could also be an error reply, which is why the two failures are followed by the check
        // that the backend logged nothing.
        const UsersRepository users{UsersProvider(client())};
        QVERIFY(runTask(users.isEmailAvailable(QStringLiteral("grower@farm.test"))).isFailure());
        QVERIFY(!BackendTrust::install(_appDir->path() + QStringLiteral("/no-such-root.pem")));
        QVERIFY(runTask(users.isEmailAvailable(QStringLiteral("grower@farm.test"))).isFailure());
        QVERIFY(_demo.logLines().isEmpty()); // refused in the handshake, no request got through

        QVERIFY(BackendTrust::install(_demo.backend().caCertificatePath()));
        // A connection keeps the TLS set-up it was made with (hence the app installs the
        // trust at start): a new client, as at the next start.
        ApiClient::install(std::make_unique<ApiClient>());
        // A second repository is needed, since the one above was built on the HttpClient of the
        // ApiClient that has just been replaced.
        const UsersRepository trusting{UsersProvider(client())};
        QVERIFY(runTask(trusting.isEmailAvailable(QStringLiteral("grower@farm.test"))).isSuccess());
    }

    // The sign-in road: every address is known, the code comes from the backend, a wrong
    // code is the backend's answer and not an expired session.
    void signIn()
    {
        const RegistrationUser user{.email = QStringLiteral("grower@farm.test"), .name = {}, .phone = {}};
        const UsersRepository users{UsersProvider(client())};
        // SUCCESS_INTO declares availableResult next to available, so a name can be used once per
        // scope. When the call fails, its QVERIFY2 returns from the slot, and the lines below run
        // only with a value. Here false is a successful answer: the address is not available
        // because it is already known.
        SUCCESS_INTO(available, runTask(users.isEmailAvailable(user.email)));
        QCOMPARE(available, false);
        SUCCEEDS(runTask(CodesRepository(CodesProvider(client())).registration(user)));
        const QString code = _demo.codeFor(user.email);
        QCOMPARE(code.size(), 4);

        // The wrong code must differ from the right one in every run. "0000" is sent unless that
        // happens to be the code itself, and then "1111" is sent instead.
        const auto wrong = runTask(users.login(user, code == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000")));
        QVERIFY(wrong.isFailure());
        QCOMPARE(wrong.failure().kind(), UserFailureKind::invalidCredentials);

        // The right code still has to work after the wrong attempt, so one mistake must not use it
        // up.
        SUCCEEDS(runTask(users.login(user, code)));
        // Both tokens have to be stored: the access token for the calls of the slots that follow,
        // and the refresh token for anExpiredTokenTakesTheRefreshRoad.
        QVERIFY(TokenStorage::token() && TokenStorage::refreshToken());
    }

    void theUserAndTheCompanies()
    {
        SUCCESS_INTO(me, runTask(MeRepository(MeProvider(client())).getMe()));
        QCOMPARE(me.roles.size(), 2);
        // The companies are told apart by the user's role and not by their position in the reply:
        // the one the user owns is the farm, the one that employs the user is the co-op. If either
        // role were missing, its id would stay empty and the check after the loop would stop the
        // slot.
        for (const MeRoleEntry &role : me.roles) {
            if (role.type == RolesConst::owner)
                _farmId = role.companyBase->id;
            else if (role.type == RolesConst::employee)
                _coopId = role.companyBase->id;
        }
        QVERIFY(!_farmId.isEmpty() && !_coopId.isEmpty());

        const CompaniesRepository companies{CompaniesProvider(client())};
        SUCCESS_INTO(farm, runTask(companies.getCompany(_farmId)));
        QCOMPARE(farm.name, QString("Green Valley Farm"));
        QCOMPARE(farm.roles.size(), 4);
        SUCCESS_INTO(staff, runTask(companies.getCompanyStaff(_coopId)));
        QCOMPARE(staff.size(), 3);
        SUCCEEDS(runTask(companies.getStaffProfile(_farmId, me.id)));
        // The staff page's list: one colleague with a picture at a web address and a messenger link.
        SUCCESS_INTO(farmStaff, runTask(companies.getCompanyStaff(_farmId)));
        // Searched by name, so the order of the staff list does not matter. The check against
        // end() has to come before the iterator is used.
        const auto maria = std::find_if(farmStaff.begin(), farmStaff.end(),
                                        [](const CompanyStaffItem &item) { return item.user.name == u"Maria Ortega"; });
        QVERIFY(maria != farmStaff.end());
        // The prefix ends at the colon before the port, so the check holds whichever port the
        // backend listens on. A missing picture becomes an empty string and fails here.
        QVERIFY(maria->user.avatarUrl.value_or(QString()).startsWith("https://127.0.0.1:"));
        QVERIFY(maria->profile && maria->profile->chatUrl);

        // The ids of one reply are fed into the other look-up, which shows that both calls mean
        // the same people: three staff members have to give three users.
        QList<QString> userIds;
        for (const CompanyStaffItem &item : staff)
            userIds.append(item.user.id);
        SUCCESS_INTO(people, runTask(AdditionalUsersRepository(AdditionalUsersProvider(client())).getUsersByIds(userIds)));
        QCOMPARE(people.size(), 3);
        // The user look-up (the registry's staff avatars) gives the same picture at a web address.
        SUCCESS_INTO(looked, runTask(AdditionalUsersRepository(AdditionalUsersProvider(client())).getUsersByIds({maria->user.id})));
        QCOMPARE(looked.size(), 1);
        QCOMPARE(looked.first().avatarUrl, maria->user.avatarUrl);
        SUCCESS_INTO(known, runTask(AdditionalCompanyDataRepository(AdditionalCompanyDataProvider(client()))
                                        .getCompaniesByIds({_farmId, _coopId})));
        QCOMPARE(known.size(), 2);
    }

    void growingAreasAndSections()
    {
        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        SUCCESS_INTO(farmAreas, runTask(areas.getGrowingAreasByCompany(_farmId)));
        // The names are compared together with their order. That proves there are enough entries
        // for the two at() calls below, and it ties _greenhouseId to North Greenhouse and
        // _herbBoxId to Herb Grow Box for the rest of the run.
        QCOMPARE(namesOf(farmAreas), (QStringList{"North Greenhouse", "Herb Grow Box", "Rooftop City Farm"}));
        _greenhouseId = farmAreas.at(0).id;
        _herbBoxId = farmAreas.at(1).id;
        SUCCESS_INTO(coopAreas, runTask(areas.getGrowingAreasByCompany(_coopId)));
        QCOMPARE(namesOf(coopAreas), QStringList{"Co-op Tunnel"});

        SUCCESS_INTO(greenhouse, runTask(areas.getGrowingArea(_greenhouseId)));
        QCOMPARE(greenhouse.type, GrowingAreaType::greenhouse);
        QVERIFY(greenhouse.area && *greenhouse.area > 500);
        QVERIFY(greenhouse.daytimeInterval.has_value());
        SUCCESS_INTO(sections, runTask(areas.getSections(_greenhouseId)));
        QCOMPARE(sections.size(), 2);
        _tomatoes = sections.first();
        // An index above 0 means that the section has moved past its first stage, so it has a
        // history, and the intervals and transitions checked next must not be empty.
        QVERIFY(_tomatoes.currentStageIndex() > 0);
        QVERIFY(!_tomatoes.stageIntervals.isEmpty() && !_tomatoes.stageTransitions.isEmpty());
        SUCCESS_INTO(meteo, runTask(areas.getGrowingAreaMeteoIndicators(_greenhouseId)));
        QCOMPARE(meteo.indicators.size(), 2);
        SUCCEEDS(runTask(areas.requestConsultation(_greenhouseId)));
    }

    void tasksMapsAndVarieties()
    {
        SUCCESS_INTO(tasks, runTask(TasksRepository(TasksProvider(client())).getTasks(_greenhouseId)));
        // The checks that follow look for some task of the wanted shape and not for a task at a
        // fixed place, so the order of the reply is free. Conditions inside one lambda have to be
        // met by the same task.
        QCOMPARE(tasks.size(), 6);
        QVERIFY(std::any_of(tasks.begin(), tasks.end(), [](const Task &task) { return task.instruction && task.schedule.size() == 3; }));
        // The scouting tasks carry two photos at web addresses of the backend's own media.
        QVERIFY(std::any_of(tasks.begin(), tasks.end(), [](const Task &task) {
            // The size is tested first, so first() is not reached for a task without photos.
            return task.photos.size() == 2 && task.photos.first().thumbnailUrl.value_or(QString()).startsWith("https://127.0.0.1:");
        }));
        // One deadline is open and past, so the day list shows an overdue day.
        const QDate today = GrowingAreaTimeConverter::now().date();
        // A deadline counts as overdue here when it is not closed, has a time, and falls on a date
        // before today. Dates are compared and not times: if today is 10 March, an open deadline
        // of 9 March counts, while one of 10 March at 08:00 does not, however late it is.
        QVERIFY(std::any_of(tasks.begin(), tasks.end(), [today](const Task &task) {
            return std::any_of(task.schedule.begin(), task.schedule.end(), [today](const TaskDeadline &deadline) {
                return !deadline.closedAt && deadline.deadline && deadline.deadline->date() < today;
            });
        }));

        const TechmapsRepository maps{TechmapsProvider(client())};
        SUCCESS_INTO(map, runTask(maps.getTechmapDetails(_tomatoes.techmap.id)));
        // The stage list may be absent, so it is tested before its size. The size of five is also
        // what allows at(2), the third stage, on the next line.
        QVERIFY(map.stages && map.stages->size() == 5);
        const StageModel growth = map.stages->at(2);
        QVERIFY(!growth.limits.isEmpty() && !growth.solutions.isEmpty() && !growth.taskTemplates.isEmpty());
        // With the farm's id the list holds the farm's maps as well as the catalogue's. The call
        // in changesAreKept names no company and gets the catalogue's map alone.
        SUCCESS_INTO(selection, runTask(maps.fetchTechmaps(_farmId, std::nullopt, _tomatoes.variety.id)));
        QCOMPARE(selection.size(), 2); // the catalogue's map and the section's own copy

        // The catalogue holds 42 tomatoes: pages of 20, then the rest.
        SUCCESS_INTO(found, runTask(VarietiesRepository(VarietiesProvider(client())).getVarieties("tomato", 0)));
        QCOMPARE(found.size(), 20);
        // The second argument is the number of varieties to skip, not a page number: 0 gives the
        // first 20, 20 gives the next 20, and 40 leaves 42 - 40 = 2.
        SUCCESS_INTO(more, runTask(VarietiesRepository(VarietiesProvider(client())).getVarieties("tomato", 20)));
        QCOMPARE(more.size(), 20);
        SUCCESS_INTO(rest, runTask(VarietiesRepository(VarietiesProvider(client())).getVarieties("tomato", 40)));
        QCOMPARE(rest.size(), 2);
    }

    // The monitoring tables of North Greenhouse's sections: read, the cell and key-date writes,
    // the parameter change, a cell's comment and pictures, and a new table elsewhere.
    void monitoringTables()
    {
        const MonitoringTableRepository monitoring{MonitoringTableProvider(client())};
        // The day is taken one hour ahead of the backend's clock, so from 23:00 on that clock it
        // is already the next date. The writes below are made for this day and looked up under it
        // again.
        const QDate today = _demo.now().addSecs(3600).date();
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday. On Wednesday 12 March 2025 this adds
        // 1 - 3 = -2 days and gives Monday the 10th; on a Sunday it goes back six days, and on a
        // Monday it adds nothing. The week then ends six days later, on the Sunday.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const MonitoringRange week{monday, monday.addDays(6)};
        SUCCESS_INTO(table, runTask(monitoring.retrieveMonitoringTable(week.from, _tomatoes.id, std::nullopt, week.to)));
        QVERIFY(table.parameters.contains(u"weather_forecast"_qs) && table.parameters.contains(u"leaf_length_cm"_qs));
        // An absent parameter gives an empty list as well, so this one check covers both a missing
        // row and a row without readings.
        QVERIFY(!table.parameterEntries.value(u"air_temperature_average_c"_qs).isEmpty());
        // The two key dates are asked for differently on purpose: the sowing date must have a
        // value, while the first harvest only has to be among the table's key dates, dated or not.
        // It gets its date further down.
        QVERIFY(table.keyDate(u"sowing_date"_qs).has_value() && table.hasKeyDate(u"first_harvest_date"_qs));
        // The key dates come in the table's own order, not by name.
        const QStringList seededOrder{u"sowing_date"_qs, u"transplant_date"_qs, u"flowering_start_date"_qs,
                                      u"first_harvest_date"_qs};
        // Sorted by name, the list would begin with first_harvest_date and end with
        // transplant_date. QJsonObject sorts its keys, so a reader that took the order from such
        // an object would fail here.
        QCOMPARE(table.keyDateKeys, seededOrder);
        QVERIFY(!table.stageTransitions.isEmpty());

        // The key is a prefix followed by the parameter's own name, which contains a space, so the
        // name has to survive the way to the backend and back unchanged.
        SUCCESS_INTO(written, runTask(monitoring.updateMonitoringTableParameterValue(
                                  today, table.id, u"custom_parameters__Truss pruning"_qs,
                                  UpdateMonitoringTableParameterValueRequest{u"half"_qs, week, u"manual"_qs})));
        // The reply covers the whole week and may hold entries of other days, so the entry is
        // searched for by its day, value and source together.
        const auto pruning = written.parameterEntries.value(u"custom_parameters__Truss pruning"_qs);
        QVERIFY(std::any_of(pruning.begin(), pruning.end(), [&](const MonitoringTableParameterEntry &entry) {
            return entry.day == today && entry.value == u"half" && entry.sourceType == u"manual"_qs;
        }));
        SUCCESS_INTO(dated, runTask(monitoring.updateMonitoringTableKeyDate(
                                table.id, u"first_harvest_date"_qs, UpdateMonitoringTableKeyDateRequest{today, week})));
        QCOMPARE(dated.keyDate(u"first_harvest_date"_qs), today);
        // Giving a key date a value must not move it to another place in the list.
        QCOMPARE(dated.keyDateKeys, seededOrder);
        UpdateMonitoringTableParameterEntryRequest photos;
        photos.comment = QStringLiteral("Leaves curl at the top.");
        photos.range = week;
        SUCCESS_INTO(commented, runTask(monitoring.updateMonitoringTableParameterEntry(table.id, u"leaf_length_cm"_qs,
                                                                                       today, photos)));
        // The comment is expected on the row's last entry, so this holds only while the entry for
        // today closes the row.
        QVERIFY(commented.parameterEntries.value(u"leaf_length_cm"_qs).last().comment.startsWith(u"Leaves"));
        // Both lists replace what the table had, they are not added to it. The key dates are sent
        // in the reverse of their seeded order, so the comparison below shows that the order asked
        // for is the order kept.
        SUCCESS_INTO(reconfigured, runTask(monitoring.updateMonitoringTableParameters(
                                       table.id, UpdateMonitoringTableParametersRequest{
                                                     {u"leaf_length_cm"_qs}, {u"transplant_date"_qs, u"sowing_date"_qs}, week})));
        QCOMPARE(reconfigured.parameters, QStringList{u"leaf_length_cm"_qs});
        QCOMPARE(reconfigured.keyDateKeys, (QStringList{u"transplant_date"_qs, u"sowing_date"_qs}));
        // Compared with the table read at the start of the slot: choosing and reordering key dates
        // must not lose the dates already entered.
        QCOMPARE(reconfigured.keyDate(u"transplant_date"_qs), table.keyDate(u"transplant_date"_qs));

        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        SUCCESS_INTO(boxSections, runTask(areas.getSections(_herbBoxId)));
        const QString basil = boxSections.first().id;
        // The herb box's section must still be without a table here, since the table is created
        // right after. Its absence has a failure kind of its own, so it can be told apart from a
        // call that went wrong.
        const auto none = runTask(monitoring.retrieveMonitoringTable(week.from, basil, std::nullopt, week.to));
        QVERIFY(none.isFailure() && none.failure().is(MonitoringTableFailureKind::notFound));
        SUCCESS_INTO(created, runTask(monitoring.createMonitoringTable(
                                  CreateMonitoringTableRequest{basil, {u"bush_height_cm"_qs}, {}, std::nullopt})));
        QCOMPARE(created.sectionId, basil);
        // The request names no first day, yet the new table has to start on the Monday of the
        // current week.
        QCOMPARE(created.fromDate, monday);
    }

    void registry()
    {
        const RegistryRepository registries{RegistryProvider(client())};
        // An area without a registry is a successful reply with an empty value, unlike the
        // monitoring table, where absence is a failure. This has to run before createRegistry
        // below gives the herb box one.
        SUCCESS_INTO(none, runTask(registries.retrieveRegistry(_herbBoxId)));
        QVERIFY(!none);
        SUCCESS_INTO(some, runTask(registries.retrieveRegistry(_greenhouseId)));
        QVERIFY(some);
        QCOMPARE(some->table.data.size(), 4);

        // Four rows and two new ones make six. The edit and the first deletion work on these added
        // rows, which leaves the original four for the renumbering check.
        SUCCESS_INTO(grown, runTask(registries.addRows(AddRowsModel{.count = 2}, some->id)));
        QCOMPARE(grown.table.data.size(), 6);
        // Rows are addressed by their number, which starts at 1, while the list starts at 0: row 5
        // is found at at(4). The deletions below use the same numbers.
        SUCCESS_INTO(edited, runTask(registries.updateRow(some->id, 5, UpdateRegistryRowModel{.row = {{"vegetable_batch", "T-25-09"}}})));
        QCOMPARE(edited.table.data.at(4)->value("vegetable_batch").toString(), QString("T-25-09"));
        SUCCEEDS(runTask(registries.deleteRows(DeleteRowsModel{.indices = {5, 6}}, some->id)));
        // A deletion numbers the rows left again, without a gap.
        SUCCEEDS(runTask(registries.deleteRows(DeleteRowsModel{.indices = {2}}, some->id)));
        SUCCESS_INTO(shortened, runTask(registries.retrieveRegistry(_greenhouseId)));
        QCOMPARE(shortened->table.data.size(), 3);
        // Rows 5 and 6 are gone, and then row 2, which leaves the former rows 1, 3 and 4. They
        // have to read 1, 2 and 3 now; without new numbers the second turn of the loop would find
        // 3 where it expects 2.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(shortened->table.data.at(i)->value("index").toInt(), i + 1);
        SUCCESS_INTO(renamed, runTask(registries.updateSectorType(UpdateSectorTypeModel{.sectorType = "bed"}, some->id)));
        QCOMPARE(renamed.sectorType, QString("bed"));
        SUCCEEDS(runTask(registries.updateColumns(
            UpdateColumnsModel{.registryColumns = {"staff", "vegetable_batch"}, .userColumns = {"Irrigation line"}}, some->id)));
        // Each sector gets a row, so a count of 3 has to come back as three rows.
        const CreateRegistryModel body{.growingAreaId = _herbBoxId, .sectorType = "tray", .sectorCount = 3,
                                       .registryColumns = {"staff"}, .userColumns = {}};
        SUCCESS_INTO(created, runTask(registries.createRegistry(body)));
        QCOMPARE(created.table.data.size(), 3);
    }

    void sensorsAndReadings()
    {
        const MeasurementsRepository measurements{MeasurementsProvider(client())};
        SUCCESS_INTO(last, runTask(measurements.getMeasurementsLast(_tomatoes.id)));
        QCOMPARE(last.size(), 7); // five indicators measured in the section, two outside
        QVERIFY(last.first().value && !last.first().sensors.isEmpty());

        // A period of 24 hours in steps of 15 minutes has 24 * 60 / 15 = 96 steps, hence the 97
        // points below, and two indicators give two series. The lists of source types and sensors
        // are empty and must not keep the readings out.
        const MeasurementsPlotRequest plot{.sectionId = _tomatoes.id,
                                           .indicators = {"air_temperature", "air_temperature_outside"},
                                           .start = DateTime::utc(2025, 3, 9, 9),
                                           .end = DateTime::utc(2025, 3, 10, 9),
                                           .step = 15,
                                           .sourceTypes = {},
                                           .sensorIds = {}};
        SUCCESS_INTO(series, runTask(measurements.getMeasurementsPlot(plot)));
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.first().measurements.size(), 97); // a day in quarters of an hour, both ends
        QVERIFY(!series.first().indicatorLimits.isEmpty());
        QCOMPARE(series.last().measurements.size(), 97);

        // The optionals are compared with plain equality and not with the tolerance that QCOMPARE
        // has for bare doubles, so 6.4 must come back from the backend as exactly the same number.
        SUCCESS_INTO(entered, runTask(measurements.sendIndicator(IndicatorInputModel{_tomatoes.id, "substrate_ph", 6.4})));
        QCOMPARE(entered.value, std::optional(6.4));

        const SensorsRepository sensors{SensorsProvider(client())};
        // Mind the order of the arguments: the indicator comes first here, while the call for a
        // whole growing area below takes the area first.
        SUCCESS_INTO(inSection, runTask(sensors.retrieveSensorsSection("air_temperature", _tomatoes.id)));
        QCOMPARE(inSection.size(), 1);
        QVERIFY(inSection.first().measurement.has_value());
        SUCCESS_INTO(inArea, runTask(sensors.retrieveSensorsGrowingArea(_greenhouseId, "air_humidity")));
        QCOMPARE(inArea.size(), 2);
        // The probe is deleted again below, so the section goes on with the sensors it had.
        QList<CreateSensorBatchItem> batch{CreateSensorBatchItem{"Leaf probe", "leaf_surface_temperature", "d-1", "e-1"}};
        SUCCESS_INTO(added, runTask(sensors.createSensorsBatch(batch, _tomatoes.id)));
        QCOMPARE(added.size(), 1);
        SUCCEEDS(runTask(sensors.deleteSensor(added.first().id)));

        SUCCESS_INTO(forecast, runTask(SectionDailyForecastRepository(SectionDailyForecastProvider(client())).retrieveDailyForecast(7, _tomatoes.id)));
        QCOMPARE(forecast.size(), 7);
    }

    // The largest replies the demo sends the app (the analytics chart's year of every
    // indicator and source at its finest step, the registry) stay far below the client's
    // reply limit.
    void theLargestRepliesStayFarBelowTheReplyLimit()
    {
        // A list of pairs and not a map, because the key "indicators" is repeated once for each
        // code. The request is built by hand and sent through the client directly, as the size of
        // the raw reply is needed and a repository gives back only parsed values.
        QList<std::pair<QString, QString>> plot{{"section_id", _tomatoes.id}};
        for (const QString &indicator : AnalyticsChartPageController::analyticsIndicatorCodes())
            plot.append(std::pair<QString, QString>("indicators", indicator));
        plot.append(std::pair<QString, QString>("start", "2024-03-10T09:00:00.000Z"));
        plot.append(std::pair<QString, QString>("end", "2025-03-10T09:00:00.000Z"));
        plot.append(std::pair<QString, QString>("step", "1"));
        const HttpRequest analytics{.url = Url::measurementsPlot(), .query = plot};
        const HttpRequest registry{.url = Url::retrieveRegistry(_greenhouseId), .query = {{"growing_area_id", _greenhouseId}}};
        for (const HttpRequest &request : {analytics, registry}) {
            const HttpResponse reply = runTask(client().send(request));
            // The cast makes the argument fit %lld whatever width the size type has on the
            // platform.
            qInfo("%s: %lld bytes", qPrintable(request.url), qlonglong(reply.rawBody.size()));
            // The lower bound keeps an empty body or a short error reply from passing as a small
            // one. The upper bound leaves fourfold room below the default limit, so growing demo
            // data fails here well before the client would refuse it.
            QVERIFY(reply.rawBody.size() > 1000);
            QVERIFY(reply.rawBody.size() < HttpClientOptions::defaultMaxReplyBytes / 4);
        }
    }

    void controlUnitAndClimate()
    {
        const ControlUnitBackendRepository units{ControlUnitBackendProvider(client())};
        SUCCESS_INTO(attached, runTask(units.getControlUnitByGrowingArea(_greenhouseId)));
        QVERIFY(attached && !attached->mac.isEmpty());
        // No unit is a successful reply with an empty value, not a failure.
        SUCCESS_INTO(noUnit, runTask(units.getControlUnitByGrowingArea(_herbBoxId)));
        QVERIFY(!noUnit);
        SUCCESS_INTO(list, runTask(units.listControlUnits(_farmId)));
        QCOMPARE(list.size(), 3); // the attached one and two spare ones, one of them offline
        QVERIFY(std::any_of(list.cbegin(), list.cend(), [](const ControlUnit &unit) { return unit.status == ControlUnitStatus::offline; }));
        SUCCESS_INTO(zonesOfUnit, runTask(units.retrieveAvailableZones(attached->mac)));
        QCOMPARE(zonesOfUnit.size(), 2);
        SUCCESS_INTO(available, runTask(units.retrieveAvailableSensors(_greenhouseId)));
        QCOMPARE(available.size(), 2);
        // An attached element is no longer free; deleting its sensor frees it again.
        const SensorsRepository sensors{SensorsProvider(client())};
        QList<CreateSensorBatchItem> attach{CreateSensorBatchItem{"Air temperature 3", "air_temperature",
                                                                  available.first().deviceId,
                                                                  available.first().deviceElementId}};
        SUCCESS_INTO(attachedSensors, runTask(sensors.createSensorsBatch(attach, _tomatoes.id)));
        SUCCESS_INTO(stillFree, runTask(units.retrieveAvailableSensors(_greenhouseId)));
        QCOMPARE(stillFree.size(), 1);
        // The element goes back before the channels are counted, since the four expected there
        // include both sensor devices.
        SUCCEEDS(runTask(sensors.deleteSensor(attachedSensors.first().id)));
        SUCCESS_INTO(channels, runTask(units.retrieveAvailableChannels(_greenhouseId)));
        QCOMPARE(channels.size(), 4); // the two sensor devices and two outputs: lights and a drip line
        QVERIFY(std::any_of(channels.cbegin(), channels.cend(),
                            [](const AvailableControlUnitChannel &channel) { return channel.deviceName == u"Grow lights"; }));
        // The herb box first borrows a zone of the greenhouse's unit, then gives it up, and then
        // gets a unit of its own through a registration key. Repeating that last call with the
        // same key and area must give the failure kind for an existing unit. The slot undoes none
        // of this, so the herb box still has its unit when it ends.
        SUCCEEDS(runTask(units.setControlUnit(zonesOfUnit.first().id, _herbBoxId, attached->mac)));
        SUCCEEDS(runTask(units.unsetControlUnit(std::nullopt, _herbBoxId)));
        SUCCEEDS(runTask(units.createControlUnit(_herbBoxId, "demo-registration-key")));
        const auto again = runTask(units.createControlUnit(_herbBoxId, "demo-registration-key"));
        QVERIFY(again.isFailure());
        QCOMPARE(again.failure().kind(), ControlUnitFailureKind::controlUnitExists);

        const AutomationZonesRepository zones{AutomationZonesProvider(client())};
        SUCCESS_INTO(automation, runTask(zones.retrieveAutomationZones(_greenhouseId)));
        QCOMPARE(automation.size(), 2);
        QVERIFY(std::any_of(automation.cbegin(), automation.cend(), [](const AutomationZoneModel &z) {
            return !z.indicators.first().targetDetectionEnabled;
        }));
        // Only a zone with air circulation can serve the slot checks below, so one is searched for
        // instead of taking the first.
        const auto withAir = std::find_if(automation.cbegin(), automation.cend(),
                                          [](const AutomationZoneModel &z) { return z.airCirculation.has_value(); });
        QVERIFY(withAir != automation.cend());
        const AutomationZoneModel zone = *withAir;
        const UpdateAutomationZoneIndicatorRequest change{.dayTarget = 25.0, .nightTarget = 17.0, .increaseRate = 2.0,
                                                          .decreaseRate = 1.0, .targetDetectionEnabled = true};
        // The change goes to the zone's first indicator, and the reply is the updated indicator
        // itself, so its day target can be checked without reading the zones again.
        SUCCESS_INTO(indicator, runTask(zones.updateIndicator(zone.id, change, zone.indicators.first().indicator)));
        QCOMPARE(indicator.dayTarget, std::optional(25.0));
        QVERIFY(zone.airCirculation);
        // The card shows a clock slot and a sunrise slot at work.
        QVERIFY(std::any_of(zone.airCirculation->timeSlots.cbegin(), zone.airCirculation->timeSlots.cend(),
                            [](const AutomationZoneAirCirculationSlot &s) { return s.startTime.startsWith(u"sunrise"); }));
        // The circulation is sent back just as it was read, which shows that what the app reads,
        // the sunrise slot included, is also accepted when the app writes it.
        SUCCEEDS(runTask(zones.updateAirCirculation(zone.id, UpdateAutomationZoneAirCirculationRequest{*zone.airCirculation}, std::nullopt)));
        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        // The greenhouse already asked for a consultation in growingAreasAndSections, so a
        // repeated request has to succeed too.
        SUCCEEDS(runTask(areas.requestConsultation(_greenhouseId)));
    }

    // The demo unit answers the unit's own calls under its own root only; the key it gives
    // registers a unit with the backend.
    void theDemoUnitAnswersTheUnitsCalls()
    {
        // Declared before the unit, so it is destroyed after it: the unit's data directory exists
        // for as long as the unit does.
        const QTemporaryDir unitDir;
        DemoUnit unit(DemoUnitOptions{.dataDirectory = unitDir.path()});
        // Makes a repository that talks to the unit under the given root certificate. Both the
        // unit's root and a foreign one are tried through it, so only the certificate differs. One
        // attempt is enough, as the call with the foreign root is meant to fail and repeating it
        // would only take time.
        const auto local = [&unit](const QString &root) {
            ControlUnitLocalSettings settings{.address = unit.address(), .rootCertificate = root};
            settings.retryOptions.maxAttempts = 1;
            return ControlUnitLocalRepository(ControlUnitLocalProvider(settings));
        };
        const ControlUnitLocalRepository repository = local(unit.caCertificatePath());
        SUCCESS_INTO(key, runTask(repository.getRegistrationKey()));
        QCOMPARE(key.key, unit.registrationKey());
        SUCCESS_INTO(networks, runTask(repository.getWlans()));
        // The unit was given nothing but a data directory, so it must list the networks that a
        // default DemoUnitOptions holds.
        QCOMPARE(networks.wlans, DemoUnitOptions().networks);
        // The password comes before the network's name. With the two swapped, the check below
        // would find the unit joined to "secret".
        SUCCEEDS(runTask(repository.connectToWifi(QStringLiteral("secret"), QStringLiteral("Greenhouse"))));
        QCOMPARE(unit.joinedNetwork(), QStringLiteral("Greenhouse"));
        QVERIFY(runTask(local(_demo.backend().caCertificatePath()).getRegistrationKey()).isFailure());

        const ControlUnitBackendRepository units{ControlUnitBackendProvider(client())};
        // The greenhouse already had a unit attached in controlUnitAndClimate, and registering
        // another one there with the key read from this unit must still succeed.
        SUCCESS_INTO(created, runTask(units.createControlUnit(_greenhouseId, key.key)));
        QVERIFY(!created.mac.isEmpty());
    }

    void notificationsAreReadAndMarked()
    {
        const NotificationsRepository feed{NotificationsProvider(client())};
        SUCCESS_INTO(entries, runTask(feed.getNotifications()));
        QCOMPARE(entries.size(), 5);
        QList<QString> unread;
        for (const NotificationModel &entry : entries) {
            if (!entry.isRead().value())
                unread.append(entry.id());
        }
        QCOMPARE(unread.size(), 3);
        // Only the three unread entries are sent, while the check below asks all entries to be
        // read, so marking some must not turn back the two that were read before.
        SUCCEEDS(runTask(feed.markNotificationsRead(unread)));
        SUCCESS_INTO(after, runTask(feed.getNotifications()));
        QVERIFY(std::all_of(after.begin(), after.end(), [](const NotificationModel &entry) { return entry.isRead().value(); }));
    }

    // The changes the screens make, read back the way the screens read them.
    void changesAreKept()
    {
        // The e-mail is left empty and must not wipe the stored one:
        // aFurtherCompanyIsRenamedAndDeleted reads it from the user later and looks up the
        // deletion code by it. The id in this reply serves below as the author and the assignee of
        // a task.
        SUCCESS_INTO(renamed, runTask(MeRepository(MeProvider(client())).putMe({.email = {}, .name = "Alex M.", .phone = "+1 555 0177"})));
        QCOMPARE(renamed.name, std::optional<QString>("Alex M."));

        const GrowingAreasRepository areas{GrowingAreasProvider(client())};
        CreateGrowingAreaModel body{.length = 10, .width = 4, .height = 3, .area = 40, .type = "greenhouse",
                                    .subtype = "hotbed", .tiersCount = {}, .tanksCount = 1, .hasCo2Generator = false,
                                    .name = "Test tunnel", .companyId = _farmId,
                                    .location = GrowingAreaLocation{48.2, 16.37}, .daytimeInterval = {}};
        SUCCESS_INTO(created, runTask(areas.createGrowingArea(body)));
        // The request carries a location but no offset from UTC, so the backend has to supply it.
        QCOMPARE(created.tzOffset.value_or(QString()), QString("+01:00"));
        body.name = "Test tunnel, renamed";
        SUCCESS_INTO(updated, runTask(areas.updateGrowingArea(created.id, body)));
        QCOMPARE(updated.name, body.name);
        // The day/night settings: the interval travels with the area's update.
        body.daytimeInterval = DaytimeInterval{DaytimeIntervalType::flexible, QString("sunrise-01:30"), QString("21:00")};
        SUCCESS_INTO(withInterval, runTask(areas.updateGrowingArea(created.id, body)));
        // The start comes back as the text that was sent, relative to sunrise, and not turned into
        // a time of day.
        QCOMPARE(withInterval.daytimeInterval->rawStart, std::optional<QString>("sunrise-01:30"));
        SUCCESS_INTO(meteo, runTask(areas.updateGrowingAreaMeteoIndicators(created.id, GrowingAreaMeteoIndicators{{"air_temperature_outside"}})));
        QCOMPARE(meteo.indicators, QList<QString>{"air_temperature_outside"});

        // A section planted on a catalogue map gets a map of its own.
        const TechmapsRepository maps{TechmapsProvider(client())};
        // This is the variety's map from the catalogue, the starting point for the planting and
        // for the direct copy further down.
        SUCCESS_INTO(catalogue, runTask(maps.fetchTechmaps(std::nullopt, std::nullopt, _tomatoes.variety.id)));
        QCOMPARE(catalogue.size(), 1);
        SUCCESS_INTO(catalogueMap, runTask(maps.getTechmapDetails(catalogue.first().id)));
        const SectionsRepository sections{SectionsProvider(client())};
        const CreateSectionModel planting{.varietyId = _tomatoes.variety.id, .stageId = catalogueMap.stages->at(1).id,
                                          .growingAreaId = created.id, .name = "New bed", .daytimeInterval = {}};
        SUCCESS_INTO(planted, runTask(sections.createSection(planting)));
        QVERIFY(planted.techmap.id != catalogueMap.id && !planted.techmap.isPublished);
        // The update takes the same full body as the creation, so the first request is copied and
        // only the stage is changed. The stage's id comes from the section's own map, because that
        // is the map the section grows on now.
        CreateSectionModel nextStage = planting;
        nextStage.stageId = planted.techmap.stages.at(2).id;
        SUCCESS_INTO(moved, runTask(sections.updateSection(planted.id, nextStage)));
        QCOMPARE(moved.stage.id, planted.techmap.stages.at(2).id);
        // The map editor's lighting tab: a section's own interval.
        nextStage.daytimeInterval = DaytimeInterval{DaytimeIntervalType::flexible, QString("21:00"), QString("06:00")};
        // The interval runs past midnight, from 21:00 to 06:00, so an end earlier than the start
        // must be accepted. The body still names the third stage, so the move made above stays.
        SUCCESS_INTO(lit, runTask(sections.updateSection(planted.id, nextStage)));
        QCOMPARE(lit.daytimeInterval->rawEnd, std::optional<QString>("06:00"));
        SUCCESS_INTO(copied, runTask(sections.copyTechmapFromSection(planted.id)));
        QVERIFY(copied.techmap.id != planted.techmap.id);

        // The map's own editor: a stage, a recipe, a task template and the map's name.
        const TechmapModel ownMap = copied.techmap;
        // The edits are made on the copy just taken, so the catalogue's map stays as it was. The
        // third stage is sent back whole with just its name changed.
        StageModel stage = ownMap.stages->at(2);
        stage.name = "Growth, adjusted";
        SUCCESS_INTO(savedStage, runTask(StagesRepository(StagesProvider(client())).updateStage(stage.id, stage)));
        QCOMPARE(savedStage.name, stage.name);
        const SolutionsRepository solutions{SolutionsProvider(client())};
        CreateSolutionModel recipeBody;
        recipeBody.stageId = stage.id;
        recipeBody.name = QStringLiteral("Extra feed");
        SUCCESS_INTO(recipe, runTask(solutions.createSolution(recipeBody)));
        recipeBody.name = QStringLiteral("Extra feed 2");
        SUCCEEDS(runTask(solutions.updateSolution(recipe.id, recipeBody)));
        SUCCEEDS(runTask(solutions.deleteSolution(recipe.id)));
        const TaskTemplatesRepository templates{TaskTemplatesProvider(client())};
        SUCCESS_INTO(note, runTask(templates.createTemplate({stage.id, "Check the stems", "Look for breaks"})));
        SUCCEEDS(runTask(templates.updateTemplate(note.id, {stage.id, "Check the stems twice", "Look for breaks"})));
        // A new QImage has undefined pixels until it is filled. The file is written to disk
        // because the upload takes a path, and the same picture serves the task's photos below.
        QImage photo(8, 8, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString photoPath = _appDir->path() + QStringLiteral("/stem.png");
        QVERIFY(photo.save(photoPath));
        SUCCESS_INTO(noteImages, runTask(templates.updateTemplateImages(note.id, {}, {UniversalFile::fromMobile(photoPath)})));
        QCOMPARE(noteImages.size(), 1);
        SUCCEEDS(runTask(templates.deleteTemplate(note.id)));
        const TechmapPatchModel patch = TechmapPatchModel::fullFrom(ownMap, QString("My tomatoes"), std::nullopt, std::nullopt);
        SUCCESS_INTO(patched, runTask(maps.patchTechmapDetails(ownMap.id, std::nullopt, patch)));
        QCOMPARE(patched.name, QString("My tomatoes"));
        // Copying a map directly follows the same rule as planting on it: the copy has an id of
        // its own and is not published.
        SUCCESS_INTO(ownCopy, runTask(maps.copyTechmap(catalogueMap.id, _farmId)));
        QVERIFY(ownCopy.id != catalogueMap.id && !ownCopy.isPublished);

        // A task through its day: created, ticked, unticked, moved, edited, deleted.
        const TasksRepository tasks;
        // This exact text names the deadline in the calls that close, open and move it, so it is
        // kept in one place. 22:59:59 UTC is 23:59:59 at the new area's +01:00, the last second of
        // 12 March there.
        const QString deadline = QStringLiteral("2025-03-12T22:59:59Z");
        const QJsonObject taskBody{{"description", "Tie the stems"}, {"instruction", "Use soft string"}, {"priority", "high"},
                                   {"section_id", planted.id}, {"stage_id", planted.stage.id}, {"author_id", renamed.id},
                                   {"schedule", QJsonArray{QJsonObject{{"deadline", deadline}, {"assignee_id", renamed.id}}}}};
        SUCCESS_INTO(task, runTask(tasks.createTask(taskBody)));
        SUCCESS_INTO(taskPhotos, runTask(tasks.updateTaskImages(task.id, {}, {UniversalFile::fromMobile(photoPath)})));
        QCOMPARE(taskPhotos.size(), 1);
        SUCCESS_INTO(ticked, runTask(tasks.closeTask(task.id, deadline)));
        QVERIFY(ticked.schedule.first().closedAt.has_value());
        SUCCESS_INTO(unticked, runTask(tasks.openTask(task.id, deadline)));
        QVERIFY(!unticked.schedule.first().closedAt.has_value());
        // The new deadlines come first and the one to be replaced second.
        SUCCESS_INTO(rescheduled, runTask(tasks.rescheduleTaskDeadline({"2025-03-14T22:59:59Z"}, deadline, task.id)));
        // The first 19 characters reach up to the seconds, so a fraction or a zone mark after them
        // does not affect the comparison.
        QCOMPARE(rescheduled.schedule.first().backendDeadlineUtc.value_or(QString()).left(19), QString("2025-03-14T22:59:59"));
        // The task as read is turned back into a request, which shows that the app can send back
        // what it was given.
        SUCCEEDS(runTask(tasks.updateTask(task.id, rescheduled.toCreateObject())));
        // Tasks are generated for the whole area, whose only section is the one planted above, so
        // this has to run before the section is deleted.
        SUCCESS_INTO(generated, runTask(tasks.generateTasks(created.id)));
        QVERIFY(!generated.isEmpty());
        SUCCEEDS(runTask(tasks.deleteTask(task.id)));

        SUCCEEDS(runTask(sections.deleteSection(planted.id)));
        SUCCEEDS(runTask(areas.deleteGrowingArea(created.id)));
        // With the test's area gone, the farm is back to the three areas that
        // growingAreasAndSections found.
        SUCCESS_INTO(remaining, runTask(areas.getGrowingAreasByCompany(_farmId)));
        QCOMPARE(remaining.size(), 3);

        const InvitationsRepository invitations{InvitationsProvider(client())};
        SUCCESS_INTO(invite, runTask(invitations.createInvite({"employee", "2030-01-01T00:00:00Z"}, _farmId)));
        // The run has a single signed-in user, so the one who created the invitation also accepts
        // it.
        SUCCEEDS(runTask(invitations.acceptInvite(invite.id)));
    }

    // A further company through its life: created, renamed, given a logo, and deleted with
    // the code the backend e-mails (a wrong code is refused, not a server fault).
    void aFurtherCompanyIsRenamedAndDeleted()
    {
        SUCCESS_INTO(me, runTask(MeRepository(MeProvider(client())).getMe()));
        const CompaniesRepository companies{CompaniesProvider(client())};
        SUCCESS_INTO(created, runTask(companies.createCompany({.name = "Orchard", .email = me.email})));
        // The update carries the e-mail along with the new name, as the body describes the company
        // and not just the change.
        SUCCESS_INTO(renamed, runTask(companies.updateCompany({.name = "Orchard Hill", .email = me.email}, created.id)));
        QCOMPARE(renamed.name, QString("Orchard Hill"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString logoPath = _appDir->path() + QStringLiteral("/logo.png");
        QVERIFY(picture.save(logoPath));
        SUCCESS_INTO(withLogo, runTask(companies.uploadCompanyLogo(UniversalFile::fromMobile(logoPath), created.id)));
        QVERIFY(withLogo.logoUrl.value_or(QString()).startsWith("https://127.0.0.1:"));
        // The name is checked once more, because the upload's reply is the company itself and must
        // keep the earlier change.
        QCOMPARE(withLogo.name, QString("Orchard Hill"));

        // The code belongs to one company's deletion, so it is asked for with the company's id,
        // and it has to be asked for before it can be looked up by the user's e-mail.
        SUCCEEDS(runTask(CodesRepository(CodesProvider(client())).companyDeletion({{"company_id", created.id}})));
        const QString code = _demo.codeFor(me.email);
        QCOMPARE(code.size(), 4);
        // Chosen as in signIn, so that it cannot match the real code by chance.
        const QString wrong = code == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000");
        const auto refused = runTask(companies.deleteCompany({.companyId = created.id, .companyDeletionCode = wrong}));
        QVERIFY(refused.isFailure());
        QCOMPARE(refused.failure().kind(), CompanyFailureKind::refused);
        // The refused attempt must leave both the company and the code in place, or this deletion
        // would fail.
        SUCCEEDS(runTask(companies.deleteCompany({.companyId = created.id, .companyDeletionCode = code})));
        QVERIFY(runTask(companies.getCompany(created.id)).isFailure());
    }

    // An access token that expired on the backend's clock is renewed through the refresh
    // road, and the call goes on.
    void anExpiredTokenTakesTheRefreshRoad()
    {
        // The value is copied, so it stays the old token when the storage is given a new one.
        const std::optional<QString> before = TokenStorage::token();
        // This moves the backend's clock on for whatever runs afterwards, so the slot stands last.
        _demo.advance(2min);
        SUCCEEDS(runTask(MeRepository(MeProvider(client())).getMe()));
        // A successful call alone would not show that a refresh took place, since the old token
        // might still have been accepted. The changed token does.
        QVERIFY(TokenStorage::token() != before);
    }
};

ZELVANE_TEST_MAIN(DemoBackendContractTest)

} // namespace demo_backend_contract_test

#include "demo_backend_contract_test.moc"
