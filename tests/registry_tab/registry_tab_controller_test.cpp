// The registry tab's controller against a fake backend: when the open area's registry is
// loaded, what each answer shows, a reply for an area left meanwhile, and the grouping step
// of creation, whose submission removes the step while its request runs.

#include "registry_tab_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "household_registry/application/household_registry_base_settings_page_controller.h"

#include "common/database/data_repository.h"

#include "localisation/language.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyNotifier>
#include <QScopeGuard>

namespace registry_tab_controller_test {

using namespace std::chrono_literals;

// Each case programmes replies by HTTP method and path, drives the controllers through their
// properties, and then compares tab state, request counts and posted JSON. Controllers live in the
// shared ControllerRegistry, which takes ownership on put, so the raw pointers held by the tests
// last only until the controller is removed. Replies arrive asynchronously: a check that something
// happened waits for it, while a check that nothing happened first lets a fixed time pass.
class RegistryTabControllerTest : public QObject {
    Q_OBJECT

    // One application directory for the run: the table's width box opens once and stays open.
    TempAppDir _appDir;
    // Qt Test runs init() and cleanup() around each data row, so a row starts with its own backend
    // and recorded requests. The exact counts below, such as 1 and 0, depend on that.
    std::unique_ptr<RegistryTabSession> _session;
    ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return _session->backend.backend; }

    // The tab removes the grouping step's controller as soon as it leaves the step.
    QPropertyNotifier removeStepWhenLeft(HouseholdRegistryPageController *tab)
    {
        // The notifier stays subscribed only as long as the returned object lives, so a caller has
        // to keep it in a local; a discarded result would unsubscribe at once. It reacts to later
        // changes and does not run for the state at the time of subscribing, so it can be set up
        // before the step is opened.
        return tab->uiState.addNotifier([this, tab] {
            // This runs on every change to another state, not just on leaving the step. A
            // successful creation goes from baseSettings to loading and then to ready, so the
            // second removal finds no step registered and has to be harmless.
            if (tab->uiState.value() != RegistryUiState::baseSettings)
                registry().remove<HouseholdRegistryBaseSettingsPageController>();
        });
    }

    HouseholdRegistryBaseSettingsPageController *putStep(HouseholdRegistryPageController *tab)
    {
        // The chosen columns go to the tab, not to the step. The submission test expects the first
        // list to be posted as registry_columns and the second as user_columns.
        tab->openBaseSettingsForCreate({QStringLiteral("berry_batch"), QStringLiteral("staff")},
                                       {QStringLiteral("berry_Leaf colour")});
        return registry().put(std::make_unique<HouseholdRegistryBaseSettingsPageController>(
            CreateRegistryUseCase(RegistryTabSession::repository())));
    }

private slots:
    // Qt Test calls this once before the first case, so the widths have been read before any test
    // starts its timed waits.
    void initTestCase() { runTask(DataRepository::getColumnWidths(QStringLiteral("none"))); }

    void init() { _session = std::make_unique<RegistryTabSession>(); }
    // Releasing here matters for order: the assignment in init() builds the new session before it
    // drops the old one, so without this reset two sessions would briefly overlap on the shared
    // controller registry.
    void cleanup() { _session.reset(); }

    // Flag values over time (the first is the one at start), then the area ids the page has
    // when each later value arrives.
    void loadsOncePerAreaAfterItLoaded_data()
    {
        QTest::addColumn<bool>("loadingAtStart");
        QTest::addColumn<QList<bool>>("laterFlags");
        // This list needs an entry for each later flag, because the loop reads both with the same
        // index.
        QTest::addColumn<QStringList>("areasOnChange");
        QTest::addColumn<int>("area1Gets");
        QTest::addColumn<int>("area2Gets");

        QTest::newRow("area loaded before the tab") << false << QList<bool>{} << QStringList{} << 1 << 0;
        QTest::newRow("area loads after the tab") << true << QList<bool>{false} << QStringList{"area-1"} << 1 << 0;
        // The flag never falls in this row, so no request may go out at all.
        QTest::newRow("still loading") << true << QList<bool>{} << QStringList{} << 0 << 0;
        // The flag falls twice more for an area that is already loaded. The single GET from the
        // start has to remain the only one.
        QTest::newRow("same area reloaded") << false << QList<bool>{true, false, true, false}
                                            << QStringList{"area-1", "area-1", "area-1", "area-1"} << 1 << 0;
        // The id is already area-2 when the flag rises, and the load follows when it falls: one
        // GET for each area in total.
        QTest::newRow("another area") << false << QList<bool>{true, false} << QStringList{"area-2", "area-2"} << 1 << 1;
    }

