/*
 * Exercises the editor of a growing plan from loading to closing: choosing a stage for a section,
 * renaming the map in place and merging results of the task editor. Tests open an editor through
 * the shared fixture, queue replies on a fake backend, then advance a manual clock past the pauses
 * and wait for requests or state. The title tests depend on that order, since a save leaves only
 * after a pause in typing and later saves line up behind the running one. Where several editors
 * follow each other, they share save lanes that outlive each of them.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "scada_test_support.h"
#include "test_main.h"

#include "common/session/preferences.h"
#include "common/utils/routes/route_names.h"
#include "platform/overlay/overlay_layer.h"
#include "tech_maps/application/kind_signs/change_kind_signs_page_controller.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "platform/async/save_lane.h"
#include "tech_maps/presentation/choose_step_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace choose_step_controller_test {

using namespace techmap_json;
using namespace std::chrono_literals;

namespace {

// The default name is padded with spaces on purpose: the stage choice test expects "Bed one" in
// the request, which shows that the name is trimmed on its way out.
SectionModel sectionAt(const QString &stageId, const QJsonArray &stages, const QString &name = QStringLiteral("  Bed one  "))
{
    QJsonObject json = section(QStringLiteral("s1"), QStringLiteral("m1"), stageId, stages);
    json.insert(QStringLiteral("name"), name);
    return SectionModel::fromJson(json);
}

StageModel stageOf(const ChooseStepController &editor, int index)
{
    // Needs a loaded map with a stage list and an index inside it, as nothing is checked here.
    // Index 0 is the first stage, so index 1 of stages "st" is "st2".
    return editor.techmap.value()->stages->at(index);
}

TaskTemplateModel task(const QString &id, const QString &description = QStringLiteral("Water"))
{
    // Only the id and the description are set; the tests tell templates apart by id.
    TaskTemplateModel model;
    model.id = id;
    model.description = description;
    return model;
}

// The editor of `original` bound to `bound`, on save lanes that outlive it (as the inner
// page's do); each title save is answered after 500 ms with the map under the title it sent.
ChooseStepController *openOnLastingLanesWithSlowTitleSaves(TechMapsFixture &fx, FakeBackend &backend,
                                                           const QJsonObject &original, const SectionModel &bound)
{
    // The hook holds a shared pointer to one set of lanes and returns that same set on each call.
    // It is installed before the editor opens, so this editor and any opened after it queue their
    // title saves together.
    auto lanes = std::make_shared<SaveLanes>();
    TechMapHooks::installed().innerPageSaveLanes = [lanes] { return lanes; };
    ChooseStepController *editor = fx.openEditorOn(original, bound);
    // The handler keeps its own copy of the map, because it is called long after this function has
    // returned. Sending back the title it was given makes each reply identify the save it belongs
    // to.
    backend.on("PUT", mapPath(QStringLiteral("m1")), [original](const RecordedRequest &request) {
        QJsonObject saved = original;
        saved.insert(QStringLiteral("name"), request.json().toObject().value(QStringLiteral("name")));
        return reply(200, saved).delayed(500ms);
    });
    return editor;
}

} // namespace

// The base class provides the fixture and the fake backend. Each test sets its replies before the
// step that triggers the request, and setting a reply again for the same path changes what later
// requests get.
class ChooseStepControllerTest : public TechMapsTestCase {
    Q_OBJECT

private slots:
    // --- arguments and loading ---

    void argumentsWithoutTheRequiredKeysLoadNothing()
    {
        QVariantMap arguments = _fx->arguments(QStringLiteral("m1")).toMap();
        arguments.remove(QStringLiteral("variety"));
        // Built directly from the map with a key taken out, since the typed arguments of the
        // fixture would always include it.
        auto *editor = ControllerRegistry::instance().put(std::make_unique<ChooseStepController>(arguments, TechMapsFixture::retry()));
        QCoreApplication::processEvents();
        QVERIFY(!editor->hasArguments());
        // Loading has to be off as well: with no request to wait for, a page left in that state
        // would stay there for good.
        QVERIFY(!editor->isPageLoading.value());
        QCOMPARE(backend().requests().size(), 0);
    }

    // A map without stages (an empty or an absent list) still opens, with nothing per stage.
    void mapWithoutStages_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::newRow("empty list") << true;
        QTest::newRow("absent list") << false;
    }

    void mapWithoutStages()
    {
        QFETCH(bool, withList);
        // The last argument decides whether the reply has a stage list at all. Both rows expect
        // the same result, so an absent list has to be treated like an empty one.
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, QJsonArray{}, withList));
        QVERIFY(editor->stageButtonBusy.value().isEmpty());
        QVERIFY(editor->tasksByStage.value().isEmpty());
        QVERIFY(!editor->initialStage());
        // The loading state outlasts the reply by this settling time, so the clock has to pass it
        // before the flag is read.
        _fx->advance(ChooseStepController::loadingSettle);
        QVERIFY(!editor->isPageLoading.value());
    }

    void loadDerivesPerStageState()
    {
        QJsonArray list = stages(QStringLiteral("st"), 3, true);
        // A value read from a QJsonArray is a copy. The changed stage therefore has to be put back
        // with replace, or the map would be served without the template.
        QJsonObject second = list.at(1).toObject();
        second.insert(QStringLiteral("task_templates"),
                      QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("t1")},
                                             {QStringLiteral("stage_id"), QStringLiteral("st2")},
                                             {QStringLiteral("description"), QStringLiteral("Tie the stems")}}});
        list.replace(1, second);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, list));
        // All three stages get a busy flag, the initial one included, while the task lists below
        // are kept for two.
        QCOMPARE(editor->stageButtonBusy.value().size(), 3);
        // The initial stage never gets a task list.
        QCOMPARE(editor->tasksByStage.value().keys(), (QList<QString>{QStringLiteral("st2"), QStringLiteral("st3")}));
        QCOMPARE(editor->tasksForStage(QStringLiteral("st2")).size(), 1);
        // Asking for the tasks of a stage without a list gives an empty result, so callers need
        // not check for the initial stage first.
        QCOMPARE(editor->tasksForStage(QStringLiteral("st1")).size(), 0);
        QCOMPARE(editor->initialStage()->id, QStringLiteral("st1"));
        // The map's id is sent twice, in the path and as a query value, and this checks the
        // second.
        QCOMPARE(backend().requestsTo("GET", mapPath(QStringLiteral("m1"))).first().queryValue(QStringLiteral("techmap_id")),
                 QStringLiteral("m1"));
    }

    // A failed load: embedded, the inner page leaves the editor's sub-page; on its own page
    // that page closes. Either way the grower sees the failure.
    void failedLoadLeavesTheEditor()
    {
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(500, QJsonObject{}));
        // Puts the inner page on the stack first, so that the last check can tell leaving the
        // sub-page from closing the page around it.
        _fx->pushPage(RouteName::innerPage);
        ChooseStepController *editor = _fx->openEditor(_fx->arguments(QStringLiteral("m1")), false);
        QVERIFY(_fx->waitFor([this] { return _fx->backNavigations == 1; }));
        // No half-read map may remain after a failure: the value stays empty and one message is
        // shown.
        QVERIFY(!editor->techmap.value());
        QCOMPARE(_fx->resultOverlays(), 1);
        QCOMPARE(_fx->navigator->currentRoute(), RouteName::innerPage);
    }

    void failedLoadClosesTheOwnPage()
    {
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(500, QJsonObject{}));
        _fx->pushPage(RouteName::innerPage);
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
        QCOMPARE(_fx->navigator->currentRoute(), RouteName::chooseStepTechMapPage);
        // The route's own controller retries with the standard waits; the clock runs them.
        int overlaysSeen = 0;
        // The controller's waits run on the manual clock, so each poll moves it by 100 ms. A
        // message can appear and expire during those steps, so the highest number seen is kept
        // instead of the number at the end.
        QVERIFY(_fx->waitFor([this, &overlaysSeen] {
            _fx->clock.advance(100ms);
            overlaysSeen = qMax(overlaysSeen, _fx->resultOverlays());
            return _fx->navigator->currentRoute() == RouteName::innerPage;
        }, 30000));
        // Here the page leaves by popping its own route, and the inner page must not be told to go
        // back as well. The count of 1 rules out a message for each attempt.
        QCOMPARE(_fx->backNavigations, 0);
        QCOMPARE(qMax(overlaysSeen, _fx->resultOverlays()), 1);
    }

    void openingTheRouteTwiceGivesAFreshEditor()
    {
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(200, map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1))));
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
        // Guarded, because opening the route again may destroy the first controller, and the
        // pointer then turns null instead of dangling.
        QPointer<ChooseStepController> first = ControllerRegistry::instance().find<ChooseStepController>();
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
        QCoreApplication::processEvents();
        ChooseStepController *second = ControllerRegistry::instance().find<ChooseStepController>();
        QVERIFY(second != first.data());
        // Both outcomes are accepted: the first editor is already deleted, or it is closed and
        // waiting for deletion. What must not happen is that it stays in use.
        QVERIFY(!first || first->isClosed());
    }

    // --- guides ---

    void guidesShowOncePerInstallation()
    {
        int shown = 0;
        // The callback is set after the editor has opened and before the clock moves. It counts
        // its calls, and the counter is shared with the second editor below.
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
        editor->onShowGuides = [&shown]() -> QCoro::Task<> {
            ++shown;
            co_return;
        };
        _fx->advance(1000ms);
        // Reporting the end of loading twice must not show the guides twice. The clock then runs
        // on, so that a second start would have had time to happen.
        editor->setTechmapsStepSelectionPageLoading(false);
        editor->setTechmapsStepSelectionPageLoading(false);
        _fx->advance(1000ms);
        QCOMPARE(shown, 1);
        QCOMPARE(Preferences::getBool(ChooseStepController::guidesPreferenceKey), std::optional(true));

        _fx->closeEditor();
        // A new editor has no memory of the first one, so the count can stay at 1 only because of
        // the stored preference.
        ChooseStepController *again = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
        again->onShowGuides = [&shown]() -> QCoro::Task<> {
            ++shown;
            co_return;
        };
        _fx->advance(1000ms);
        QCOMPARE(shown, 1);
    }

    // --- stage choice ---

    void choosingTheCurrentStageOpensNoDialog()
    {
        const QJsonArray list = stages(QStringLiteral("st"), 3);
        // The section stands at "st2", which is index 1. Choosing that stage changes nothing, so
        // no question is asked; index 2 is "st3" and brings up the dialog.
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, list), sectionAt(QStringLiteral("st2"), list));
        editor->chooseStep(stageOf(*editor, 1));
        QVERIFY(!_fx->navigator->stack().contains(chooseStepDialogName));
        editor->chooseStep(stageOf(*editor, 2));
        QVERIFY(_fx->navigator->stack().contains(chooseStepDialogName));
    }

    void skipDialogOpensAlsoForTheCurrentStage()
    {
        const QJsonArray list = stages(QStringLiteral("st"), 3, true);
        // The section is already at "st1", the initial stage. chooseStep would stay quiet here,
        // but skipping the preparation is a question of its own and is asked all the same.
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, list), sectionAt(QStringLiteral("st1"), list));
        editor->chooseSkipInitialStep(*editor->initialStage());
        QVERIFY(_fx->navigator->stack().contains(chooseStepDialogName));
    }

    void descriptionNamesThePreparationForTheInitialStage()
    {
        // Needs no editor: the text depends just on the stage, the map's title and the flag. The
        // second stage keeps its default type and stands for an ordinary one.
        StageModel initial;
        initial.name = QStringLiteral("Seeds");
        initial.type = StageType::initial;
        StageModel ordinary;
        ordinary.name = QStringLiteral("Flowering");
        QVERIFY(!chooseStepDescription(initial, QStringLiteral("Plan"), false).contains(QStringLiteral("Seeds")));
        QVERIFY(chooseStepDescription(ordinary, QStringLiteral("Plan"), false).contains(QStringLiteral("Flowering")));
        QVERIFY(chooseStepDescription(ordinary, QStringLiteral("Plan"), false).contains(QStringLiteral("Plan")));
    }

    // Planting a crop (no section yet), or an opener that asks for it: the section name page
    // comes next, with the stage; the editor sends nothing.
    void confirmingWithoutASectionOpensTheSectionNamePage_data()
    {
        QTest::addColumn<bool>("withSection");
        QTest::addColumn<bool>("askForName");
        QTest::addColumn<QString>("initialName");
        // The second row has a section and still goes to the name page, because the opener asked
        // for it. A name is suggested in that row alone.
        QTest::newRow("planting") << false << false << QString();
        QTest::newRow("opener asks for the name") << true << true << QStringLiteral("Cherry");
    }

    void confirmingWithoutASectionOpensTheSectionNamePage()
    {
        QFETCH(bool, withSection);
        QFETCH(bool, askForName);
        QFETCH(QString, initialName);
        const QJsonArray list = stages(QStringLiteral("st"), 2);
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(200, map(QStringLiteral("m1"), false, list)));
        ChooseStepArguments arguments = _fx->arguments(QStringLiteral("m1"), withSection ? std::optional(sectionAt(QStringLiteral("st1"), list)) : std::nullopt,
                                                       SectionNavigation::create);
        arguments.openSectionNameAfterStageSelection = askForName;
        ChooseStepController *editor = _fx->openEditor(arguments);
        // Counted after loading, so the final comparison covers just what choosing and confirming
        // would send.
        const qsizetype before = backend().requests().size();
        editor->chooseStep(stageOf(*editor, 1));
        // Confirms the choice made one line above. chooseStep opens the dialog, and this call
        // closes it and moves on, which is why the dialog is looked for on the stack afterwards.
        runTask(editor->moveToHouseKindPage(stageOf(*editor, 1)));

        QCOMPARE(_fx->navigator->currentRoute(), RouteName::sectionNamePage);
        QVERIFY(!_fx->navigator->stack().contains(chooseStepDialogName));
        const QVariantMap opened = _fx->navigator->arguments();
        QCOMPARE(opened.value(QStringLiteral("stage")).value<StageModel>().id, QStringLiteral("st2"));
        // The key is left out when there is no section, instead of being passed with an empty
        // value, so the next page can test for its presence.
        QCOMPARE(opened.contains(QStringLiteral("section")), withSection);
        // The suggestion is "Cherry" and not the section's own "  Bed one  ". In the planting row
        // the value reads as an empty string.
        QCOMPARE(opened.value(QStringLiteral("initialSectionName")).toString(), initialName);
        QCOMPARE(opened.value(QStringLiteral("usePurpleSubmitButton")).toBool(), false);
        QCOMPARE(opened.value(QStringLiteral("returnToInnerPageAfterUpdate")).toBool(), askForName);
        QCOMPARE(backend().requests().size(), before);
    }

    // The stage goes to the section; then the editor goes back the way it came.
    void stageChoiceUpdatesTheSectionAndGoesBack_data()
    {
        QTest::addColumn<WarmhouseNavigation>("navigation");
        QTest::addColumn<SectionNavigation>("sectionNavigation");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<int>("backNavigations");
        QTest::addColumn<int>("menuReloads");
        // The rows differ in how the editor was reached. Registration ends on the main menu and
        // reloads it once, creation lands on the inner page by route, and the embedded editor asks
        // the inner page to go back instead.
        QTest::newRow("registration") << WarmhouseNavigation::registration << SectionNavigation::create
                                      << RouteName::mainMenuPage << 0 << 1;
        QTest::newRow("create") << WarmhouseNavigation::fromInnerPage << SectionNavigation::create << RouteName::innerPage
                                << 0 << 0;
        QTest::newRow("embedded") << WarmhouseNavigation::fromInnerPage << SectionNavigation::update
                                  << RouteName::innerPage << 1 << 0;
    }

    void stageChoiceUpdatesTheSectionAndGoesBack()
    {
        QFETCH(WarmhouseNavigation, navigation);
        QFETCH(SectionNavigation, sectionNavigation);
        QFETCH(QString, landsOn);
        QFETCH(int, backNavigations);
        QFETCH(int, menuReloads);
        int reloads = 0;
        TechMapHooks::installed().requestForNewWarmhouse = [&reloads]() -> QCoro::Task<> {
            ++reloads;
            co_return;
        };
        // Builds the stack the editor may return through: menu, inner page, then the page where a
        // map is selected. Each row's landing page is thus already below the editor.
        _fx->pushPage(RouteName::mainMenuPage);
        _fx->pushPage(RouteName::innerPage);
        _fx->pushPage(QStringLiteral("/selectTechMapPage"));
        const QJsonArray list = stages(QStringLiteral("st"), 3);
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(200, map(QStringLiteral("m1"), false, list)));
        ChooseStepArguments arguments = _fx->arguments(QStringLiteral("m1"), sectionAt(QStringLiteral("st1"), list), sectionNavigation);
        arguments.navigationType = navigation;
        ChooseStepController *editor = _fx->openEditor(arguments);
        // The reply places the section at "st3", the stage chosen below as index 2. The section
        // passed on to the inner page has to show that stage.
        backend().on("PUT", sectionPath(QStringLiteral("s1")), reply(200, section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st3"), list)));

        // The editor lives with the route it was opened on; going back releases it.
        const QPointer<ChooseStepController> alive(editor);
        editor->chooseStep(stageOf(*editor, 2));
        runTask(editor->moveToHouseKindPage(stageOf(*editor, 2)));

        const auto sent = backend().requestsTo("PUT", sectionPath(QStringLiteral("s1")));
        // One confirmed choice makes one request, with the section's id in the query and the new
        // stage in the body.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue(QStringLiteral("section_id")), QStringLiteral("s1"));
        const QJsonObject body = sent.first().json().toObject();
        // The request carries the variety, the area and the name along with the stage, though just
        // the stage changed. The name was given as "  Bed one  " and arrives without its outer
        // spaces.
        QCOMPARE(body.value(QStringLiteral("stage_id")).toString(), QStringLiteral("st3"));
        QCOMPARE(body.value(QStringLiteral("variety_id")).toString(), QStringLiteral("v1"));
        QCOMPARE(body.value(QStringLiteral("growing_area_id")).toString(), QStringLiteral("a1"));
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Bed one"));
        QCOMPARE(_fx->innerPageSections.last().stage.id, QStringLiteral("st3"));
        QCOMPARE(_fx->navigator->currentRoute(), landsOn);
        QVERIFY(!_fx->navigator->stack().contains(chooseStepDialogName));
        QCOMPARE(_fx->backNavigations, backNavigations);
        // Lets queued work run before counting, so that a menu reload started late is still seen,
        // both where it is expected and where it is not.
        QCoreApplication::processEvents();
        QCOMPARE(reloads, menuReloads);
        // The editor may be gone by now, which is fine. If it is still alive, it must not be left
        // in its updating state.
        QVERIFY(!alive || !alive->isStageUpdating.value());
    }

    // An unnamed section stays unnamed: the stage choice sends "name": null, not the
    // variety's title.
    void unnamedSectionStaysUnnamed()
    {
        const QJsonArray list = stages(QStringLiteral("st"), 2);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, list), sectionAt(QStringLiteral("st1"), list, QStringLiteral("   ")));
        // The refusal keeps the section as it is. This test looks only at the body that was sent,
        // so the outcome of the save does not matter.
        backend().on("PUT", sectionPath(QStringLiteral("s1")), reply(500, QJsonObject{}));
        runTask(editor->updateSection(stageOf(*editor, 1)));
        const QJsonObject body = backend().requestsTo("PUT", sectionPath(QStringLiteral("s1"))).first().json().toObject();
        // Presence and value are checked apart, because leaving the key out and sending null are
        // two different messages to the backend.
        QVERIFY(body.contains(QStringLiteral("name")));
        QVERIFY(body.value(QStringLiteral("name")).isNull());
    }

    // A failed update is silent and leaves the dialog usable (a second confirm sends again);
    // a cancelled one is quiet too.
    void failedOrCancelledStageChoice()
    {
        const QJsonArray list = stages(QStringLiteral("st"), 2);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, list), sectionAt(QStringLiteral("st1"), list));
        backend().on("PUT", sectionPath(QStringLiteral("s1")), reply(500, QJsonObject{}));
        editor->chooseStep(stageOf(*editor, 1));
        runTask(editor->moveToHouseKindPage(stageOf(*editor, 1)));
        _fx->advance(100ms);
        // After the refusal the dialog is still open, the busy flag is off and the section keeps
        // "st1". Together these let the same button be pressed again.
        QCOMPARE(_fx->resultOverlays(), 0);
        QVERIFY(_fx->navigator->stack().contains(chooseStepDialogName));
        QVERIFY(!editor->isStageUpdating.value());
        QCOMPARE(editor->section.value()->stage.id, QStringLiteral("st1"));
        _fx->advance(1100ms);

        // Now the update would succeed, but 300 ms late. That leaves time to cancel while the
        // request is open.
        backend().on("PUT", sectionPath(QStringLiteral("s1")),
                     reply(200, section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st2"), list)).delayed(300ms));
        // The lambda captures nothing and takes its values as parameters. A coroutine copies its
        // parameters into its own frame, whereas captures would be lost with the temporary lambda
        // while the coroutine is still suspended.
        const Started<int> running([](ChooseStepController *e, StageModel s) -> QCoro::Task<int> {
            co_await e->moveToHouseKindPage(s);
            co_return 0;
        }(editor, stageOf(*editor, 1)));
        // The count includes the refused request from above, so two means that the second
        // confirmation has gone out.
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", sectionPath(QStringLiteral("s1"))).size() == 2; }));
        QVERIFY(editor->isStageUpdating.value());
        editor->cancelChooseStepRequest();
        QVERIFY(running.wait());
        // The late reply would have moved the section to "st2". Staying at "st1" shows that a
        // cancelled choice does not change the editor.
        QCOMPARE(editor->section.value()->stage.id, QStringLiteral("st1"));
        QVERIFY(!editor->isStageUpdating.value());
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // --- in-place title ---

    void titleBurstSavesOnceAfterThePause()
    {
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        ChooseStepController *editor = _fx->openEditorOn(original);
        QJsonObject saved = original;
        saved.insert(QStringLiteral("name"), QStringLiteral("Tomato plan B"));
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(200, saved));
        editor->setTechmapTitleFocused(true);
        // Two edits, 500 ms apart. After the loop 1000 ms have passed since the first edit but 500
        // ms since the last, and nothing has been sent: each edit starts the pause again.
        for (const QString &text : {QStringLiteral("Tomato plan "), QStringLiteral("Tomato plan B")}) {
            editor->onTechmapTitleChanged(text);
            _fx->advance(500ms);
        }
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 0);
        // Brings the time since the last edit to 950 ms, which is past the pause. The single
        // request then holds the final text and not "Tomato plan ".
        _fx->advance(450ms);
        QVERIFY(_fx->waitFor([editor] { return !editor->isTechmapTitleSaving.value() && editor->isTechmapTitleStatusVisible.value(); }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 1);
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).first().json().toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Tomato plan B"));
        QVERIFY(editor->isTechmapTitleSaved.value());
        // The "saved" note is still there 1150 ms after it appeared and gone at 1250 ms, which
        // pins its display time between the two.
        _fx->advance(1150ms);
        QVERIFY(editor->isTechmapTitleStatusVisible.value());
        _fx->advance(100ms);
        QVERIFY(!editor->isTechmapTitleStatusVisible.value());
    }

    void spacesAroundTheTitleSendNothing()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1)));
        editor->setTechmapTitleFocused(true);
        // Trimmed, this equals the stored title, so there is nothing to save. The blank text
        // further down is not sent either, since a map has to keep a title.
        editor->onTechmapTitleChanged(QStringLiteral("  Tomato plan  "));
        _fx->advance(1000ms);
        editor->onTechmapTitleChanged(QStringLiteral("   "));
        _fx->advance(1000ms);
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 0);
        // Leaving the field blank restores the first title.
        editor->setTechmapTitleFocused(false);
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Tomato plan"));
    }

    // A failed save shows "not saved" and keeps the typed title, also when the field lost the
    // focus before the reply came; the next edit sends the title whole.
    void failedTitleSaveKeepsTheTypedTitle_data()
    {
        QTest::addColumn<bool>("focusLeftFirst");
        // The second row takes the focus away before the pause is over, so the save starts from a
        // field that nobody is typing in.
        QTest::newRow("field still focused") << false;
        QTest::newRow("focus left before the reply") << true;
    }

    void failedTitleSaveKeepsTheTypedTitle()
    {
        QFETCH(bool, focusLeftFirst);
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        ChooseStepController *editor = _fx->openEditorOn(original);
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(500, QJsonObject{}));
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("Other"));
        if (focusLeftFirst)
            editor->setTechmapTitleFocused(false);
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([editor] { return editor->isTechmapTitleStatusVisible.value(); }));
        QVERIFY(!editor->isTechmapTitleSaved.value());
        // The field and the map part ways after a failure: the field keeps "Other" for another
        // try, while the map keeps the name the backend still has.
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Other"));
        QCOMPARE(editor->techmap.value()->name, QStringLiteral("Tomato plan"));
        QCOMPARE(_fx->resultOverlays(), 1);

        QJsonObject saved = original;
        saved.insert(QStringLiteral("name"), QStringLiteral("Other"));
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(200, saved));
        editor->setTechmapTitleFocused(true);
        // Goes through "Othe" first so that the text really changes. Both edits fall into one
        // pause, so a single request follows, with the full title.
        editor->onTechmapTitleChanged(QStringLiteral("Othe"));
        editor->onTechmapTitleChanged(QStringLiteral("Other"));
        _fx->advance(950ms);
        // Two requests in total: the refused one and this one.
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size() == 2; }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).last().json().toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Other"));
    }

    // A title typed just before the editor closes is still saved.
    void closingSendsThePendingTitle()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1)));
        // The reply still carries the old name, which does not matter here, since the test is
        // about the request and the editor is gone by then.
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(200, map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1))));
        editor->onTechmapTitleChanged(QStringLiteral("Last words"));
        // 300 ms is inside the pause, so nothing has been sent when the editor closes. The clock
        // is not moved after that: closing itself has to send the title.
        _fx->advance(300ms);
        _fx->closeEditor();
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size() == 1; }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).first().json().toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Last words"));
    }

    // A title typed while its save runs waits behind it (one save at a time), and that
    // save's reply neither writes its older title into the field nor drops the newer one,
    // whether or not the field still has the focus.
    void aReplyNeverOverwritesATitleTypedSince_data()
    {
        QTest::addColumn<bool>("focusLeft");
        QTest::newRow("field still focused") << false;
        QTest::newRow("focus left before the reply") << true;
    }

    void aReplyNeverOverwritesATitleTypedSince()
    {
        QFETCH(bool, focusLeft);
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        ChooseStepController *editor = _fx->openEditorOn(original);
        // The map's name the editor holds when each save arrives: the second goes out only
        // once the first was answered.
        QStringList heldWhenAsked;
        // Notes the name held by the editor at the moment a request arrives. If the second save
        // left before the first was answered, it would find "Tomato plan" again instead of
        // "First".
        backend().on("PUT", mapPath(QStringLiteral("m1")), [original, editor, &heldWhenAsked](const RecordedRequest &request) {
            heldWhenAsked.append(editor->techmap.value()->name);
            QJsonObject saved = original;
            saved.insert(QStringLiteral("name"), request.json().toObject().value(QStringLiteral("name")));
            return reply(200, saved).delayed(400ms);
        });
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("First"));
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size() == 1; }));
        // The first save is on its way and takes 400 ms, so this edit falls into the time before
        // its reply.
        editor->onTechmapTitleChanged(QStringLiteral("Second"));
        if (focusLeft)
            editor->setTechmapTitleFocused(false);
        _fx->advance(950ms);
        // The pause after "Second" is over, yet there is still one request. The title is ready to
        // go and is held back by the save in front of it.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 1);
        // The reply has reached the map, so this is the moment when it could have overwritten the
        // field. The field keeps "Second", and saving stays on because another title is waiting.
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value()->name == QStringLiteral("First"); }));
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Second"));
        QVERIFY(editor->isTechmapTitleSaving.value());

        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value()->name == QStringLiteral("Second"); }));
        const auto puts = backend().requestsTo("PUT", mapPath(QStringLiteral("m1")));
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Second"));
        // The first request found the original name and the second found "First", which proves
        // that the saves ran one after the other.
        QCOMPARE(heldWhenAsked, (QStringList{QStringLiteral("Tomato plan"), QStringLiteral("First")}));
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Second"));
        QVERIFY(!editor->isTechmapTitleSaving.value());
    }

    // The editor closes before its title has gone, or while it is on its way with a newer one
    // typed behind it: the newest title is sent once, after the one in flight, a published map
    // is copied once, and the inner page's section ends on the map that holds the title, so
    // the map opened again shows it.
    void aTitleOutlivesTheEditor_data()
    {
        QTest::addColumn<bool>("published");
        QTest::addColumn<bool>("closeDuringFlight");
        // The rows combine two questions: whether the map must be copied before it can be renamed,
        // and whether a save is already running when the editor closes.
        QTest::newRow("closed in the pause, own map") << false << false;
        QTest::newRow("closed in the pause, published map") << true << false;
        QTest::newRow("closed during the save with a newer title, own map") << false << true;
        QTest::newRow("closed during the save with a newer title, published map") << true << true;
    }

    void aTitleOutlivesTheEditor()
    {
        QFETCH(bool, published);
        QFETCH(bool, closeDuringFlight);
        const QJsonArray oldStages = stages(QStringLiteral("st"), 2);
        const QJsonArray newStages = stages(QStringLiteral("new"), 2);
        const QJsonObject original = map(QStringLiteral("m1"), published, oldStages);
        const QJsonObject copy = map(QStringLiteral("m2"), false, newStages);
        // A published map is not changed itself. The section gets a copy, "m2", and the title goes
        // there, while an own map is renamed under its own id, "m1".
        const QString target = published ? QStringLiteral("m2") : QStringLiteral("m1");
        ChooseStepController *editor = _fx->openEditorOn(
            original, SectionModel::fromJson(section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st2"), oldStages)));
        // The copy comes back with the section moved over to it: the section's stage "st2"
        // corresponds to "new2" in the copy. The 300 ms give the closing editor time to go while
        // the copy is being made.
        backend().on("POST", sectionPath(QStringLiteral("s1")) + QStringLiteral("/techmap/copy"),
                     reply(200, QJsonObject{{QStringLiteral("section"), section(QStringLiteral("s1"), QStringLiteral("m2"),
                                                                               QStringLiteral("new2"), newStages)},
                                            {QStringLiteral("techmap"), copy}})
                         .delayed(300ms));
        backend().on("GET", QStringLiteral("/farm/api/v1/growing-areas/a1/tasks"),
                     reply(200, QJsonObject{{QStringLiteral("tasks"), QJsonArray{}}}));
        // Replies are built on the map that is being renamed, so in the published rows they carry
        // the stages of the copy and not those of "m1".
        const QJsonObject stored = published ? copy : original;
        backend().on("PUT", mapPath(target), [stored](const RecordedRequest &request) {
            QJsonObject saved = stored;
            saved.insert(QStringLiteral("name"), request.json().toObject().value(QStringLiteral("name")));
            return reply(200, saved).delayed(300ms);
        });

        editor->setTechmapTitleFocused(true);
        // For a published map the first request of a title save is the copy, for an own map it is
        // the rename. The wait watches for whichever comes first and leaves the save unfinished.
        if (closeDuringFlight) {
            editor->onTechmapTitleChanged(QStringLiteral("First"));
            _fx->advance(950ms);
            QVERIFY(_fx->waitFor([this, published, target] {
                return backend().requestsTo(published ? "POST" : "PUT",
                                            published ? sectionPath(QStringLiteral("s1")) + QStringLiteral("/techmap/copy") : mapPath(target))
                           .size() == 1;
            }));
        }
        editor->onTechmapTitleChanged(QStringLiteral("Last words"));
        // Stays inside the pause, so "Last words" has not been sent when the editor closes. In the
        // flight rows it also has "First" in front of it.
        _fx->advance(300ms);
        _fx->closeEditor();

        // Gives nothing while the inner page has not been told of any section, so the wait below
        // can poll from the start without reading an empty list.
        const auto lastSection = [this] { return _fx->innerPageSections.isEmpty() ? std::nullopt : std::optional(_fx->innerPageSections.last()); };
        QVERIFY(_fx->waitFor([&] {
            const std::optional<SectionModel> shown = lastSection();
            return shown && shown->techmap.id == target && shown->techmap.name == QStringLiteral("Last words");
        }));
        // Longer than a copy and a rename together, 300 ms each. A repeated save or a second copy
        // would show up in this time and spoil the counts below.
        QTest::qWait(700);
        const auto puts = backend().requestsTo("PUT", mapPath(target));
        // Closing in the pause sends one title. Closing in flight sends two, "First" and then
        // "Last words", also for the published map, where both follow the single copy.
        QCOMPARE(puts.size(), closeDuringFlight ? 2 : 1);
        QCOMPARE(puts.last().json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Last words"));
        QCOMPARE(backend().requestsTo("POST", sectionPath(QStringLiteral("s1")) + QStringLiteral("/techmap/copy")).size(), published ? 1 : 0);
        // The published original must be left alone, so no rename may have gone to "m1".
        if (published)
            QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 0);
        QCOMPARE(lastSection()->techmap.name, QStringLiteral("Last words"));
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // An editor opened again while the title of its map is still on its way joins that save:
    // its own title waits behind it instead of going out beside it.
    void anEditorOpenedAgainJoinsTheTitleStillOnItsWay()
    {
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        const SectionModel bound = SectionModel::fromJson(section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"),
                                                                  stages(QStringLiteral("st"), 1)));
        ChooseStepController *editor = openOnLastingLanesWithSlowTitleSaves(*_fx, backend(), original, bound);
        editor->onTechmapTitleChanged(QStringLiteral("First"));
        // Closing inside the pause sends "First" at once. Its reply takes 500 ms, which leaves
        // room to open the next editor while it is pending.
        _fx->advance(300ms);
        _fx->closeEditor();
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size() == 1; }));

        editor = _fx->openEditorOn(original, bound);
        // True before anything is typed here: the new editor finds the running save in the shared
        // lanes and shows it as its own.
        QVERIFY(editor->isTechmapTitleSaving.value());
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("Second"));
        _fx->advance(950ms);
        // The pause after "Second" has passed, but the earlier editor's save still holds the lane,
        // so no further request is out.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 1);
        // The map ends on the newer title. The reply for "First" comes in between and must not be
        // the last word.
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value()->name == QStringLiteral("Second"); }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 2);
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Second"));
    }

    // An editor opened again once the title typed last in the one before is on its way (its
    // map still holds the title before): the field follows the lane's stored title until
    // something is typed into it, focused or not; what is typed there stays and goes next.
    void anEditorOpenedAgainFollowsTheStoredTitleUntilTyped_data()
    {
        QTest::addColumn<bool>("typedAgain");
        QTest::newRow("field focused, untouched") << false;
        QTest::newRow("typed into again") << true;
    }

    void anEditorOpenedAgainFollowsTheStoredTitleUntilTyped()
    {
        QFETCH(bool, typedAgain);
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        const SectionModel bound = SectionModel::fromJson(section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"),
                                                                  stages(QStringLiteral("st"), 1)));
        ChooseStepController *editor = openOnLastingLanesWithSlowTitleSaves(*_fx, backend(), original, bound);
        // Reads the recorded saves anew at each call, so it can be used inside the waits.
        const auto puts = [this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))); };
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("First"));
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        // Typed behind a running save and closed at once. "Second" is therefore sent by the lane
        // after the editor is gone, as the second request.
        editor->onTechmapTitleChanged(QStringLiteral("Second"));
        _fx->closeEditor();
        QVERIFY(_fx->waitFor([&] { return puts().size() == 2; }));

        // This is what the backend would answer at this moment: "First" is stored and "Second" is
        // still on its way. The new editor thus starts with a title that is about to be outdated.
        QJsonObject storedFirst = original;
        storedFirst.insert(QStringLiteral("name"), QStringLiteral("First"));
        editor = _fx->openEditorOn(storedFirst, bound);
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("First"));
        // Opens the field for editing and gives it the focus without changing the text. Focus
        // alone must not count as typing, or the field would be stuck on "First".
        editor->startInlineTechmapTitleEdit();
        editor->setTechmapTitleFocused(true);
        if (typedAgain)
            editor->onTechmapTitleChanged(QStringLiteral("Third"));
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value()->name == QStringLiteral("Second"); }));
        // Checked once "Second" has reached the map. An untouched field follows it, while "Third"
        // was typed and has to stay.
        QCOMPARE(editor->techmapTitleText.value(), typedAgain ? QStringLiteral("Third") : QStringLiteral("Second"));
        // Runs past the pause in both rows. It lets "Third" go out in one, and in the other it
        // would reveal a save wrongly started by the field taking over "Second".
        _fx->advance(950ms);
        if (typedAgain) {
            QVERIFY(_fx->waitFor([&] { return puts().size() == 3; }));
            QCOMPARE(puts().last().json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Third"));
        }
        QCOMPARE(puts().size(), typedAgain ? 3 : 2);
    }

    // The map read again while its title is typed (or typed and waiting for its save, the
    // focus gone): the editor stays as it stands, without the loading state that would build
    // it anew, the field keeps the typing and the typed title is what goes out.
    void aMapReadAgainKeepsTheTitleTyped_data()
    {
        QTest::addColumn<bool>("focusLeft");
        QTest::newRow("field still focused") << false;
        QTest::newRow("focus left, the title waiting") << true;
    }

    void aMapReadAgainKeepsTheTitleTyped()
    {
        QFETCH(bool, focusLeft);
        const QJsonObject original = map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
        ChooseStepController *editor = _fx->openEditorOn(original);
        QJsonObject saved = original;
        saved.insert(QStringLiteral("name"), QStringLiteral("Typed"));
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(200, saved));
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("Typed"));
        if (focusLeft)
            editor->setTechmapTitleFocused(false);
        int loadingShown = 0;
        // The notifier has to be kept in a variable, because the subscription ends when it is
        // destroyed. It counts each switch to loading, so even a short one between two checks is
        // caught.
        const QPropertyNotifier loading = editor->isPageLoading.addNotifier([&] {
            if (editor->isPageLoading.value())
                ++loadingShown;
        });
        // Reads the map a second time while "Typed" is waiting. The backend still answers with the
        // old title, which is what could overwrite the field.
        const Started<int> reading([](ChooseStepController *e) -> QCoro::Task<int> {
            co_await e->fetchTechmapsDetails();
            co_return 0;
        }(editor));
        QVERIFY(reading.wait());
        // One read came from opening the editor and one from the call above, so the map really was
        // fetched again.
        QCOMPARE(backend().requestsTo("GET", mapPath(QStringLiteral("m1"))).size(), 2);
        QCOMPARE(loadingShown, 0);
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Typed"));
        // The pause is still running after the read. Once it is over, one request goes out with
        // the typed title and not with the one just read.
        _fx->advance(950ms);
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size() == 1; }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).first().json().toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Typed"));
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Typed"));
    }

    // --- task templates ---

    void taskResults_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QStringList>("st2");
        QTest::addColumn<QStringList>("st3");
        // Takes the map by value and returns the changed copy, so each row can write its plain
        // keys in place and add the template to them.
        const auto withTemplate = [](QVariantMap map, const TaskTemplateModel &t) {
            map.insert(QStringLiteral("taskTemplate"), QVariant::fromValue(t));
            return map;
        };
        // All rows start with "t1" in "st2" and nothing in "st3". The two lists give the ids
        // expected in each stage after the result was handled.
        QTest::newRow("create") << withTemplate({{"action", "create"}, {"stageId", "st3"}}, task("t9"))
                                << QStringList{"t1"} << QStringList{"t9"};
        // The previous stage says where to take the template from: "t1" leaves "st2" and appears
        // in "st3". Without that removal it would be listed twice.
        QTest::newRow("update moves between stages")
            << withTemplate({{"action", "update"}, {"stageId", "st3"}, {"prevStageId", "st2"}}, task("t1", "Moved"))
            << QStringList{} << QStringList{"t1"};
        // There is no previous stage and "t5" is not listed yet, so the update has nothing to
        // replace and adds the template at the end.
        QTest::newRow("update of a new template adds it")
            << withTemplate({{"action", "update"}, {"stageId", "st2"}}, task("t5")) << QStringList{"t1", "t5"}
            << QStringList{};
        // The stage is the same before and after, so the template has to be replaced and not added
        // a second time. The test compares ids, which is enough to see a duplicate.
        QTest::newRow("update in place") << withTemplate({{"action", "update"}, {"stageId", "st2"}, {"prevStageId", "st2"}},
                                                         task("t1", "Changed"))
                                         << QStringList{"t1"} << QStringList{};
        // A deletion names the template by id and carries no template object. An id that is not
        // listed leaves the stage as it was.
        QTest::newRow("delete") << QVariantMap{{"action", "delete"}, {"stageId", "st2"}, {"taskId", "t1"}} << QStringList{}
                                << QStringList{};
        QTest::newRow("delete of an unknown id") << QVariantMap{{"action", "delete"}, {"stageId", "st2"}, {"taskId", "x"}}
                                                 << QStringList{"t1"} << QStringList{};
        // Results that lack the stage or the template, or that name another action, are dropped
        // without touching either list.
        QTest::newRow("no stage") << withTemplate({{"action", "create"}}, task("t9")) << QStringList{"t1"} << QStringList{};
        QTest::newRow("no template") << QVariantMap{{"action", "create"}, {"stageId", "st3"}} << QStringList{"t1"}
                                     << QStringList{};
        QTest::newRow("unknown action") << withTemplate({{"action", "archive"}, {"stageId", "st3"}}, task("t9"))
                                        << QStringList{"t1"} << QStringList{};
    }

    void taskResults()
    {
        QFETCH(QVariantMap, result);
        QFETCH(QStringList, st2);
        QFETCH(QStringList, st3);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 3, true)));
        // Puts in the template that the rows count on. The map is opened with an initial stage, so
        // "st2" and "st3" are the two stages that have lists.
        editor->addTask(QStringLiteral("st2"), task("t1"));
        editor->handleTaskResult(result);
        // Returns the ids in list order, so the comparison also checks where a template was added.
        const auto ids = [editor](const QString &stage) {
            QStringList list;
            for (const TaskTemplateModel &t : editor->tasksForStage(stage))
                list.append(t.id);
            return list;
        };
        QCOMPARE(ids(QStringLiteral("st2")), st2);
        QCOMPARE(ids(QStringLiteral("st3")), st3);
    }

    void taskEditorIsOpenedThroughItsHook()
    {
        QList<TechMapTaskEditorRequest> requests;
        // Keeps the requests instead of opening anything. Their callbacks stay usable afterwards,
        // which the test needs to deliver a result by hand.
        TechMapHooks::installed().openTaskEditor = [&requests](TechMapTaskEditorRequest request) { requests.append(request); };
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
        editor->toAddTaskPage(stageOf(*editor, 1));
        editor->toDetailsPage(stageOf(*editor, 1), task("t1"));
        QCOMPARE(requests.size(), 2);
        // The template is what tells the two calls apart: adding leaves it empty, opening the
        // details passes it along.
        QVERIFY(!requests.at(0).taskTemplate);
        QCOMPARE(requests.at(1).taskTemplate->id, QStringLiteral("t1"));
        // A late result after the sheet has gone still lands.
        requests.at(0).onResult(QVariantMap{{"action", "create"}, {"stageId", "st2"}, {"taskTemplate", QVariant::fromValue(task("t7"))}});
        QCOMPARE(editor->tasksForStage(QStringLiteral("st2")).size(), 1);
        // The next editor is given the templates listed now, not those the map was read with:
        // a creation that fails takes a template it did not list as the one made.
        editor->toAddTaskPage(stageOf(*editor, 1));
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(2).stage.id, QStringLiteral("st2"));
        // Reading with value(0) gives a default template when the list is empty, so a missing one
        // fails the comparison instead of stopping the run.
        QCOMPARE(requests.at(2).stage.taskTemplates.value(0).id, QStringLiteral("t7"));
        // The template has to be in both copies handed over, the stage by itself and the same
        // stage inside the map.
        QCOMPARE(requests.at(2).techmap.stages->at(1).taskTemplates.value(0).id, QStringLiteral("t7"));
    }

    // The editor asks nothing about the user's role: an expert, as anyone, is offered every
    // change and the change is sent; the backend decides. Its refusal (403) shows the editor's
    // own failure state, without the no-access pop-up.
    void anExpertsChangeIsSentAndARefusalShowsTheFailure()
    {
        // Made before the editor, so that a pop-up shown during opening would be counted too.
        const PopupCounter popups;
        int taskEditors = 0;
        TechMapHooks::installed().openTaskEditor = [&taskEditors](TechMapTaskEditorRequest) { ++taskEditors; };
        const QJsonArray stageList = stages(QStringLiteral("st"), 2);
        ChooseStepController *editor = _fx->openEditorOn(
            map(QStringLiteral("m1"), false, stageList),
            SectionModel::fromJson(section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"), stageList)));
        // The refusal is set up for the title save alone. The other editors are merely opened, and
        // no reply is needed for that.
        backend().on("PUT", mapPath(QStringLiteral("m1")),
                     reply(403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Forbidden")}}));

        editor->startInlineTechmapTitleEdit();
        QVERIFY(editor->isTechmapTitleEditing.value());
        editor->setTechmapTitleFocused(true);
        editor->onTechmapTitleChanged(QStringLiteral("Renamed"));
        // Uses the editor's own pause with 50 ms on top, so the test still fits if the pause is
        // changed.
        _fx->advance(ChooseStepController::titleDebounce + 50ms);
        QVERIFY(_fx->waitFor([editor] { return editor->isTechmapTitleStatusVisible.value(); }));
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 1);
        // The refusal is treated like any failed title save: the status shows "not saved", there
        // is one message and the typed title stays in the field.
        QVERIFY(!editor->isTechmapTitleSaved.value());
        QCOMPARE(_fx->resultOverlays(), 1);
        QCOMPARE(editor->techmapTitleText.value(), QStringLiteral("Renamed"));
        QCOMPARE(popups.count(), 0);

        // The other editors open as for any role.
        editor->moveToRedactor(stageOf(*editor, 1));
        // Each editor registers its controller when it opens, so finding one in the registry shows
        // that it was not held back.
        QVERIFY(ControllerRegistry::instance().isRegistered<ChangeStepController>());
        editor->toTechmapKindSignsEditPage();
        QVERIFY(ControllerRegistry::instance().isRegistered<ChangeKindSignsPageController>());
        editor->toAddTaskPage(stageOf(*editor, 1));
        editor->toDetailsPage(stageOf(*editor, 1), task("t1"));
        // Adding and opening a template both reach the hook, one call each.
        QCOMPARE(taskEditors, 2);
        editor->toTechmapTitleEditPage();
        QCOMPARE(_fx->navigator->currentRoute(), RouteName::changeTechmapNamePage);
        // Counted again at the end, since the openings above could have brought up the pop-up
        // after the first check.
        QCOMPARE(popups.count(), 0);
    }
};

ZELVANE_TEST_MAIN(ChooseStepControllerTest)

} // namespace choose_step_controller_test

#include "choose_step_controller_test.moc"
