/*
 * Checks that saving a published map first makes a copy, for the bound section or for the company,
 * and sends the change to that copy, while an unpublished map is patched in place. A typical test
 * opens an editor through the fixture, scripts the backend replies, saves through the registered
 * use case, and then compares the recorded requests with the map and section the editor holds. The
 * editor is opened before the save because it has to follow the copy to its new ids. Other tests
 * call the editor's pairing and sync methods directly, with no request, to fix how old stage and
 * recipe ids lead to new ones.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"
#include "tech_maps/application/techmap_use_cases.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace copy_before_change_test {

using namespace techmap_json;

namespace {

// The task reload after a section copy goes to the section's growing area, so the sections built
// here have to lie in a1 for the scripted replies to be found.
const QString tasksPath = QStringLiteral("/farm/api/v1/growing-areas/a1/tasks");

// The section id is fixed to s1, which the section copy paths below rely on. mapId decides whether
// the section counts as bound to the open map: with another id, the save takes the company copy
// instead.
SectionModel sectionAt(const QString &mapId, const QString &stageId, const QJsonArray &stages)
{
    return SectionModel::fromJson(section(QStringLiteral("s1"), mapId, stageId, stages));
}

PppTreatment treatment(const QString &id, const QString &product = {})
{
    PppTreatment made;
    made.id = id;
    made.product = product;
    return made;
}

// The patch is built from the map the caller holds. For a published map that is the original,
// although the patch is later sent to the copy.
TechmapPatchModel renamed(const TechmapModel &map)
{
    return TechmapPatchModel::fullFrom(map, QStringLiteral("Renamed"));
}

// The map is taken by value because the coroutine can be suspended while a request runs; a
// reference could outlive the caller's map. The use case is looked up at each call and has to be
// registered by then. It gets the map next to the patch, as the map tells whether a copy is needed
// and of what.
QCoro::Task<TechmapResult> save(TechmapModel map)
{
    auto *useCase = ControllerRegistry::instance().find<SaveTechmapChangesUseCase>();
    auto saving = useCase->call(renamed(map), map);
    co_return co_await std::move(saving);
}

// Plays the backend's answer to a successful PUT: the same map with the new name. insert replaces
// existing values, so the answer is unpublished whatever the map passed in said.
QJsonObject renamedReply(QJsonObject map)
{
    map.insert(QStringLiteral("name"), QStringLiteral("Renamed"));
    map.insert(QStringLiteral("is_published"), false);
    return map;
}

} // namespace

class CopyBeforeChangeTest : public TechMapsTestCase {
    Q_OBJECT

private slots:
    void unpublishedMapIsPatchedInPlace()
    {
        // The call is qualified because the variable is named map too: its name is already in
        // scope in its own initializer and would hide the function.
        const QJsonObject map = techmap_json::map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2));
        ChooseStepController *editor = _fx->openEditorOn(map);
        backend().on("PUT", mapPath(QStringLiteral("m1")), reply(200, renamedReply(map)));

        const TechmapResult result = runTask(save(*editor->techmap.value()));

        QVERIFY(result.isSuccess());
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 1);
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs).size(), 0);
        const QJsonObject body = backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).first().json().toObject();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Renamed"));
        // The test never hands the result to the editor, so the new name shows that the save
        // itself updates the open editor.
        QCOMPARE(editor->techmap.value()->name, QStringLiteral("Renamed"));
    }

    // The backend answers the section copy with 200 or 201; both are a copy. The tasks of the
    // area are loaded again, for the employee only theirs.
    void publishedMapIsCopiedForTheBoundSection_data()
    {
        QTest::addColumn<int>("copyStatus");
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QString>("assignee");
        QTest::newRow("200, owner") << 200 << false << QString();
        QTest::newRow("201, owner") << 201 << false << QString();
        QTest::newRow("201, employee") << 201 << true << QStringLiteral("u7");
    }

    void publishedMapIsCopiedForTheBoundSection()
    {
        QFETCH(int, copyStatus);
        QFETCH(bool, employee);
        QFETCH(QString, assignee);
        // The user u7 is in the session for the owner rows as well; what differs between owner and
        // employee is the flag alone.
        _fx->setSession(QStringLiteral("c9"), employee, QStringLiteral("u7"));
        const QJsonArray oldStages = stages(QStringLiteral("st"), 3);
        const QJsonArray newStages = stages(QStringLiteral("new"), 3);
        const QJsonObject original = map(QStringLiteral("m1"), true, oldStages);
        const QJsonObject copy = map(QStringLiteral("m2"), false, newStages);
        // The section stands at st2, the middle of three stages, so landing on new2 cannot be
        // mistaken for falling back to the first or last stage.
        ChooseStepController *editor = _fx->openEditorOn(original, sectionAt(QStringLiteral("m1"), QStringLiteral("st2"), oldStages));
        // One reply carries both the moved section and the new map, built from the same newStages,
        // so the editor can switch both without a further request for either.
        backend().on("POST", sectionPath(QStringLiteral("s1")) + u"/techmap/copy"_qs,
                     reply(copyStatus, QJsonObject{{QStringLiteral("section"), section(QStringLiteral("s1"), QStringLiteral("m2"),
                                                                                      QStringLiteral("new2"), newStages)},
                                                   {QStringLiteral("techmap"), copy}}));
        backend().on("GET", tasksPath, reply(200, QJsonObject{{QStringLiteral("tasks"), QJsonArray{}}}));
        backend().on("PUT", mapPath(QStringLiteral("m2")), reply(200, renamedReply(copy)));

        const TechmapResult result = runTask(save(*editor->techmap.value()));

        QVERIFY(result.isSuccess());
        QCOMPARE(result.value().id, QStringLiteral("m2"));
        // The original must stay untouched: the patch made from m1 is sent to m2.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).size(), 0);
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m2"))).size(), 1);
        const auto taskLoads = backend().requestsTo("GET", tasksPath);
        QCOMPARE(taskLoads.size(), 1);
        // For the employee the loop looks for u7 among the query values and has to find it. For
        // the owner, assignee is empty, so the loop looks for an empty value and expects none: the
        // filter is left out rather than sent blank.
        bool hasAssignee = false;
        for (const auto &[key, value] : taskLoads.first().query)
            hasAssignee = hasAssignee || value == assignee;
        QCOMPARE(hasAssignee, !assignee.isEmpty());
        // The loaded list is empty and is still applied once. An empty list is a valid answer,
        // unlike the failed load in the next test.
        QCOMPARE(_fx->appliedTaskLists, 1);
        QCOMPARE(editor->techmap.value()->id, QStringLiteral("m2"));
        QCOMPARE(editor->section.value()->techmap.id, QStringLiteral("m2"));
        QCOMPARE(editor->section.value()->stage.id, QStringLiteral("new2"));
        // The inner page is told about the moved section as well. The emptiness check comes first
        // because last() must not be called on an empty list.
        QVERIFY(!_fx->innerPageSections.isEmpty());
        QCOMPARE(_fx->innerPageSections.last().techmap.id, QStringLiteral("m2"));
        // The editor keeps the old-to-new stage ids, so code still holding st1 can find new1 after
        // the copy.
        QCOMPARE(editor->copiedStageIdMap().value(QStringLiteral("st1")), QStringLiteral("new1"));
    }

    // The task reload is a side step of the copy, so its failure does not fail the save: the patch
    // still goes to m2 and the result is a success. With no list to apply, the tracker is
    // restarted once instead.
    void tasksThatCannotBeLoadedRestartTheTracker()
    {
        const QJsonArray oldStages = stages(QStringLiteral("st"), 2);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), true, oldStages),
                                                         sectionAt(QStringLiteral("m1"), QStringLiteral("st1"), oldStages));
        const QJsonObject copy = map(QStringLiteral("m2"), false, stages(QStringLiteral("new"), 2));
        // The section in the reply takes its stages from the copy itself, so section and map agree
        // on the new ids.
        backend().on("POST", sectionPath(QStringLiteral("s1")) + u"/techmap/copy"_qs,
                     reply(201, QJsonObject{{QStringLiteral("section"), section(QStringLiteral("s1"), QStringLiteral("m2"),
                                                                               QStringLiteral("new1"), copy.value("stages").toArray())},
                                            {QStringLiteral("techmap"), copy}}));
        backend().on("GET", tasksPath, reply(500, QJsonObject{}));
        backend().on("PUT", mapPath(QStringLiteral("m2")), reply(200, renamedReply(copy)));

        QVERIFY(runTask(save(*editor->techmap.value())).isSuccess());
        QCOMPARE(_fx->appliedTaskLists, 0);
        QCOMPARE(_fx->trackerRestarts, 1);
    }

    // Without a selected company a published map is not touched, section or not.
    void noSelectedCompanyFailsBeforeAnyRequest_data()
    {
        QTest::addColumn<bool>("withSection");
        QTest::newRow("company copy") << false;
        QTest::newRow("section copy") << true;
    }

    void noSelectedCompanyFailsBeforeAnyRequest()
    {
        QFETCH(bool, withSection);
        // An empty company id stands for no selected company. It is set before the editor opens
        // and the save starts.
        _fx->setSession(QString());
        const QJsonArray oldStages = stages(QStringLiteral("st"), 2);
        ChooseStepController *editor = _fx->openEditorOn(
            map(QStringLiteral("m1"), true, oldStages),
            withSection ? std::optional(sectionAt(QStringLiteral("m1"), QStringLiteral("st1"), oldStages)) : std::nullopt);
        // Counted after the editor is open, so requests sent by opening it would not be blamed on
        // the save.
        const qsizetype before = backend().requests().size();

        const TechmapResult result = runTask(save(*editor->techmap.value()));

        QVERIFY(result.isFailure());
        // The kind is invalidResponse although nothing was sent, so this kind alone does not tell
        // a caller that the backend answered.
        QCOMPARE(result.failure().kind(), TechmapFailureKind::invalidResponse);
        QCOMPARE(backend().requests().size(), before);
        QCOMPARE(editor->techmap.value()->id, QStringLiteral("m1"));
    }

    // The company copy is a copy only on 201; the patch only on 200.
    void companyCopyStatuses_data()
    {
        QTest::addColumn<int>("copyStatus");
        QTest::addColumn<int>("patchStatus");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("editorMap");
        QTest::addColumn<int>("patches");
        QTest::newRow("copied and patched") << 201 << 200 << true << QStringLiteral("m2") << 1;
        QTest::newRow("200 is no copy") << 200 << 200 << false << QStringLiteral("m1") << 0;
        // The editor has followed the copy already; the change is not saved.
        QTest::newRow("patch fails after the copy") << 201 << 500 << false << QStringLiteral("m2") << 1;
        // The section copy accepts 200 and 201, the company copy 201, the patch 200. The three
        // checks differ and cannot be merged into one test for a 2xx status.
        QTest::newRow("patch 201 is no success") << 201 << 201 << false << QStringLiteral("m2") << 1;
    }

    // With 201 then 500, the POST makes m2, the editor moves to it, the PUT is refused and the
    // save fails with one patch counted. With 200 on the POST, no copy is accepted: no PUT follows
    // and the editor stays on m1.
    void companyCopyStatuses()
    {
        QFETCH(int, copyStatus);
        QFETCH(int, patchStatus);
        QFETCH(bool, saved);
        QFETCH(QString, editorMap);
        QFETCH(int, patches);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), true, stages(QStringLiteral("st"), 2)));
        const QJsonObject copy = map(QStringLiteral("m2"), false, stages(QStringLiteral("new"), 2));
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs, reply(copyStatus, copy));
        // Scripted for all rows, even where no patch may go out; the number of PUTs then tells
        // whether the save stopped after the copy.
        backend().on("PUT", mapPath(QStringLiteral("m2")), reply(patchStatus, renamedReply(copy)));

        const TechmapResult result = runTask(save(*editor->techmap.value()));

        QCOMPARE(result.isSuccess(), saved);
        QCOMPARE(editor->techmap.value()->id, editorMap);
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m2"))).size(), patches);
        const auto copies = backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs);
        QCOMPARE(copies.size(), 1);
        // The test sets no session of its own, so c9 has to be the company the fixture selects by
        // default. The company travels in the body, the map id in the query.
        QCOMPARE(copies.first().json().toObject().value(QStringLiteral("company_id")).toString(), QStringLiteral("c9"));
        QCOMPARE(copies.first().queryValue(QStringLiteral("techmap_id")), QStringLiteral("m1"));
        // The editor holds m2 under its old name: a refused patch must not leave the new name on
        // screen as if it were saved.
        if (!saved && editorMap == QStringLiteral("m2"))
            QCOMPARE(editor->techmap.value()->name, QStringLiteral("Tomato plan"));
    }

    // Three changes of a published map at once (title, kind signs, a stage): one copy, and
    // all three patches go to it.
    void concurrentChangesShareOneCopy()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), true, stages(QStringLiteral("st"), 2)));
        const QJsonObject copy = map(QStringLiteral("m2"), false, stages(QStringLiteral("new"), 2));
        // The delay keeps the copy request running while the second and third saves start. Without
        // it, the first could be finished by then and the sharing of a running copy would not be
        // tested.
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs,
                     reply(201, copy).delayed(std::chrono::milliseconds(150)));
        backend().on("PUT", mapPath(QStringLiteral("m2")), reply(200, renamedReply(copy)));
        // Copied out of the editor because the editor moves on to m2 during the first save, while
        // all the saves here must start from m1.
        const TechmapModel original = *editor->techmap.value();

        const Started<TechmapResult> first(save(original));
        const Started<TechmapResult> second(save(original));
        const Started<TechmapResult> third(save(original));
        // All three saves are waited for before a value is read, as a save that has not finished
        // has no result yet.
        QVERIFY(first.wait() && second.wait() && third.wait());

        QVERIFY(first.value().isSuccess() && second.value().isSuccess() && third.value().isSuccess());
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs).size(), 1);
        // Sharing covers the copy alone. Each caller's patch is sent on its own, so no change is
        // lost by joining another's copy.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m2"))).size(), 3);

        // A caller that still holds the original later on gets the copy, without a new one.
        QVERIFY(runTask(save(original)).isSuccess());
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs).size(), 1);
    }

    // Ids are paired by position only, up to the shorter list; equal ids are left out.
    void idsArePairedByPosition_data()
    {
        QTest::addColumn<QStringList>("oldIds");
        QTest::addColumn<QStringList>("newIds");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("5 vs 4") << QStringList{"a", "b", "c", "d", "e"} << QStringList{"A", "B", "C", "D"}
                                << QStringList{"a>A", "b>B", "c>C", "d>D"};
        QTest::newRow("4 vs 5") << QStringList{"a", "b", "c", "d"} << QStringList{"A", "B", "C", "D", "E"}
                                << QStringList{"a>A", "b>B", "c>C", "d>D"};
        QTest::newRow("equal ids") << QStringList{"a", "b"} << QStringList{"a", "B"} << QStringList{"b>B"};
        QTest::newRow("no stages") << QStringList{} << QStringList{"A"} << QStringList{};
    }

    // For "equal ids", position 0 holds a on both sides and is dropped, and position 1 gives b>B.
    // For "5 vs 4", e has no partner and gets no entry.
    void idsArePairedByPosition()
    {
        QFETCH(QStringList, oldIds);
        QFETCH(QStringList, newIds);
        QFETCH(QStringList, pairs);
        const auto mapOf = [](const QStringList &ids) {
            TechmapModel map;
            QList<StageModel> list;
            for (const QString &id : ids) {
                StageModel stage;
                stage.id = id;
                SolutionModel recipe;
                // The recipe id is derived from the stage id, so equal stages also have equal
                // recipes. This is what lets the test expect as many recipe pairs as stage pairs.
                recipe.id = id + u"-r1"_qs;
                stage.solutions = {recipe};
                list.append(stage);
            }
            map.stages = list;
            return map;
        };
        // The new map comes first and the old one second, while the result runs the other way: old
        // id as key, new id as value. Swapped arguments would still compile and give reversed
        // pairs.
        const QHash<QString, QString> stagePairs = ChooseStepController::pairStageIds(mapOf(newIds), mapOf(oldIds));
        QStringList shown;
        for (auto it = stagePairs.cbegin(); it != stagePairs.cend(); ++it)
            shown.append(it.key() + u'>' + it.value());
        // QHash has no fixed order, so the pairs are sorted before they are compared with the
        // expected list.
        shown.sort();
        QCOMPARE(shown, pairs);
        const QHash<QString, QString> recipePairs = ChooseStepController::pairRecipeIds(mapOf(newIds), mapOf(oldIds));
        // In the "equal ids" row a-r1 is dropped like its stage, which leaves b-r1 to B-r1 as the
        // one pair on both sides.
        QCOMPARE(recipePairs.size(), stagePairs.size());
    }

    void recipesArePairedOnlyInTheCommonPrefix()
    {
        TechmapModel before;
        TechmapModel after;
        StageModel oldStage;
        oldStage.id = QStringLiteral("s");
        // Copied before the recipes are added below, so the new stage shares the id s but starts
        // with no recipes.
        StageModel newStage = oldStage;
        for (const char *id : {"r1", "r2", "r3"}) {
            SolutionModel recipe;
            recipe.id = QString::fromLatin1(id);
            oldStage.solutions.append(recipe);
        }
        SolutionModel renamedRecipe;
        renamedRecipe.id = QStringLiteral("R1");
        newStage.solutions = {renamedRecipe};
        before.stages = QList<StageModel>{oldStage};
        after.stages = QList<StageModel>{newStage};
        const auto pairs = ChooseStepController::pairRecipeIds(after, before);
        // r1 meets R1 at position 0; r2 and r3 have no partner and get no entry. The stage id is
        // the same on both sides, which does not stop its recipes from being paired: an unchanged
        // stage can still hold recipes with new ids.
        QCOMPARE(pairs.size(), 1);
        QCOMPARE(pairs.value(QStringLiteral("r1")), QStringLiteral("R1"));
    }

    // The inner page opens one map after the other in the same registry (the editor goes,
    // the use cases stay registered): each change copies the map that is open, for its own
    // section, and lands in the editor open now.
    void eachOpenedMapIsSavedThroughItsOwnEditor_data()
    {
        QTest::addColumn<bool>("stageSave");
        QTest::newRow("title") << false;
        QTest::newRow("stage") << true;
    }

    void eachOpenedMapIsSavedThroughItsOwnEditor()
    {
        QFETCH(bool, stageSave);
        backend().on("GET", tasksPath, reply(200, QJsonObject{{QStringLiteral("tasks"), QJsonArray{}}}));
        // Opens a published map bound to a section and saves one change. With s2, m2 and b, the
        // stages b1 and b2 belong to m2, the copy is m2c with bc1 and bc2, and the section moves
        // from b2 to bc2. Different names for each map make a request sent for the wrong one show
        // up in the counts.
        const auto openAndChange = [&](const QString &sectionId, const QString &mapId, const QString &prefix) {
            const QJsonArray oldStages = stages(prefix, 2);
            const QJsonArray newStages = stages(prefix + u"c"_qs, 2);
            const QJsonObject copy = map(mapId + u"c"_qs, false, newStages);
            backend().on("POST", sectionPath(sectionId) + u"/techmap/copy"_qs,
                         reply(201, QJsonObject{{QStringLiteral("section"),
                                                 section(sectionId, mapId + u"c"_qs, prefix + u"c2"_qs, newStages)},
                                                {QStringLiteral("techmap"), copy}}));
            backend().on("PUT", mapPath(mapId + u"c"_qs), reply(200, renamedReply(copy)));
            // The title goes to the map's path and a stage to its own path, so both replies are
            // prepared and stageSave decides which is used.
            backend().on("PUT", u"/farm/api/v1/stages/"_qs + prefix + u"c1"_qs, reply(200, newStages.at(0).toObject()));
            ChooseStepController *editor = _fx->openEditorOn(
                map(mapId, true, oldStages),
                SectionModel::fromJson(section(sectionId, mapId, prefix + u"2"_qs, oldStages)));
            if (stageSave) {
                const TechmapModel open = *editor->techmap.value();
                // The stage passed in is the first one of the original; the save has to send it to
                // the copied stage at the same place, b1 becoming bc1. The change returns the
                // stage as it is, since what counts here is where the request goes.
                runTask(saveStageOnMap(open, open.stages->first(), [](const StageModel &stage) { return stage; }, std::nullopt,
                                       TechMapsFixture::retry()));
            } else {
                runTask(save(*editor->techmap.value()));
            }
            return editor;
        };

        openAndChange(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("a"));
        // Ends the first editor but leaves the use cases registered. Had they kept the first
        // editor or its section, the second save would copy for s1 or update an editor that is
        // gone. The pointer returned by the first call is therefore not kept.
        _fx->closeEditor();
        ChooseStepController *second = openAndChange(QStringLiteral("s2"), QStringLiteral("m2"), QStringLiteral("b"));

        QCOMPARE(backend().requestsTo("POST", sectionPath(QStringLiteral("s1")) + u"/techmap/copy"_qs).size(), 1);
        QCOMPARE(backend().requestsTo("POST", sectionPath(QStringLiteral("s2")) + u"/techmap/copy"_qs).size(), 1);
        // The section copy has already produced the new map, so a company copy next to it would be
        // a second one.
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m2")) + u"/copy"_qs).size(), 0);
        QCOMPARE(second->techmap.value()->id, QStringLiteral("m2c"));
        QCOMPARE(second->section.value()->techmap.id, QStringLiteral("m2c"));
        const QString changed = stageSave ? u"/farm/api/v1/stages/bc1"_qs : mapPath(QStringLiteral("m2c"));
        QCOMPARE(backend().requestsTo("PUT", changed).size(), 1);
    }

    // A map being chosen for a section ("change map") is not the section's map: it is copied
    // into the company, and the section stays on its map until a stage of the new one is chosen.
    void aMapChosenForASectionIsCopiedIntoTheCompany()
    {
        const QJsonArray sectionStages = stages(QStringLiteral("st"), 2);
        const QJsonArray newStages = stages(QStringLiteral("nw"), 2);
        const QJsonObject copy = map(QStringLiteral("m5c"), false, stages(QStringLiteral("cp"), 2));
        // The open map is m5 while the section is on m1. Comparing these ids, not merely having a
        // section, has to decide which copy is made.
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m5"), true, newStages),
                                                         sectionAt(QStringLiteral("m1"), QStringLiteral("st2"), sectionStages));
        backend().on("POST", mapPath(QStringLiteral("m5")) + u"/copy"_qs, reply(201, copy));
        backend().on("PUT", mapPath(QStringLiteral("m5c")), reply(200, renamedReply(copy)));

        const TechmapResult result = runTask(save(*editor->techmap.value()));

        QVERIFY(result.isSuccess());
        QCOMPARE(backend().requestsTo("POST", sectionPath(QStringLiteral("s1")) + u"/techmap/copy"_qs).size(), 0);
        const auto copies = backend().requestsTo("POST", mapPath(QStringLiteral("m5")) + u"/copy"_qs);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().json()[QStringLiteral("company_id")].toString(), QStringLiteral("c9"));
        QCOMPARE(editor->techmap.value()->id, QStringLiteral("m5c"));
        // Moving the section here would put it on a map for which no stage was chosen yet, so both
        // its map and its stage stay as they were.
        QCOMPARE(editor->section.value()->techmap.id, QStringLiteral("m1"));
        QCOMPARE(editor->section.value()->stage.id, QStringLiteral("st2"));
        QVERIFY(_fx->innerPageSections.isEmpty());
    }

    // After a company copy the bound section stands at the copy's stage of the same place.
    void companyCopyMovesTheSectionToTheCopiedStage()
    {
        const QJsonArray oldStages = stages(QStringLiteral("st"), 3);
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), true, oldStages));
        const SectionModel bound = sectionAt(QStringLiteral("m1"), QStringLiteral("st2"), oldStages);
        const QJsonObject copy = map(QStringLiteral("m2"), false, stages(QStringLiteral("new"), 3));
        // The section is set directly, and the sync is called without a save, so no backend reply
        // is needed.
        editor->section = bound;
        // The copy comes first and the original second, as in the pairing methods. The original is
        // still needed at this point: st2 is found at its second place, and the second stage of
        // the copy is new2.
        editor->syncAfterTechmapCopied(TechmapModel::fromJson(copy), *editor->techmap.value());
        QCOMPARE(editor->section.value()->stage.id, QStringLiteral("new2"));
        // Name and stage list are checked besides the ids: the section must take over the copied
        // stage and map as a whole, not just their ids.
        QCOMPARE(editor->section.value()->stage.name, QStringLiteral("Stage 2"));
        QCOMPARE(editor->section.value()->techmap.id, QStringLiteral("m2"));
        QCOMPARE(editor->section.value()->techmap.stages.size(), 3);
    }

    // Treatments are kept in memory only: after a copy they follow their stage to its new id,
    // and a list asked for an unknown stage is kept.
    void treatmentsFollowTheCopy()
    {
        ChooseStepController *editor = _fx->openEditorOn(map(QStringLiteral("m1"), true, stages(QStringLiteral("st"), 2)));
        // Stored under st1, which the copy replaces with new1. No request holds this treatment, so
        // a list left under the old id would be lost to the user.
        editor->upsertPpp(QStringLiteral("st1"), treatment(QStringLiteral("p1"), QStringLiteral("Copper")));
        editor->syncAfterTechmapCopied(TechmapModel::fromJson(map(QStringLiteral("m2"), false, stages(QStringLiteral("new"), 2))),
                                       *editor->techmap.value());
        QCOMPARE(editor->pppsForStage(QStringLiteral("new1")).size(), 1);
        QCOMPARE(editor->pppsForStage(QStringLiteral("new1")).first().product, QStringLiteral("Copper"));

        // m2 has no stage called elsewhere; the treatment is stored under that id all the same and
        // can be read back.
        editor->upsertPpp(QStringLiteral("elsewhere"), treatment(QStringLiteral("p2")));
        QCOMPARE(editor->pppsForStage(QStringLiteral("elsewhere")).size(), 1);
        // Deleting takes the stage id as well as the treatment id, because the lists are kept per
        // stage. Once its last treatment is gone, the stage gives an empty list.
        editor->deletePpp(QStringLiteral("elsewhere"), QStringLiteral("p2"));
        QCOMPARE(editor->pppsForStage(QStringLiteral("elsewhere")).size(), 0);
    }
};

ZELVANE_TEST_MAIN(CopyBeforeChangeTest)

} // namespace copy_before_change_test

#include "copy_before_change_test.moc"