    void loadsOncePerAreaAfterItLoaded()
    {
        QFETCH(bool, loadingAtStart);
        QFETCH(QList<bool>, laterFlags);
        QFETCH(QStringList, areasOnChange);
        QFETCH(int, area1Gets);
        QFETCH(int, area2Gets);
        backend().on("GET", RegistryTabSession::registryPath("area-1"),
                     FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::registryJson("r1", 3))));
        backend().on("GET", RegistryTabSession::registryPath("area-2"), FakeReply::json(200, QJsonObject{}));

        _session->indicatorsLoading = loadingAtStart;
        HouseholdRegistryPageController *tab = _session->putTab();
        widget_helpers::settle();
        for (int i = 0; i < laterFlags.size(); ++i) {
            // The id is set before the flag, since the flag's change is what makes the tab look at
            // the area. In the opposite order, a falling flag would still find the previous id.
            _session->areaId = areasOnChange.at(i);
            _session->indicatorsLoading = laterFlags.at(i);
            // The result is left unchecked. The wait only gives a started load time to finish
            // before the next flag, and the counts below decide the row.
            waitUntil([tab] { return tab->uiState.value() != RegistryUiState::loading; }, zelvane_tests::patientWaitMs);
        }
        // The condition is never true, so this spends the full 200 ms. A surplus request gets time
        // to show up, where an immediate count could pass too early.
        waitUntil([] { return false; }, 200);
        QCOMPARE(_session->requestsTo("GET", RegistryTabSession::registryPath("area-1")), area1Gets);
        QCOMPARE(_session->requestsTo("GET", RegistryTabSession::registryPath("area-2")), area2Gets);
    }

    void outcomeOfTheLoad_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<RegistryUiState>("state");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("hasRegistry");

        const QJsonObject registry = RegistryTabSession::registryJson("r1", 3);
        QTest::newRow("registry") << FakeReply::json(200, RegistryTabSession::wrapped(registry)) << RegistryUiState::ready
                                  << QString() << true;
        // The key names are not read, so an odd one costs nothing.
        QTest::newRow("a number among the key names")
            << FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::withPrimaryKey(registry, {1, "index"})))
            << RegistryUiState::ready << QString() << true;
        // A null registry and a 404 both mean that the area has none yet: the tab shows empty
        // without an error text. Other failures, like the 500 below, end in the error state.
        QTest::newRow("none") << FakeReply::json(200, QJsonObject{{"registry", QJsonValue::Null}})
                              << RegistryUiState::empty << QString() << false;
        QTest::newRow("404") << FakeReply::json(404, QJsonObject{{"detail", "missing"}}) << RegistryUiState::empty
                             << QString() << false;
        QTest::newRow("other failure") << FakeReply::json(500, QJsonObject{}) << RegistryUiState::error
                                       << QStringLiteral("Ошибка при получении регистра") << false;
    }

    void outcomeOfTheLoad()
    {
        QFETCH(FakeReply, reply);
        QFETCH(RegistryUiState, state);
        QFETCH(QString, errorText);
        QFETCH(bool, hasRegistry);
        // The reply has to be in place before putTab(), because with the loading flag already down
        // the tab starts its request straight away.
        backend().on("GET", RegistryTabSession::registryPath("area-1"), reply);
        _session->indicatorsLoading = false;
        HouseholdRegistryTablePageController *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        // No events are processed between putTab() and this check, so the tab must enter loading
        // synchronously.
        QCOMPARE(tab->uiState.value(), RegistryUiState::loading);
        QVERIFY(waitUntil([tab] { return tab->uiState.value() != RegistryUiState::loading; }));
        QCOMPARE(tab->uiState.value(), state);
        QCOMPARE(tab->errorText.value(), errorText);
        QCOMPARE(tab->registry.value().has_value(), hasRegistry);
        QVERIFY(tab->selectedColumns.value().isEmpty());
        // The tab passes the loaded registry on to the table controller. The id is waited for, as
        // it may arrive there after the tab already reports ready.
        if (hasRegistry)
            QVERIFY(waitUntil([table] { return table->registryId() == QStringLiteral("r1"); }));
    }

    void replyForAnAreaLeftMeanwhileIsDropped()
    {
        // The delays make the replies arrive in reverse: area-3 answers at once, area-2 after 300
        // ms and area-1 after 600 ms. Both older answers therefore come in when area-3 is already
        // open.
        backend().on("GET", RegistryTabSession::registryPath("area-1"),
                     FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::registryJson("r1", 3)))
                         .delayed(600ms));
        backend().on("GET", RegistryTabSession::registryPath("area-2"),
                     FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::registryJson("r2", 2, "area-2")))
                         .delayed(300ms));
        backend().on("GET", RegistryTabSession::registryPath("area-3"), FakeReply::json(200, QJsonObject{}));
        _session->indicatorsLoading = false;
        HouseholdRegistryTablePageController *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        // Two quick switches while the first answer is on its way.
        for (const char *area : {"area-2", "area-3"}) {
            // Each switch raises the flag, changes the id under it and lowers it again, which
            // triggers the load. The loop does not wait in between, so both switches are done
            // before the first answer.
            _session->indicatorsLoading = true;
            _session->areaId = QString::fromLatin1(area);
            _session->indicatorsLoading = false;
        }
        // This confirms that area-2 was really requested. Without it, the checks below would also
        // pass if its load had been skipped and there were no reply to drop.
        QVERIFY(waitUntil([this] { return _session->requestsTo("GET", RegistryTabSession::registryPath("area-2")) == 1; }));
        // 900 ms outlasts the longest delay of 600 ms, so the late replies have had their chance
        // to do damage.
        waitUntil([] { return false; }, 900);
        // Empty is the outcome for area-3. If r1 or r2 had slipped through, the tab would be ready
        // and hold a registry.
        QCOMPARE(tab->uiState.value(), RegistryUiState::empty);
        QVERIFY(!tab->registry.value());
        QVERIFY(!table->registryId());
    }

    void stateTransitions()
    {
        HouseholdRegistryPageController *tab = _session->putTab();
        tab->openCreateSettings();
        QCOMPARE(tab->uiState.value(), RegistryUiState::notCreated);
        QCOMPARE(tab->settingsMode.value(), RegistrySettingsMode::create);
        // The names are out of alphabetical order, so the comparison below would also catch a sort
        // along the way.
        tab->openBaseSettingsForCreate({"b", "a"}, {"c"});
        QCOMPARE(tab->uiState.value(), RegistryUiState::baseSettings);
        QCOMPARE(tab->createRegistryColumns.value(), QStringList({"b", "a"}));
        tab->backToCreateSettings();
        QCOMPARE(tab->uiState.value(), RegistryUiState::notCreated);
        tab->openSettingsFromTable();
        QCOMPARE(tab->uiState.value(), RegistryUiState::settings);
        QCOMPARE(tab->settingsMode.value(), RegistrySettingsMode::editFromTable);
        // A selection is put in first, since the check that the update clears it would otherwise
        // pass trivially.
        tab->selectedColumns = QStringList{"x"};
        // runTask() carries the update through to its end, so the state can be compared directly.
        // The update leaves the settings and lands in ready.
        runTask(tab->applyExternalRegistryUpdate(RegistryModel::fromJson(RegistryTabSession::registryJson("r9", 1))));
        QCOMPARE(tab->uiState.value(), RegistryUiState::ready);
        QVERIFY(tab->selectedColumns.value().isEmpty());
    }

    // Grouping step ---------------------------------------------------------------------

    void validityAndCountNormalisation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");

        // A name of spaces only counts as missing, even with a usable count.
        QTest::newRow("blank name") << "  " << "5" << "5" << false;
        // An empty count stays empty and makes the form invalid. It is not turned into 0, which
        // the next row accepts.
        QTest::newRow("empty count") << "rows" << "" << "" << false;
        QTest::newRow("zero") << "rows" << "0" << "0" << true;
        QTest::newRow("maximum") << "rows" << "1000" << "1000" << true;
        // Values above 1000 are cut to the maximum rather than rejected: 1001 and 2500 both show
        // 1000, and the form is valid.
        QTest::newRow("above the maximum") << "rows" << "1001" << "1000" << true;
        QTest::newRow("far above") << "racks" << "2500" << "1000" << true;
    }

    void validityAndCountNormalisation()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);
        _session->putTab();
        auto *step = registry().put(std::make_unique<HouseholdRegistryBaseSettingsPageController>(
            CreateRegistryUseCase(RegistryTabSession::repository())));
        // A new step has neither name nor count and must start out invalid; otherwise the valid
        // rows would prove nothing about the setters.
        QVERIFY(!step->isFormValid.value());
        step->setSectorType(name);
        step->setSectorCount(typed);
        QCOMPARE(step->sectorCountText.value(), shown);
        QCOMPARE(step->isFormValid.value(), valid);
        QCOMPARE(step->canSubmit(), valid);
    }

    void submitSendsTheChosenColumnsInOrderOnce()
    {
        // The reply lists "berry_Leaf colour" before "staff", whereas the user's choice has it
        // last. The check on selectedColumns can thus tell the chosen order from the reply's. The
        // 200 ms delay keeps the request running after the step is gone.
        backend().on("POST", QStringLiteral("/farm/api/v1/registries"),
                     FakeReply::json(201, RegistryTabSession::registryJson(
                                              "r7", 4, "area-1", "racks",
                                              {"index", "sector_name", "berry_batch", "berry_Leaf colour", "staff"}))
                         .delayed(200ms));
        HouseholdRegistryTablePageController *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        const QPropertyNotifier removal = removeStepWhenLeft(tab);
        HouseholdRegistryBaseSettingsPageController *step = putStep(tab);
        QCOMPARE(step->growingAreaName(), QStringLiteral("North Greenhouse"));
        // The spaces around the name must not reach the backend: the body below expects "racks",
        // and the count as the number 4 instead of text.
        step->setSectorType(QStringLiteral("  racks "));
        step->setSectorCount(QStringLiteral("4"));

        // A QPointer turns null when its object is deleted. After the launch below, the plain step
        // pointer dangles and must not be used, so the test asks only this one.
        const QPointer<HouseholdRegistryBaseSettingsPageController> alive = step;
        // The submission moves the tab away from the step at once, which removes the step's
        // controller while the request runs.
        launch(step->submit(), QStringLiteral("test"));
        // The state is compared without processing events, so submit() has to move the tab to
        // loading before it first suspends. What remains of the submission then runs without its
        // controller and must not touch its members.
        QCOMPARE(tab->uiState.value(), RegistryUiState::loading);
        QVERIFY(waitUntil([tab] { return tab->uiState.value() == RegistryUiState::ready; }));
        QVERIFY(!alive);
        const QList<RecordedRequest> posts = backend().requestsTo("POST", QStringLiteral("/farm/api/v1/registries"));
        // A mismatch ends the test here, so first() below is never called on an empty list.
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json().toObject();
        // The whole object is compared, so an additional key in the body would fail the test just
        // like a missing one.
        QCOMPARE(body, (QJsonObject{{"growing_area_id", "area-1"},
                                    {"sector_type", "racks"},
                                    {"sector_count", 4},
                                    {"registry_columns", QJsonArray{"berry_batch", "staff"}},
                                    {"user_columns", QJsonArray{"berry_Leaf colour"}}}));
        QCOMPARE(tab->selectedColumns.value(), QStringList({"berry_batch", "staff", "berry_Leaf colour"}));
        QCOMPARE(tab->registry.value()->id, QStringLiteral("r7"));
        QVERIFY(waitUntil([table] { return table->registryId() == QStringLiteral("r7"); }));
    }

    // The grower switches area while the creation runs: the new area's registry loads and
    // stays bound; the old area's creation still completes for it, showing nothing here.
    void creationAnsweredAfterASwitchLeavesTheOpenAreaBound_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("created") << 201;
        QTest::newRow("failed") << 400;
    }
    void creationAnsweredAfterASwitchLeavesTheOpenAreaBound()
    {
        QFETCH(int, status);
        // The rows differ only in this answer; the expectations are the same for both. The 600 ms
        // delay leaves room to switch area and load the new registry before it arrives.
        backend().on("POST", QStringLiteral("/farm/api/v1/registries"),
                     FakeReply::json(status, status == 201 ? RegistryTabSession::registryJson("r7", 2) : QJsonObject{})
                         .delayed(600ms));
        backend().on("GET", RegistryTabSession::registryPath("area-2"),
                     FakeReply::json(200, RegistryTabSession::wrapped(RegistryTabSession::registryJson("r2", 2, "area-2"))));
        HouseholdRegistryTablePageController *table = _session->put<HouseholdRegistryTablePageController>();
        HouseholdRegistryPageController *tab = _session->putTab();
        const QPropertyNotifier removal = removeStepWhenLeft(tab);
        HouseholdRegistryBaseSettingsPageController *step = putStep(tab);
        step->setSectorType(QStringLiteral("rows"));
        step->setSectorCount(QStringLiteral("2"));
        launch(step->submit(), QStringLiteral("test"));
        // The switch waits until the POST has been recorded, so the creation is certain to have
        // been sent for area-1.
        QVERIFY(waitUntil([this] { return backend().requestsTo("POST", QStringLiteral("/farm/api/v1/registries")).size() == 1; }));
        _session->indicatorsLoading = true;
        _session->areaId = QStringLiteral("area-2");
        _session->indicatorsLoading = false;
        // The new area's registry is bound while the creation is still unanswered, so the late
        // answer meets a tab that is already showing r2.
        QVERIFY(waitUntil([table] { return table->registryId() == QStringLiteral("r2"); }));
        waitUntil([] { return false; }, 900); // the creation's answer has come
        QCOMPARE(backend().requestsTo("POST", QStringLiteral("/farm/api/v1/registries")).first().json().toObject()
                     .value("growing_area_id").toString(), QStringLiteral("area-1"));
        // A created r7 must not replace r2, and a failed creation must neither put the tab into
        // the error state nor leave a message for an area it does not concern.
        QCOMPARE(tab->uiState.value(), RegistryUiState::ready);
        QCOMPARE(tab->registry.value()->id, QStringLiteral("r2"));
        QCOMPARE(table->registryId().value_or(QString()), QStringLiteral("r2"));
        QVERIFY(tab->errorText.value().isEmpty());
    }

    void doubleSubmitSendsOnePost()
    {
        backend().on("POST", QStringLiteral("/farm/api/v1/registries"),
                     FakeReply::json(201, RegistryTabSession::registryJson("r7", 2)).delayed(200ms));
        HouseholdRegistryPageController *tab = _session->putTab();
        // No removal notifier is set up here, unlike in the neighbouring tests. The step therefore
        // survives the tab's change to loading, and the further calls and the final isSubmitting
        // check have a live object.
        HouseholdRegistryBaseSettingsPageController *step = putStep(tab);
        step->setSectorType(QStringLiteral("rows"));
        step->setSectorCount(QStringLiteral("2"));
        launch(step->submit(), QStringLiteral("test"));
        // Both repeats follow without a wait, while the first request is held back for 200 ms. The
        // keyboard path has to honour the same guard as the button's.
        launch(step->submitFromKeyboard(), QStringLiteral("test"));
        launch(step->submit(), QStringLiteral("test"));
        QVERIFY(waitUntil([tab] { return tab->uiState.value() == RegistryUiState::ready; }));
        QCOMPARE(backend().requestsTo("POST", QStringLiteral("/farm/api/v1/registries")).size(), 1);
        // The flag must be down again once the creation has finished, or the step would refuse
        // later submissions.
        QVERIFY(!step->isSubmitting.value());
    }

    void failedCreationShowsThePromptWithTheMessage()
    {
        backend().on("POST", QStringLiteral("/farm/api/v1/registries"), FakeReply::json(400, QJsonObject{}));
        HouseholdRegistryPageController *tab = _session->putTab();
        // The step is removed as soon as the tab goes to loading, so the failure can only be shown
        // through the tab's own state and errorText.
        const QPropertyNotifier removal = removeStepWhenLeft(tab);
        HouseholdRegistryBaseSettingsPageController *step = putStep(tab);
        step->setSectorType(QStringLiteral("rows"));
        step->setSectorCount(QStringLiteral("3"));
        launch(step->submit(), QStringLiteral("test"));
        QVERIFY(waitUntil([tab] { return tab->uiState.value() == RegistryUiState::error; }));
        QCOMPARE(tab->errorText.value(), QStringLiteral("Ошибка при создании регистра"));
        QVERIFY(!tab->registry.value());
    }

    void invalidOrUnplacedSubmissionSendsNothing_data()
    {
        QTest::addColumn<bool>("withTab");
        QTest::addColumn<QString>("areaId");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("errorText");
        // An invalid form is refused silently, while the other two rows have a valid form and
        // expect a message.
        QTest::newRow("invalid form") << true << "area-1" << "" << QString();
        QTest::newRow("no tab") << false << "area-1" << "3" << "HouseholdRegistryPageController not registered";
        QTest::newRow("no area") << true << "" << "3" << "growingAreaId not found";
    }

    void invalidOrUnplacedSubmissionSendsNothing()
    {
        QFETCH(bool, withTab);
        QFETCH(QString, areaId);
        QFETCH(QString, count);
        QFETCH(QString, errorText);
        // The missing area is said in the interface language.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        // Translations is a shared instance, so the locale would outlast this test. The guard also
        // clears it when a failed QCOMPARE returns early.
        const auto noLanguage = qScopeGuard([] { Translations::instance().clearLocale(); });
        // The id is set before the tab is created, so the tab never sees another area in this row.
        _session->areaId = areaId;
        if (withTab)
            _session->putTab();
        auto *step = registry().put(std::make_unique<HouseholdRegistryBaseSettingsPageController>(
            CreateRegistryUseCase(RegistryTabSession::repository())));
        step->setSectorType(QStringLiteral("rows"));
        step->setSectorCount(count);
        // The task has ended when runTask() returns, so the request count below is final and needs
        // no extra waiting time.
        runTask(step->submit());
        // The message is expected on the step itself, as in the "no tab" row there is no tab to
        // show it.
        QCOMPARE(step->errorText.value(), errorText);
        QVERIFY(!step->isSubmitting.value());
        QCOMPARE(backend().requestsTo("POST", QStringLiteral("/farm/api/v1/registries")).size(), 0);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated meta-object code has to be pulled
// in by the .moc include at the end, after the class definition. Without it the test would not
// link.
ZELVANE_TEST_MAIN(RegistryTabControllerTest)

} // namespace registry_tab_controller_test

#include "registry_tab_controller_test.moc"
