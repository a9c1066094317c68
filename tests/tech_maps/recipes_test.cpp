/*
 * Checks the recipe rules as plain functions, then the recipe store through an editor opened on a
 * fake backend. A store test opens a map, registers the answers it needs, edits through the store,
 * moves the fixture's clock past the pause of about two seconds, and compares the requests sent
 * with the record the store then holds. Two times run side by side: advance() moves the pause that
 * holds an edit back, while a delayed reply comes in real time, waited for with qWait or waitFor.
 * The later tests close the editor, or open it again, while a save, a create or a map copy is
 * still running, since a waiting edit has to reach the backend once and on the right recipe.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "platform/async/save_lane.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/presentation/recipes/solution_table.h"

#include <QApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace recipes_test {

using namespace techmap_json;
using namespace std::chrono_literals;

namespace {

// Creates are posted to this path; updates and deletes go to the path with the recipe id added.
// Counting requests by method and path therefore tells a second create from an update.
const QString solutionsPath = QStringLiteral("/farm/api/v1/solutions");

QString solutionPath(const QString &id)
{
    return solutionsPath + QLatin1Char('/') + id;
}

// A stored recipe as a map lists it. It has no pH and no HCO₃ total, so a test that relies on one
// of them has to add it, as failedCreateFindsTheRecipeItMade does with pH 5.5.
QJsonObject solutionJson(const QString &id, double ec = 0)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("standart")},
                       {QStringLiteral("ec"), ec}, {QStringLiteral("components"), QJsonObject{}},
                       {QStringLiteral("tanks"), QJsonArray{}}};
}

// Stages st1 (initial), st2 and st3; st2 holds the recipes given.
QJsonArray recipeStages(const QJsonArray &st2Recipes = {}, const QString &prefix = QStringLiteral("st"))
{
    // The prefix begins the stage ids, so "new" gives new2 and new3. The tests of a copied map use
    // this to tell the copy's stages from st2 and st3 of the original.
    QJsonArray list = stages(prefix, 3, true);
    QJsonObject second = list.at(1).toObject();
    second.insert(QStringLiteral("solutions"), st2Recipes);
    // These limits are where a new recipe's first values come from: EC has an empty minimum and
    // takes the maximum 2.4, pH takes its minimum 5.5. saveBodies expects both numbers in a
    // create, so changing them here changes that test.
    second.insert(QStringLiteral("limits"),
                  QJsonObject{{QStringLiteral("solution_ec"), QJsonObject{{QStringLiteral("min"), QString()},
                                                                          {QStringLiteral("max"), QStringLiteral("2.4")}}},
                              {QStringLiteral("solution_ph"), QJsonObject{{QStringLiteral("min"), QStringLiteral("5.5")},
                                                                          {QStringLiteral("max"), QStringLiteral("6")}}}});
    // at() handed out a copy of the stage, so the changed object has to be put back; without this
    // step the list would keep the stage without recipes and limits.
    list.replace(1, second);
    return list;
}

// A reply that echoes the body with the given id (after `delay`).
FakeBackend::Handler echoWithId(const QString &id, int status, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
{
    // The values are captured by copy because the backend calls the handler after this function
    // has returned. As the reply repeats what was sent, a late reply that overwrote a newer edit
    // would show as the older number.
    return [id, status, delay](const RecordedRequest &request) {
        QJsonObject body = request.json().toObject();
        // insert() replaces a key that is already there, so the reply carries this id whatever the
        // request held.
        body.insert(QStringLiteral("id"), id);
        return reply(status, body).delayed(delay);
    };
}

// A body without an EC, or with one that is not a number, reads as 0 here. The tests therefore
// compare against values other than 0, which a missing field cannot match.
double sentEc(const RecordedRequest &request)
{
    return request.json().toObject().value(QStringLiteral("ec")).toDouble();
}

} // namespace

// Holds the rule tests and the store tests on the fixture _fx of the base class. A store reference
// belongs to the editor it was taken from, so after closeEditor() the tests look only at the
// backend and the overlays, or take the store of an editor opened again. Rows from a _data slot
// are run by the slot of the same name without that suffix.
class RecipesTest : public TechMapsTestCase {
    Q_OBJECT

    RecipeStore &store(ChooseStepController *editor) { return editor->recipes(); }
    // Gives the id a new recipe got locally, which a test cannot know beforehand, and after a
    // create the backend's id for the same record. value(0) gives a default record for an empty
    // list, so a missing recipe shows as an empty id and not as an access out of range.
    QString firstRecipeId(ChooseStepController *editor, const QString &stageId = QStringLiteral("st2"))
    {
        return store(editor).recipesForStage(stageId).value(0).id;
    }
    // An unpublished map takes recipe saves directly, without the copy a published one needs
    // first. Called with no recipes, st2 still ends up with one, made locally and not yet known to
    // the backend.
    ChooseStepController *openUnpublished(const QJsonArray &st2Recipes = {})
    {
        return _fx->openEditorOn(map(QStringLiteral("m1"), false, recipeStages(st2Recipes)));
    }

private slots:
    // The editor closes first, so the saves it sends on closing and those answered just
    // before the end finish their coroutines before the backend goes.
    void cleanup()
    {
        // The tests of the value rules open no editor, so there may be none to close here.
        if (ControllerRegistry::instance().isRegistered<ChooseStepController>())
            _fx->closeEditor();
        // qWait keeps the event loop running, which delayed replies and suspended coroutines need
        // to finish; a plain sleep would stop them too.
        QTest::qWait(500);
        _fx.reset();
    }

    // --- value rules ---

    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("parsed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "1,5" << 1.5 << "1.5";
        QTest::newRow("negative") << " -1.25 " << -1.25 << "-1.25";
        // Parsing keeps the small value and only its display is rounded: 0.0004 shows as "0",
        // while an exact 0 in the rows below shows as an empty text.
        QTest::newRow("below a thousandth") << "0.0004" << 0.0004 << "0";
        QTest::newRow("whole") << "100" << 100.0 << "100";
        QTest::newRow("empty is 0") << "  " << 0.0 << "";
        QTest::newRow("no number is 0") << "abc" << 0.0 << "";
        QTest::newRow("nan is 0") << "nan" << 0.0 << "";
        QTest::newRow("infinite is 0") << "inf" << 0.0 << "";
        QTest::newRow("overflow is 0") << "1e999" << 0.0 << "";
    }

    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, parsed);
        QFETCH(QString, shown);
        // value_or() makes "no value" and a real 0 look alike, so this comparison does not tell
        // which of the two the parser returned.
        QCOMPARE(RecipeRules::parseNumber(typed).value_or(0.0), parsed);
        // The expected number is formatted, not the one just parsed, so the display rule is
        // checked apart from the parsing rule.
        QCOMPARE(RecipeRules::formatNumber(parsed), shown);
    }

    void tankLettersAndDilutions()
    {
        // The letters count like spreadsheet columns, which have no zero digit. Index 26 leaves
        // remainder 0, an A, and 26 / 26 − 1 = 0 gives another A in front, hence AA. One and two
        // letters together make 26 + 26 · 26 = 702 names, indexes 0 to 701, so 702 is the first
        // with three.
        const QList<std::pair<int, QString>> letters = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"},
                                                        {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
        for (const auto &[index, letter] : letters)
            QCOMPARE(RecipeRules::tankLetter(index), letter);
        // Spaces around the text are allowed. "0:5" and "10:01" are refused although both split
        // into two numbers: a part that is 0, or is written with a leading 0, does not count. The
        // empty text is invalid too.
        const QList<std::pair<QString, bool>> dilutions = {{"1:50", true}, {" 1:50 ", true}, {"1:", false},
                                                           {"0:5", false}, {"", false}, {"10:01", false}};
        // The text goes into the failure message because the loop checks all pairs on one line,
        // and the line number alone would not name the pair that failed.
        for (const auto &[text, valid] : dilutions)
            QVERIFY2(RecipeRules::isValidDilution(text) == valid, qPrintable(text));
    }

    // A recipe number cell is a decimal field: a comma is the point, and a paste that would
    // leave another number (an exponent, a unit, a sign cut off) leaves the cell as it was.
    void numberCellsTakeDecimals_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "" << "1,5" << "1.5";
        // This paste is cut and not refused: the part before the second point, 12.5, is taken. The
        // three rows below are refused whole, so "7kg" does not become 7 and "-2" does not become
        // 2.
        QTest::newRow("second point") << "" << "12.5.3" << "12.5";
        QTest::newRow("unit") << "3" << "7kg" << "3";
        QTest::newRow("exponent") << "" << "1e309" << "";
        QTest::newRow("sign") << "4" << "-2" << "4";
    }

    void numberCellsTakeDecimals()
    {
        QFETCH(QString, old);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        RecipeNumberField cell;
        cell.setText(old);
        // With the old text selected, the insertion replaces it, as a paste over a full cell does.
        // A refused paste therefore has to leave the old text standing and must not empty the
        // cell.
        cell.selectAll();
        cell.insert(pasted);
        QCOMPARE(cell.text(), shown);
    }

    // Solution 4 against water 10 is −6; the stored HCO₃ total wins over the computed one.
    void totalsAndNormalising()
    {
        // The keys differ in case, K and k, and still meet in one total: 4 − 10 = −6. HCO₃ is in
        // the water alone, so the solution side counts as 0 and the total is 0 − 3 = −3.
        SolutionElementMap solution{{QStringLiteral("K"), 4.0}};
        SolutionElementMap water{{QStringLiteral("k"), 10.0}, {QStringLiteral("hco3"), 3.0}};
        SolutionModel recipe;
        recipe.components = solution;
        recipe.waterAnalysis = water;
        const SolutionModel computed = RecipeRules::normalizeFromBackend(recipe);
        QCOMPARE(computed.totalComponents.value(QStringLiteral("k")).value(), -6.0);
        QCOMPARE(computed.totalComponents.value(QStringLiteral("hco3")).value(), -3.0);
        // Just two elements were given, yet the result has 18 entries: normalising fills in a
        // total for the elements that neither side names.
        QCOMPARE(computed.totalComponents.size(), 18);
        // The same recipe normalised again with a stored total: 7 now stands where −3 was
        // computed.
        recipe.hco3Total = 7;
        QCOMPARE(RecipeRules::normalizeFromBackend(recipe).totalComponents.value(QStringLiteral("hco3")).value(), 7.0);
    }

    void tankRule_data()
    {
        QTest::addColumn<QStringList>("localRows"); // "name=amount", "" amount for none
        QTest::addColumn<int>("replyTanks");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("keepsLocal");
        // Only this row lets the reply's tanks replace the local one: no save waits, the local row
        // has an amount, and the reply has as many tanks as the recipe. Each row below breaks one
        // of these conditions and keeps the local tank, since taking the reply would lose what was
        // typed.
        QTest::newRow("settled, reply complete") << QStringList{"urea=2"} << 1 << false << false;
        QTest::newRow("a save still waits") << QStringList{"urea=2"} << 1 << true << true;
        QTest::newRow("a row without amount") << QStringList{"urea="} << 1 << false << true;
        QTest::newRow("reply has fewer tanks") << QStringList{"urea=2"} << 0 << false << true;
    }

    void tankRule()
    {
        QFETCH(QStringList, localRows);
        QFETCH(int, replyTanks);
        QFETCH(bool, pending);
        QFETCH(bool, keepsLocal);
        SolutionTankModel local;
        local.id = QStringLiteral("local");
        for (const QString &row : localRows) {
            // split() keeps empty parts, so "urea=" still gives two and parts[1] can be read; its
            // empty text then becomes a row without an amount.
            const QStringList parts = row.split(QLatin1Char('='));
            local.items.append({QStringLiteral("i"), parts[0], RecipeRules::parseNumber(parts[1])});
        }
        QList<SolutionTankModel> reply;
        for (int i = 0; i < replyTanks; ++i)
            reply.append(SolutionTankModel{.id = QStringLiteral("server"), .name = {}, .items = {}, .componentsWeights = {}});
        const QList<SolutionTankModel> result = RecipeRules::tanksAfterSave({local}, reply, pending);
        QCOMPARE(result.value(0).id == QStringLiteral("local"), keepsLocal);
        // Neither side sets a name here, so the letter comes from tanksAfterSave itself, by the
        // tank's position, for a kept tank as well as for one taken from the reply.
        if (!result.isEmpty())
            QVERIFY(result.first().name.endsWith(QStringLiteral(" A")));
    }

    // The body: the HCO₃ total only after it was typed and before a solution or water edit;
    // tank weights by trimmed lower-case name; an invalid dilution and empty tanks left out.
    void saveBodies()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString id = firstRecipeId(editor);
        backend().on("POST", solutionsPath, echoWithId(QStringLiteral("b1"), 201));

        // No solution or water edit comes between this and the first save, so the typed 12 is
        // still valid when the body is built. The solution edit further down is what withdraws it.
        recipes.updateHco3Total(QStringLiteral("st2"), id, QStringLiteral("12"));
        recipes.updateDilution(QStringLiteral("st2"), id, QStringLiteral("1:"));
        // Two tanks are added but rows are filled in the first alone. The second keeps its blank
        // row, counts as empty, and is why the body is expected to hold one tank.
        recipes.addTank(QStringLiteral("st2"), id);
        recipes.addTank(QStringLiteral("st2"), id);
        // This is a copy made before the edits. Its id stays usable, but the row added further
        // down is not in it, so that row's id is read from the store again.
        const SolutionTankModel tank = recipes.recipe(QStringLiteral("st2"), id)->tanks.first();
        const QString row = tank.items.first().id;
        recipes.updateTankItemName(QStringLiteral("st2"), id, tank.id, row, QStringLiteral(" Urea "));
        recipes.updateTankItemAmount(QStringLiteral("st2"), id, tank.id, row, QStringLiteral("2"));
        recipes.addTankItem(QStringLiteral("st2"), id, tank.id);
        const QString second = recipes.recipe(QStringLiteral("st2"), id)->tanks.first().items.last().id;
        recipes.updateTankItemName(QStringLiteral("st2"), id, tank.id, second, QStringLiteral("urea"));
        recipes.updateTankItemAmount(QStringLiteral("st2"), id, tank.id, second, QStringLiteral("1,5"));
        // All the edits above fall into one pause, so they leave as a single create once it ends.
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", solutionsPath).size() == 1; }));

        const QJsonObject body = backend().requestsTo("POST", solutionsPath).first().json().toObject();
        QCOMPARE(body.value(QStringLiteral("stage_id")).toString(), QStringLiteral("st2"));
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("standart"));
        QCOMPARE(body.value(QStringLiteral("hco3_total")).toDouble(), 12.0);
        QVERIFY(!body.contains(QStringLiteral("dilution")));
        QCOMPARE(body.value(QStringLiteral("ec")).toDouble(), 2.4);  // from the stage's limit max
        QCOMPARE(body.value(QStringLiteral("ph")).toDouble(), 5.5);
        const QJsonArray tanks = body.value(QStringLiteral("tanks")).toArray();
        QCOMPARE(tanks.size(), 1);
        // " Urea " and "urea" come to the same key after trimming and lowering, so their amounts
        // add up: 2 + 1.5 = 3.5.
        const QJsonObject weights{{QStringLiteral("urea"), 3.5}};
        QCOMPARE(tanks.first().toObject().value(QStringLiteral("components_weights")).toObject(), weights);

        // A solution edit takes the typed total out of the next body.
        QVERIFY(_fx->waitFor([&] { return recipes.isSynced(QStringLiteral("st2"), QStringLiteral("b1")); }));
        // From here on the record goes by the backend's id b1. The edit below has to name that id,
        // and its save is an update, not a second create.
        backend().on("PUT", solutionPath(QStringLiteral("b1")), echoWithId(QStringLiteral("b1"), 200));
        recipes.updateSolutionValue(QStringLiteral("st2"), QStringLiteral("b1"), QStringLiteral("k"), QStringLiteral("4"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).size() == 1; }));
        const QJsonObject update = backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).first().json().toObject();
        QVERIFY(!update.contains(QStringLiteral("hco3_total")));
        // Just the element typed is sent: the body holds k with 4 and no entries for the others.
        const QJsonObject components{{QStringLiteral("k"), 4.0}};
        QCOMPARE(update.value(QStringLiteral("components")).toObject(), components);
    }

    // --- the store ---

    void initialStagesHaveNoRecipesOthersAtLeastOne()
    {
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"), 1.8)});
        const auto all = store(editor).recipesByStage.value();
        // The initial stage must have no entry at all; an empty list under its id would fail here.
        QVERIFY(!all.contains(QStringLiteral("st1")));
        QCOMPARE(all.value(QStringLiteral("st2")).size(), 1);
        QCOMPARE(all.value(QStringLiteral("st2")).first().id, QStringLiteral("r1"));
        QVERIFY(store(editor).isSynced(QStringLiteral("st2"), QStringLiteral("r1")));
        QCOMPARE(all.value(QStringLiteral("st3")).size(), 1);
        // The map lists no recipe for st3, so the one found there was made on opening and does not
        // count as synced until the backend has created it.
        QVERIFY(!store(editor).isSynced(QStringLiteral("st3"), firstRecipeId(editor, QStringLiteral("st3"))));
    }

    // The last recipe deleted is replaced by a new one; a water edit without a section
    // changes nothing and sends nothing; a recipe only added sends nothing.
    void localRules()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString first = firstRecipeId(editor);
        // The recipe has no water section, so there is nothing this value could belong to. The
        // edit has to be dropped without starting a pause, or a create would go out for a recipe
        // nobody changed.
        recipes.updateWaterValue(QStringLiteral("st2"), first, QStringLiteral("k"), QStringLiteral("10"));
        QVERIFY(!recipes.isSavePending(QStringLiteral("st2"), first));
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), first)->waterAnalysis.value(QStringLiteral("k")).value_or(0), 0.0);
        recipes.addRecipe(QStringLiteral("st2"));
        // Both recipes deleted here are local ones, and no answer to a DELETE is registered: such
        // a delete must succeed without the backend. The second call asks for the first id again
        // because the list has changed, and removing that last recipe is what makes the store add
        // a new one.
        QVERIFY(runTask(recipes.deleteRecipe(QStringLiteral("st2"), first)));
        QVERIFY(runTask(recipes.deleteRecipe(QStringLiteral("st2"), firstRecipeId(editor))));
        QCOMPARE(recipes.recipesForStage(QStringLiteral("st2")).size(), 1);
        QVERIFY(firstRecipeId(editor) != first);
        // Longer than the pause, so a save wrongly left waiting by one of the steps above would
        // show as a request.
        _fx->advance(2500ms);
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), 0);
    }

    // Edits at 0 s and 1.5 s: one update at 3.5 s with the second value; another recipe
    // has its own save.
    void debouncePerRecipe()
    {
        ChooseStepController *editor =
            openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1")), solutionJson(QStringLiteral("r2"))});
        RecipeStore &recipes = store(editor);
        backend().on("PUT", solutionPath(QStringLiteral("r1")), echoWithId(QStringLiteral("r1"), 200));
        backend().on("PUT", solutionPath(QStringLiteral("r2")), echoWithId(QStringLiteral("r2"), 200));
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(1500ms);
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("2"));
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r2"), QStringLiteral("solution_ph"), QStringLiteral("6"));
        // The clock is now at 3.4 s, 1.9 s after the second edit. If the second edit had not
        // restarted the pause, the first one's save would have gone at 2 s and been counted here.
        _fx->advance(1900ms);
        QCOMPARE(backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size(), 0);
        _fx->advance(200ms);
        // Both recipes were last edited at 1.5 s, so both pauses end at 3.5 s and both updates are
        // due at 3.6 s. That is why r1's request is expected next without a wait of its own.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r2"))).size() == 1; }));
        const auto updates = backend().requestsTo("PUT", solutionPath(QStringLiteral("r1")));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(sentEc(updates.first()), 2.0);
        // The recipe's id travels in the query as well as in the path.
        QCOMPARE(updates.first().queryValue(QStringLiteral("solution_id")), QStringLiteral("r1"));
    }

    // Create, then update by the backend id; the fields follow the record's new id.
    void createThenUpdateByBackendId()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString local = firstRecipeId(editor);
        // The spy has to exist before the edit, as it records only signals sent after it was made.
        QSignalSpy renamed(&recipes, &RecipeStore::recipeIdChanged);
        backend().on("POST", solutionsPath, echoWithId(QStringLiteral("b7"), 201));
        backend().on("PUT", solutionPath(QStringLiteral("b7")), echoWithId(QStringLiteral("b7"), 200));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1.1"));
        _fx->advance(2100ms);
        // Waits for the record to take the backend's id, not just for the request: an edit made
        // earlier would still have to use the local id.
        QVERIFY(_fx->waitFor([&] { return firstRecipeId(editor) == QStringLiteral("b7"); }));
        QCOMPARE(renamed.size(), 1);
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("b7"), QStringLiteral("solution_ec"), QStringLiteral("1.3"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("b7"))).size() == 1; }));
        // Still the one create: after taking the id b7, the second edit went out as an update.
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), 1);
    }

    // One update in flight: edits typed meanwhile wait behind it, the newest replacing the one
    // waiting, and go once its reply came; that reply does not overwrite them.
    void newerEditsWaitBehindTheUpdateInFlight()
    {
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"))});
        RecipeStore &recipes = store(editor);
        // The handler keeps a reference to this local, so the edits have to be sent before the
        // function returns. One left over would be sent by cleanup when it closes the editor,
        // after the counter is gone.
        int answered = 0;
        backend().on("PUT", solutionPath(QStringLiteral("r1")), [&answered](const RecordedRequest &request) {
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("r1"));
            ++answered;
            // Only the first update is held. Its 3 s run in real time, so advancing the clock by
            // 2.1 s and waiting 300 ms below still find it in flight.
            return reply(200, body).delayed(answered == 1 ? 3000ms : 0ms);
        });
        const auto puts = [this] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))); };
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("2"));
        // Value 3 replaces 2 in the queue, so 2 is not sent at all and two updates are enough for
        // three edits.
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("3"));
        _fx->advance(2100ms);
        // Gives an update sent beside the running one time to arrive, so that the count of 1 below
        // means something.
        QTest::qWait(300);
        QCOMPARE(puts().size(), 1);
        // The pause is over, but the save still waits for its turn behind the first one, and that
        // counts as pending too.
        QVERIFY(recipes.isSavePending(QStringLiteral("st2"), QStringLiteral("r1")));
        QVERIFY(_fx->waitFor([&] { return puts().size() == 2; }));
        QCOMPARE(sentEc(puts().last()), 3.0);
        QTest::qWait(300);
        QCOMPARE(puts().size(), 2);
        // The first reply repeated EC 1 while 3 was waiting. Finding 3 here shows that neither
        // reply put an older value back.
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->ec, 3.0);
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // An edit while the create runs: one create, then one update of the created id, and the
    // edit is still shown. A delete while the create runs deletes the created id.
    void editDuringARunningCreate()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString local = firstRecipeId(editor);
        backend().on("POST", solutionsPath, [](const RecordedRequest &request) {
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("b1"));
            return reply(201, body).delayed(1500ms);
        });
        backend().on("PUT", solutionPath(QStringLiteral("b1")), echoWithId(QStringLiteral("b1"), 200));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", solutionsPath).size() == 1; }));
        // The create has not been answered, so the record still goes by its local id and the edit
        // has to use it.
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("3"));
        _fx->advance(2100ms); // the second save comes while the create still runs
        // The save queued under the local id must go to b1, an id known only from the create's
        // reply. It therefore cannot leave before that reply, and sending it sooner would mean a
        // second create.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).size() == 1; }));
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), 1);
        QCOMPARE(sentEc(backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).first()), 3.0);
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), QStringLiteral("b1"))->ec, 3.0);
    }

    void deleteDuringARunningCreate()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString local = firstRecipeId(editor);
        backend().on("POST", solutionsPath, [](const RecordedRequest &request) {
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("b1"));
            return reply(201, body).delayed(400ms);
        });
        backend().on("DELETE", solutionPath(QStringLiteral("b1")), FakeReply::empty(204));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", solutionsPath).size() == 1; }));
        // The backend can delete only an id it gave out, so the delete has to wait for the create
        // to answer with b1 and then remove that. Dropping the local record alone would leave the
        // created recipe on the backend.
        QVERIFY(runTask(recipes.deleteRecipe(QStringLiteral("st2"), local)));
        QCOMPARE(backend().requestsTo("DELETE", solutionPath(QStringLiteral("b1"))).size(), 1);
        // The record must be gone under both ids: the create's reply comes during the delete and
        // must not bring the recipe back.
        QVERIFY(!recipes.recipe(QStringLiteral("st2"), QStringLiteral("b1")));
        QVERIFY(!recipes.recipe(QStringLiteral("st2"), local));
    }

    // A reply that comes after a newer edit keeps that edit and saves it again.
    void replyNeverReplacesNewerTyping()
    {
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"))});
        RecipeStore &recipes = store(editor);
        backend().on("PUT", solutionPath(QStringLiteral("r1")), [](const RecordedRequest &request) {
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("r1"));
            return reply(200, body).delayed(300ms);
        });
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size() == 1; }));
        // This edit is still in its pause when the first reply comes, and that reply repeats EC 1.
        // The store has to keep 5 and also leave its save waiting, which the second update then
        // proves.
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("5"));
        QTest::qWait(600); // the first reply arrives
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->ec, 5.0);
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size() == 2; }));
        QCOMPARE(sentEc(backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).last()), 5.0);
        QTest::qWait(500); // the second reply, before the fixture goes
    }

    // Failures show the overlay and keep the edit; a failed create leaves the recipe to be
    // created again.
    void failedSavesShowTheOverlay()
    {
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString local = firstRecipeId(editor);
        backend().on("POST", solutionsPath, reply(500, QJsonObject{}));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1.7"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return _fx->resultOverlays() == 1; }));
        // The record is still found under its local id, with the typed EC. Not being synced is
        // what makes its next save a create again.
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), local)->ec, 1.7);
        QVERIFY(!recipes.isSynced(QStringLiteral("st2"), local));
    }

    // A create whose answer was lost may have been made: the stage's recipes are read from the
    // map, and the one the stage did not list, of the values sent, is the recipe made. The
    // recipe is saved (no overlay) and the next edit updates it, so the backend holds it once.
    // A new recipe of other values (someone else's) is not taken: the failure stands and the
    // next edit creates the recipe.
    void failedCreateFindsTheRecipeItMade_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<double>("madeEc"); // of the recipe the backend made
        QTest::addColumn<bool>("taken");
        QTest::newRow("made, then 500") << reply(500, QJsonObject{}) << 1.7 << true;
        // Here there is no status at all, as when the connection breaks. The store cannot know
        // whether the create was carried out, so it has to look just as it does after a 500.
        QTest::newRow("made, then dropped") << FakeReply::dropped() << 1.7 << true;
        // The recipe that turns up has EC 2.0 while 1.7 was sent, so its values do not match and
        // it must not be taken for the one created.
        QTest::newRow("another recipe made") << reply(500, QJsonObject{}) << 2.0 << false;
    }
    void failedCreateFindsTheRecipeItMade()
    {
        QFETCH(FakeReply, answer);
        QFETCH(double, madeEc);
        QFETCH(bool, taken);
        // Of the values the new recipe sends (the stage's pH, the EC typed), listed before.
        const QJsonObject listed = withValue(solutionJson(QStringLiteral("r1"), 1.7), QStringLiteral("ph"), 5.5);
        // r1 has the very values the new recipe will send, EC 1.7 and pH 5.5. Matching by values
        // alone could pick r1, so the search must also leave out what the stage listed before the
        // create.
        ChooseStepController *editor = openUnpublished(QJsonArray{listed});
        RecipeStore &recipes = store(editor);
        const QString local = recipes.addRecipe(QStringLiteral("st2"));
        // The backend as a store: the first create is made and its answer lost, later ones answered.
        auto made = std::make_shared<QJsonArray>();
        // Both handlers share the list through the shared pointer, so a create changes what the
        // map shows when it is read next, and the list lives as long as the handlers do.
        backend().on("POST", solutionsPath, [made, answer, madeEc](const RecordedRequest &request) {
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("b%1").arg(made->size() + 1));
            // Only the first recipe made gets the row's EC. With 1.7 it equals what was sent; with
            // 2.0 it stands for another person's recipe.
            if (made->isEmpty())
                body.insert(QStringLiteral("ec"), madeEc);
            // The recipe is stored before the answer is chosen, so it exists even though the
            // create looks failed. After the append a size of 1 means this was the first create.
            made->append(body);
            return made->size() == 1 ? answer : reply(201, body);
        });
        // Reading the map lists r1 together with whatever has been made so far; this is where the
        // store can find the recipe whose answer was lost.
        backend().on("GET", mapPath(QStringLiteral("m1")), [made, listed](const RecordedRequest &) {
            QJsonArray all{listed};
            for (const QJsonValue &recipe : *made)
                all.append(recipe);
            return reply(200, map(QStringLiteral("m1"), false, recipeStages(all)));
        });
        backend().on("PUT", solutionPath(QStringLiteral("b1")), echoWithId(QStringLiteral("b1"), 200));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1.7"));
        _fx->advance(2100ms);
        // If the recipe made is taken, the record goes on under b1; otherwise it keeps its local
        // id, and the steps below follow whichever it is.
        const QString id = taken ? QStringLiteral("b1") : local;
        QVERIFY(_fx->waitFor([&] { return taken ? recipes.isSynced(QStringLiteral("st2"), id) : _fx->resultOverlays() == 1; }));
        // Lets an overlay that comes late still be counted, above all in the rows that expect
        // none.
        QTest::qWait(200);
        QCOMPARE(_fx->resultOverlays(), taken ? 0 : 1);
        QVERIFY(recipes.recipe(QStringLiteral("st2"), id));
        // r1 must come out untouched, although its values matched the ones sent.
        QVERIFY(recipes.isSynced(QStringLiteral("st2"), QStringLiteral("r1")));
        // The next edit updates the recipe made, or creates it.
        recipes.updateRecipeMeta(QStringLiteral("st2"), id, QStringLiteral("solution_ec"), QStringLiteral("1.8"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] {
            return taken ? backend().requestsTo("PUT", solutionPath(id)).size() == 1 : recipes.isSynced(QStringLiteral("st2"), QStringLiteral("b2"));
        }));
        // When the recipe was taken, the second edit is an update and one create remains. When it
        // was not, the edit creates again, and the fake backend gives that recipe the id b2.
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), taken ? 1 : 2);
        QCOMPARE(made->size(), taken ? 1 : 2);
        // Two either way: r1 and the edited recipe. The recipe with EC 2.0 is on the backend but
        // is not added to the stage.
        QCOMPARE(recipes.recipesForStage(QStringLiteral("st2")).size(), 2);
    }

    // Several recipes edited on a published map: one copy, requests to the copy's ids, and
    // the edits are still shown.
    void publishedMapIsCopiedOnceForRecipeSaves()
    {
        const QJsonObject original = map(QStringLiteral("m1"), true,
                                         recipeStages(QJsonArray{solutionJson(QStringLiteral("r1"))}));
        ChooseStepController *editor = _fx->openEditorOn(original);
        RecipeStore &recipes = store(editor);
        const QString st3Recipe = firstRecipeId(editor, QStringLiteral("st3"));
        // The copy has other ids throughout: r1 of st2 corresponds to c1 of new2, and new3 lists
        // no recipe. Its c1 also has EC 0, so the edits have to be carried over from the
        // original's records.
        QJsonObject copy = map(QStringLiteral("m2"), false,
                               recipeStages(QJsonArray{solutionJson(QStringLiteral("c1"))}, QStringLiteral("new")));
        // The delay keeps the copy running while both saves become due, so the second has to join
        // it and not start another.
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs, reply(201, copy).delayed(200ms));
        backend().on("PUT", solutionPath(QStringLiteral("c1")), echoWithId(QStringLiteral("c1"), 200));
        backend().on("POST", solutionsPath, echoWithId(QStringLiteral("b3"), 201));

        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("2.2"));
        recipes.updateRecipeMeta(QStringLiteral("st3"), st3Recipe, QStringLiteral("solution_ph"), QStringLiteral("6.1"));
        _fx->advance(2100ms);
        // One request of each kind: r1 was stored and has a counterpart in the copy, so it is
        // updated there, while the recipe of st3 existed only locally and is created.
        QVERIFY(_fx->waitFor([&] {
            return backend().requestsTo("PUT", solutionPath(QStringLiteral("c1"))).size() == 1 &&
                   backend().requestsTo("POST", solutionsPath).size() == 1;
        }));
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs).size(), 1);
        // The published map's own recipe must not be written to.
        QCOMPARE(backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size(), 0);
        QCOMPARE(backend().requestsTo("POST", solutionsPath).first().json().toObject().value(QStringLiteral("stage_id")).toString(),
                 QStringLiteral("new3"));
        QCOMPARE(editor->techmap.value()->id, QStringLiteral("m2"));
        // The edit is now found under the copy's stage and recipe ids; the 0 that came with the
        // copy did not replace 2.2.
        QCOMPARE(recipes.recipe(QStringLiteral("new2"), QStringLiteral("c1"))->ec, 2.2);
        QVERIFY(_fx->waitFor([&] { return recipes.recipesForStage(QStringLiteral("new3")).value(0).id == QStringLiteral("b3"); }));
        QCOMPARE(recipes.recipesForStage(QStringLiteral("new3")).first().ph, 6.1);
    }

    // Cancelling a running delete keeps the recipe and shows nothing; a failed delete keeps
    // it and shows the overlay.
    void deleteCancelledOrFailed_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("overlays");
        QTest::newRow("cancelled") << true << 0;
        QTest::newRow("failed") << false << 1;
    }

    void deleteCancelledOrFailed()
    {
        QFETCH(bool, cancel);
        QFETCH(int, overlays);
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"))});
        RecipeStore &recipes = store(editor);
        // The 2 s delay leaves time to cancel while the request is running. In the other row the
        // 500 comes at once.
        backend().on("DELETE", solutionPath(QStringLiteral("r1")), reply(500, QJsonObject{}).delayed(cancel ? 2000ms : 0ms));
        auto deleting = recipes.deleteRecipe(QStringLiteral("st2"), QStringLiteral("r1"));
        // Started runs the task without blocking, which runTask would do, so the test can cancel
        // it halfway.
        Started<bool> started(std::move(deleting));
        // Cancelling makes sense only once the request has left; before that the running delete
        // would not be what is tested.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("DELETE", solutionPath(QStringLiteral("r1"))).size() == 1; }));
        if (cancel)
            recipes.cancelDeleteRecipeRequest(QStringLiteral("st2"), QStringLiteral("r1"));
        QVERIFY(_fx->waitFor([&] { return started.done(); }));
        QVERIFY(!started.value());
        QVERIFY(recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1")));
        // Neither outcome may mark the recipe as changed: it is still as the backend has it.
        QVERIFY(recipes.isSynced(QStringLiteral("st2"), QStringLiteral("r1")));
        QTest::qWait(50);
        QCOMPARE(_fx->resultOverlays(), overlays);
    }

    // Closing the editor sends the edit still waiting: one in its pause at once, one behind the
    // update in flight after that update's reply. A failure then still shows the failure
    // overlay (no editor says so any more).
    void closingSendsWaitingEdits_data()
    {
        QTest::addColumn<bool>("behindAnUpdate");
        QTest::addColumn<int>("status");
        QTest::newRow("in its pause") << false << 200;
        QTest::newRow("in its pause, refused") << false << 500;
        QTest::newRow("behind the update in flight") << true << 200;
    }
    void closingSendsWaitingEdits()
    {
        QFETCH(bool, behindAnUpdate);
        QFETCH(int, status);
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"))});
        RecipeStore &recipes = store(editor);
        backend().on("PUT", solutionPath(QStringLiteral("r1")), echoWithId(QStringLiteral("r1"), status, 600ms));
        const auto puts = [this] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))); };
        // Here an earlier update is put in flight first, its reply 600 ms away, so that the edit
        // below has to queue behind it.
        if (behindAnUpdate) {
            recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("3"));
            _fx->advance(2100ms);
            QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        }
        recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("4"));
        // 500 ms is well inside the pause, so it is the closing and not the clock that sends the
        // edit.
        _fx->advance(500ms);
        _fx->closeEditor();
        QTest::qWait(100);
        QCOMPARE(puts().size(), 1); // behind an update: not before its reply
        // Without an update ahead, the only request already holds 4. With one, the first held 3
        // and a second has to follow its reply.
        QVERIFY(_fx->waitFor([&] { return puts().size() == (behindAnUpdate ? 2 : 1) && sentEc(puts().last()) == 4.0; }));
        QVERIFY(_fx->waitFor([&] { return _fx->resultOverlays() == (status == 200 ? 0 : 1); }));
        // Longer than the 600 ms a reply takes, so the last reply is in, and an extra request or
        // overlay would be seen by the checks below.
        QTest::qWait(800);
        QCOMPARE(puts().size(), behindAnUpdate ? 2 : 1);
        QCOMPARE(_fx->resultOverlays(), status == 200 ? 0 : 1);
    }

    // A published map: the editor closed while the one copy runs, with a recipe save waiting
    // for that copy, or another's waiting for it and this one still in its pause. Each save
    // is sent to the copy once the copy is made, and the map is copied once.
    void closingWhileTheMapIsCopied_data()
    {
        QTest::addColumn<bool>("otherRecipeCopies");
        QTest::newRow("the save waits for the copy") << false;
        QTest::newRow("another save waits for it, this one in its pause") << true;
    }
    void closingWhileTheMapIsCopied()
    {
        QFETCH(bool, otherRecipeCopies);
        const QJsonObject original = map(QStringLiteral("m1"), true,
                                         recipeStages(QJsonArray{solutionJson(QStringLiteral("r1"))}));
        ChooseStepController *editor = _fx->openEditorOn(original);
        RecipeStore &recipes = store(editor);
        const QString st3Recipe = firstRecipeId(editor, QStringLiteral("st3"));
        const QJsonObject copy = map(QStringLiteral("m2"), false,
                                     recipeStages(QJsonArray{solutionJson(QStringLiteral("c1"))}, QStringLiteral("new")));
        const QString copyPath = mapPath(QStringLiteral("m1")) + u"/copy"_qs;
        // The copy takes 800 ms, long enough for the editor to close while it runs.
        backend().on("POST", copyPath, reply(201, copy).delayed(800ms));
        backend().on("PUT", solutionPath(QStringLiteral("c1")), echoWithId(QStringLiteral("c1"), 200));
        backend().on("POST", solutionsPath, echoWithId(QStringLiteral("b3"), 201));
        if (otherRecipeCopies)
            recipes.updateRecipeMeta(QStringLiteral("st3"), st3Recipe, QStringLiteral("solution_ph"), QStringLiteral("6.1"));
        else
            recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("2.2"));
        // Ends the pause of the first edit, whose save starts the copy. In the second row that is
        // the recipe of st3, and r1 is edited only afterwards, so its pause is still running when
        // the editor closes.
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", copyPath).size() == 1; }));
        if (otherRecipeCopies)
            recipes.updateRecipeMeta(QStringLiteral("st2"), QStringLiteral("r1"), QStringLiteral("solution_ec"), QStringLiteral("2.2"));
        _fx->closeEditor();
        // The editor is gone, yet the save must wait for the copy to learn that r1 is c1 there.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("c1"))).size() == 1; }));
        QCOMPARE(sentEc(backend().requestsTo("PUT", solutionPath(QStringLiteral("c1"))).first()), 2.2);
        if (otherRecipeCopies) {
            QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", solutionsPath).size() == 1; }));
            QCOMPARE(backend().requestsTo("POST", solutionsPath).first().json().toObject().value(QStringLiteral("stage_id")).toString(),
                     QStringLiteral("new3"));
        }
        QTest::qWait(500);
        QCOMPARE(backend().requestsTo("POST", copyPath).size(), 1);
        QCOMPARE(backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size(), 0);
        // In the first row the recipe of st3 was never edited, so closing must not create it.
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), otherRecipeCopies ? 1 : 0);
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // A new recipe edited again while its create runs, and the editor closed before the create
    // answers (the edit's pause over, or not yet): the edit is sent as an update of the
    // recipe the create made, once, and nothing is created twice.
    void closingWhileTheCreateRunsSendsTheLaterEdit_data()
    {
        QTest::addColumn<bool>("pauseOver");
        QTest::newRow("the later edit's pause over") << true;
        QTest::newRow("the later edit still in its pause") << false;
    }
    void closingWhileTheCreateRunsSendsTheLaterEdit()
    {
        QFETCH(bool, pauseOver);
        ChooseStepController *editor = openUnpublished();
        RecipeStore &recipes = store(editor);
        const QString local = firstRecipeId(editor);
        // The 600 ms keep the create unanswered until the editor has closed.
        backend().on("POST", solutionsPath, echoWithId(QStringLiteral("b1"), 201, 600ms));
        backend().on("PUT", solutionPath(QStringLiteral("b1")), echoWithId(QStringLiteral("b1"), 200));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("1"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("POST", solutionsPath).size() == 1; }));
        recipes.updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("2"));
        // With the pause over, the edit's save is already queued behind the create when the editor
        // closes; otherwise closing has to send the edit itself. Both ways must end in the same
        // single update.
        if (pauseOver)
            _fx->advance(2100ms);
        _fx->closeEditor();
        // The id b1 comes with a reply that arrives after the editor has closed, so the waiting
        // save has to take it up without the editor.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).size() == 1; }));
        QCOMPARE(sentEc(backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).first()), 2.0);
        // Time for a doubled request to appear before the counts are taken.
        QTest::qWait(300);
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), 1);
        QCOMPARE(backend().requestsTo("PUT", solutionPath(QStringLiteral("b1"))).size(), 1);
    }

    // An EC typed, typed again while its save runs, the editor closed and opened again before
    // the last reply (it reads the recipe as the first save left it): the editor opened again
    // takes the replies still to come and shows what the backend ends holding.
    void reopenedEditorTakesTheLastReply_data()
    {
        QTest::addColumn<bool>("created");
        QTest::newRow("a stored recipe") << false;
        QTest::newRow("a recipe being created") << true;
    }
    void reopenedEditorTakesTheLastReply()
    {
        QFETCH(bool, created);
        const QJsonArray stored = created ? QJsonArray{} : QJsonArray{solutionJson(QStringLiteral("r1"))};
        ChooseStepController *editor = openUnpublished(stored);
        // For a stored recipe this is r1 itself, otherwise the local id; the edits below work with
        // either.
        const QString local = firstRecipeId(editor);
        const QString id = created ? QStringLiteral("b1") : QStringLiteral("r1");
        backend().on("POST", solutionsPath, echoWithId(id, 201, 600ms));
        backend().on("PUT", solutionPath(id), echoWithId(id, 200, 600ms));
        store(editor).updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("2.333"));
        _fx->advance(2100ms);
        // The first save is a create or an update depending on the row, and this looks up the
        // matching requests.
        const auto first = [&] { return backend().requestsTo(created ? "POST" : "PUT", created ? solutionsPath : solutionPath(id)); };
        QVERIFY(_fx->waitFor([&] { return first().size() == 1; }));
        // The clock is not moved after this edit, so closing the editor is what sends it.
        store(editor).updateRecipeMeta(QStringLiteral("st2"), local, QStringLiteral("solution_ec"), QStringLiteral("2.343"));
        _fx->closeEditor();
        // The map now lists the recipe with the first value, under the id the create gives,
        // although the editor that closed has not yet seen that reply.
        ChooseStepController *again = openUnpublished(QJsonArray{solutionJson(id, 2.333)});
        QCOMPARE(store(again).recipe(QStringLiteral("st2"), id)->ec, 2.333);
        const auto last = [&] { return backend().requestsTo("PUT", solutionPath(id)); };
        // In the row of a stored recipe both saves go to this same path, so the value of the
        // latest one is checked and not just the number of requests.
        QVERIFY(_fx->waitFor([&] { return !last().isEmpty() && sentEc(last().last()) == 2.343; }));
        QVERIFY(_fx->waitFor([&] { return store(again).recipe(QStringLiteral("st2"), id)->ec == 2.343; }));
        QTest::qWait(300);
        // The reply of the running create must find the recipe already listed; adding it again
        // would make two.
        QCOMPARE(store(again).recipesForStage(QStringLiteral("st2")).size(), 1);
        QCOMPARE(store(again).recipe(QStringLiteral("st2"), id)->ec, 2.343);
        QCOMPARE(backend().requestsTo("POST", solutionsPath).size(), created ? 1 : 0);
    }

    // On lanes that outlive the editor (the inner page's): an EC typed, the editor closed while
    // its save is held, opened again (it reads the recipe as the backend held it). Typed into
    // again, its save waits for the first reply and the backend ends with the last value;
    // left untouched, it shows what the first save stored when that reply comes.
    void reopenedEditorJoinsTheRecipeLane_data()
    {
        QTest::addColumn<bool>("typedAgain");
        QTest::newRow("typed into again") << true;
        QTest::newRow("left untouched") << false;
    }
    void reopenedEditorJoinsTheRecipeLane()
    {
        QFETCH(bool, typedAgain);
        auto lanes = std::make_shared<SaveLanes>();
        // Each editor that asks gets these same lanes, so a save started by the first editor is
        // still ahead in the queue when the second one saves the recipe.
        TechMapHooks::installed().innerPageSaveLanes = [lanes] { return lanes; };
        const QString r1 = QStringLiteral("r1");
        const QString st2 = QStringLiteral("st2");
        // Stands for what the backend holds: the handler overwrites it with each update in the
        // order they arrive. It is captured by reference, so the updates must be over before the
        // test returns.
        double stored = 0;
        backend().on("PUT", solutionPath(r1), [&stored](const RecordedRequest &request) {
            stored = sentEc(request);
            QJsonObject body = request.json().toObject();
            body.insert(QStringLiteral("id"), QStringLiteral("r1"));
            return reply(200, body).delayed(800ms);
        });
        const auto puts = [this, &r1] { return backend().requestsTo("PUT", solutionPath(r1)); };
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(r1)});
        store(editor).updateRecipeMeta(st2, r1, QStringLiteral("solution_ec"), QStringLiteral("3"));
        _fx->advance(2100ms);
        QVERIFY(_fx->waitFor([&] { return puts().size() == 1; }));
        _fx->closeEditor();
        ChooseStepController *again = openUnpublished(QJsonArray{solutionJson(r1)});
        // The map was read before the first save took effect, so the editor starts from 0 and can
        // learn the 3 only from that save's reply.
        QCOMPARE(store(again).recipe(st2, r1)->ec, 0.0);
        if (typedAgain) {
            store(again).updateRecipeMeta(st2, r1, QStringLiteral("solution_ec"), QStringLiteral("5"));
            _fx->advance(2100ms);
            QTest::qWait(100);
            QCOMPARE(puts().size(), 1); // behind the first save, not beside it
            QVERIFY(store(again).isSavePending(st2, r1));
        }
        // Typed again, 5 must be the last value everywhere. Untouched, the 3 of the first editor
        // has to appear, and no second update may go out, as the store's old 0 would overwrite it.
        const double last = typedAgain ? 5.0 : 3.0;
        QVERIFY(_fx->waitFor([&] { return puts().size() == (typedAgain ? 2 : 1) && sentEc(puts().last()) == last; }));
        QVERIFY(_fx->waitFor([&] { return !store(again).isSavePending(st2, r1) && store(again).recipe(st2, r1)->ec == last; }));
        // Longer than a reply's 800 ms, so an update sent too many would have come in by now.
        QTest::qWait(1000);
        QCOMPARE(puts().size(), typedAgain ? 2 : 1);
        QCOMPARE(stored, last);
        QCOMPARE(store(again).recipe(st2, r1)->ec, last);
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // Deleting a tank saves at once; deleting the last row of tank A renames B to A.
    void tanks()
    {
        ChooseStepController *editor = openUnpublished(QJsonArray{solutionJson(QStringLiteral("r1"))});
        RecipeStore &recipes = store(editor);
        backend().on("PUT", solutionPath(QStringLiteral("r1")), echoWithId(QStringLiteral("r1"), 200));
        recipes.addTank(QStringLiteral("st2"), QStringLiteral("r1"));
        recipes.addTank(QStringLiteral("st2"), QStringLiteral("r1"));
        recipes.addTank(QStringLiteral("st2"), QStringLiteral("r1"));
        // A tank just added holds a blank row, which is nothing to save yet.
        QVERIFY(!recipes.isSavePending(QStringLiteral("st2"), QStringLiteral("r1")));
        auto tanks = recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        QCOMPARE(tanks.size(), 3);
        recipes.deleteTankItem(QStringLiteral("st2"), QStringLiteral("r1"), tanks[0].id, tanks[0].items.first().id);
        // The list read before is a copy and still shows three tanks, so it is read again.
        tanks = recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        QCOMPARE(tanks.size(), 2);
        QVERIFY(tanks[0].name.endsWith(QStringLiteral(" A")));
        QVERIFY(tanks[1].name.endsWith(QStringLiteral(" B")));
        // Deleting a row, even the one that takes its tank along, waits for the usual pause,
        // unlike deleting a tank below.
        QVERIFY(recipes.isSavePending(QStringLiteral("st2"), QStringLiteral("r1")));
        recipes.deleteTank(QStringLiteral("st2"), QStringLiteral("r1"), tanks[0].id);
        QVERIFY(!recipes.isSavePending(QStringLiteral("st2"), QStringLiteral("r1")));
        // The clock has not been moved, so this request comes from the tank's deletion alone, and
        // the save that was waiting has gone into it. The tank left is empty and thus not in the
        // body; the echoed reply has fewer tanks than the store, which by the tank rule keeps the
        // local one.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", solutionPath(QStringLiteral("r1"))).size() == 1; }));
        // An amount that is no number keeps the old one.
        const SolutionTankModel left = recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.first();
        recipes.updateTankItemAmount(QStringLiteral("st2"), QStringLiteral("r1"), left.id, left.items.first().id, QStringLiteral("3"));
        recipes.updateTankItemAmount(QStringLiteral("st2"), QStringLiteral("r1"), left.id, left.items.first().id, QStringLiteral("x"));
        QCOMPARE(recipes.recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.first().items.first().amountKg, std::optional(3.0));
    }
};

ZELVANE_TEST_MAIN(RecipesTest)

} // namespace recipes_test

#include "recipes_test.moc"
