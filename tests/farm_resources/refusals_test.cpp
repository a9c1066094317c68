/*
 * Checks how fifteen backend operations report a 403 and whether the app-wide pop-up appears. The
 * operation's name ties the parts together: a row of forbidden_data names it, routeOf gives the
 * method and path to script, and run makes the matching repository call. The resulting outcome
 * text is compared with the row through checkReplyRow, and the pop-ups are counted afterwards. The
 * ids in the path constants and in the calls of run must stay the same, or a request would miss
 * its scripted route.
 */
#include "async_test.h"
#include "backend_case.h"
#include "test_main.h"
#include "../models/model_fixtures.h"
#include "../models/record_fixtures.h"

#include "common/domain/additional_data/additional_company_data_repository.h"
#include "common/domain/additional_data/additional_users_repository.h"
#include "common/domain/scada/automation_zones_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/solutions/solutions_repository.h"
#include "common/domain/stages/stages_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/domain/techmaps/techmaps_repository.h"

#include <QApplication>

namespace refusals_test {

using namespace std::chrono_literals;

namespace {

// Used twice, as the last segment of schedulePath and as the argument of the close, open and
// reschedule calls, so both sides change together. It stands before schedulePath because constants
// of one source file are initialised in the order they are written.
const QString deadline = QStringLiteral("2024-05-01T20:59:59Z");
const QString taskPath = QStringLiteral("/farm/api/v1/tasks/t1");
// Becomes "/farm/api/v1/tasks/t1/schedule/2024-05-01T20:59:59Z"; closing and opening add a further
// segment, while rescheduling posts to this path itself.
const QString schedulePath = taskPath + u"/schedule/"_qs + deadline;
const QString solutionPath = QStringLiteral("/farm/api/v1/solutions/r1");
const QString zonePath = QStringLiteral("/scada/api/v1/automation-zones/z1");

// Where each write goes.
Route routeOf(const QString &operation)
{
    // Built once, on the first call. The keys must match the names in forbidden_data and in run
    // letter by letter, since nothing but the text links the three.
    static const QHash<QString, Route> routes{
        {"updateTask", {"PUT", taskPath}},
        {"closeTask", {"PATCH", schedulePath + u"/close"_qs}},
        {"openTask", {"PATCH", schedulePath + u"/open"_qs}},
        {"rescheduleTaskDeadline", {"POST", schedulePath}},
        {"createSolution", {"POST", QStringLiteral("/farm/api/v1/solutions")}},
        {"updateSolution", {"PUT", solutionPath}},
        {"deleteSolution", {"DELETE", solutionPath}},
        {"updateStage", {"PUT", QStringLiteral("/farm/api/v1/stages/st1")}},
        {"copyTechmap", {"POST", QStringLiteral("/farm/api/v1/techmaps/m1/copy")}},
        {"patchTechmapDetails", {"PUT", QStringLiteral("/farm/api/v1/techmaps/m1")}},
        {"updateIndicator", {"PUT", zonePath + u"/indicators/air_temperature"_qs}},
        {"updateAirCirculation", {"PUT", zonePath + u"/air-circulation"_qs}},
        {"setControlUnit", {"POST", QStringLiteral("/scada/api/v1/growing-areas/a1/control-unit")}},
        {"getUsersByIds", {"GET", QStringLiteral("/auth/api/v1/users")}},
        {"getCompaniesByIds", {"GET", QStringLiteral("/auth/api/v1/companies")}},
    };
    // An unknown name gives a default Route with an empty method and path rather than an error
    // here.
    return routes.value(operation);
}

// Runs one operation through its repository, with the test's client and retry options.
QString run(const QString &operation, BackendCase &b)
{
    HttpClient &client = b.client();
    // One client and one set of retry options serve whichever repository the operation needs.
    const RetryOptions retry = b.retry(4s);
    const TasksRepository tasks{TasksProvider(client, retry)};
    const SolutionsRepository solutions{SolutionsProvider(client, retry)};
    const TechmapsRepository techmaps{TechmapsProvider(client, retry)};
    const AutomationZonesRepository zones{AutomationZonesProvider(client, retry)};
    // Shared by createSolution and updateSolution. Only the stage id is filled in, because the
    // scripted 403 decides the outcome and not the recipe's content.
    CreateSolutionModel recipe;
    recipe.stageId = u"st1"_qs;
    // The request object is derived from a full task reply, so the test need not spell out the
    // fields of a task.
    if (operation == u"updateTask")
        return outcome(b.run(tasks.updateTask(u"t1"_qs, Task::fromJson(jsonObject(taskReply)).toCreateObject())));
    if (operation == u"closeTask")
        return outcome(b.run(tasks.closeTask(u"t1"_qs, deadline)));
    if (operation == u"openTask")
        return outcome(b.run(tasks.openTask(u"t1"_qs, deadline)));
    // The new deadline travels in the body, while the old one, passed separately, identifies the
    // schedule entry in the path.
    if (operation == u"rescheduleTaskDeadline")
        return outcome(b.run(tasks.rescheduleTaskDeadline(TaskRescheduleBody{u"2024-05-02T20:59:59.000Z"_qs}, deadline, u"t1"_qs)));
    if (operation == u"createSolution")
        return outcome(b.run(solutions.createSolution(recipe)));
    if (operation == u"updateSolution")
        return outcome(b.run(solutions.updateSolution(u"r1"_qs, recipe)));
    if (operation == u"deleteSolution")
        return outcome(b.run(solutions.deleteSolution(u"r1"_qs)));
    if (operation == u"updateStage")
        return outcome(b.run(StagesRepository(StagesProvider(client, retry))
                                 .updateStage(u"st1"_qs, StageModel::fromJson(jsonObject(stageReply)))));
    if (operation == u"copyTechmap")
        return outcome(b.run(techmaps.copyTechmap(u"m1"_qs, u"c9"_qs)));
    // The absent optional values leave the call with a new name and a yield measure only.
    if (operation == u"patchTechmapDetails")
        return outcome(b.run(techmaps.patchTechmapDetails(
            u"m1"_qs, std::nullopt, TechmapPatchModel{.name = u"Renamed"_qs, .yieldForecast = std::nullopt, .yieldMeasure = u"kg_m"_qs})));
    // The enum value airTemperature has to end up as the "air_temperature" segment of the scripted
    // path.
    if (operation == u"updateIndicator")
        return outcome(b.run(zones.updateIndicator(u"z1"_qs,
                                                   UpdateAutomationZoneIndicatorRequest{.dayTarget = 24, .nightTarget = std::nullopt,
                                                                                        .increaseRate = 1, .decreaseRate = 2,
                                                                                        .targetDetectionEnabled = true},
                                                   AutomationZoneIndicatorType::airTemperature)));
    if (operation == u"updateAirCirculation")
        return outcome(b.run(zones.updateAirCirculation(u"z1"_qs, {}, std::nullopt)));
    // The area id "a1", the second argument, is the one that appears in the route; "z1" does not
    // occur there.
    if (operation == u"setControlUnit")
        return outcome(b.run(ControlUnitBackendRepository(ControlUnitBackendProvider(client, retry))
                                 .setControlUnit(u"z1"_qs, u"a1"_qs, u"AA:BB"_qs)));
    if (operation == u"getUsersByIds")
        return outcome(b.run(AdditionalUsersRepository(AdditionalUsersProvider(client, retry)).getUsersByIds({u"u1"_qs})));
    // Reached by every name not matched above, not just "getCompaniesByIds". A new operation
    // therefore needs its own branch before this line as well as an entry in routeOf; without the
    // branch it would request companies.
    return outcome(b.run(AdditionalCompanyDataRepository(AdditionalCompanyDataProvider(client, retry))
                             .getCompaniesByIds({u"c1"_qs})));
}

} // namespace

// Holds a single data-driven test: Qt Test calls forbidden once for each row that forbidden_data
// adds. There is no shared fixture member, as each run creates its own.
class RefusalsTest : public QObject {
    Q_OBJECT

private slots:
    // A 403 is the backend's answer that the user's role may not do this. The farm writes and
    // the climate zones' changes report it as the failure their screen shows, after one
    // request and without the app-wide no-access pop-up; the control units and the look-ups
    // of users and companies show that pop-up, once.
    void forbidden_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("popups");
        // Adds a row whose tag is the operation's name, so a failure shows which call broke. The
        // expected text is read as UTF-8 because the messages are Cyrillic. Leaving out the last
        // argument expects no pop-up.
        const auto row = [](const char *operation, const char *expected, int popups = 0) {
            QTest::newRow(operation) << QString::fromLatin1(operation) << QString::fromUtf8(expected) << popups;
        };
        // The closing "…" limits the comparison to the beginning: everything up to
        // "transportError: " must match, and the transport's own wording after it may vary. The
        // rows below have no such ending and must match in full.
        row("updateTask", "TaskServerError Ошибка при обновлении задачи (код 403, response: {\"detail\":\"Forbidden\"}, "
                          "transportError: …");
        row("closeTask", "TaskServerError Ошибка при закрытии задачи (код 403)");
        row("openTask", "TaskServerError Ошибка при открытии задачи (код 403)");
        row("rescheduleTaskDeadline", "TaskServerError Ошибка при переносе дедлайна (код 403)");
        row("createSolution", "SolutionServerError Ошибка при создании раствора");
        row("updateSolution", "SolutionServerError Ошибка при обновлении раствора");
        row("deleteSolution", "SolutionServerError Ошибка при удалении раствора");
        row("updateStage", "StageServerError Ошибка при обновлении этапа");
        row("copyTechmap", "TechmapServerError Ошибка при копировании техкарты");
        row("patchTechmapDetails", "TechmapServerError Ошибка при обновлении техкарты");
        // The zones have an error kind of their own for a refusal, where the farm writes above use
        // their general server error.
        row("updateIndicator", "AutomationZoneUnauthorizedError Доступ к изменению индикатора запрещен");
        row("updateAirCirculation", "AutomationZoneUnauthorizedError Доступ к изменению циркуляции запрещен");
        // These last three rows expect one pop-up each, yet their outcomes differ: the control
        // unit call reports ForbiddenAccess, the two look-ups a plain ServerError.
        row("setControlUnit", "ForbiddenAccess", 1);
        row("getUsersByIds", "ServerError", 1);
        row("getCompaniesByIds", "ServerError", 1);
    }

    void forbidden()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        QFETCH(int, popups);
        // Local to the slot, so each row starts with a new backend case.
        BackendCase backend;
        const ReplyRow row{.route = routeOf(operation),
                           .answers = {reply(403, R"({"detail": "Forbidden"})")},
                           .expected = expected};
        checkReplyRow(backend.fixture.backend, row, [&] { return run(operation, backend); });
        // A failed comparison inside a helper returns only from that helper, not from this slot.
        // Without this check the pop-up count would still be compared after the outcome had
        // already failed.
        if (QTest::currentTestFailed())
            return;
        // Read only after the operation has ended, so a pop-up raised while its failure was
        // handled is included. For "updateTask" the count must be 0, for "setControlUnit" 1.
        QCOMPARE(backend.popups.count(), popups);
    }
};

// The .moc include below stays outside the namespace, because the code moc generates for a
// Q_OBJECT class in a source file names that class with its namespace.
ZELVANE_TEST_MAIN(RefusalsTest)

} // namespace refusals_test

#include "refusals_test.moc"
