/*
 * Runs the subtype, shelving, water container and generator steps of the wizard against a fake
 * backend and a navigator that records opened routes. A test usually opens a step by its route,
 * sets properties on the controller as the page would, runs the task behind the button, and then
 * checks the requests and the last route. The draft and the navigation mode travel in the route
 * arguments: with registration the draft is carried forward until the generator step posts it, and
 * with fromInnerPage a changed step is sent at once as a PUT. Tests that expect a PUT call
 * echoUpdates beforehand, so that it has an answer.
 */
#include "wizard_fixture.h"

#include "wizard/co2_generator_controller.h"
#include "wizard/growing_area_changes.h"
#include "wizard/shelving_controller.h"
#include "wizard/subtype_of_warmhouse_controller.h"
#include "wizard/water_container_controller.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

// Lets Qt Test carry an optional count through the option column of tankOptions.
Q_DECLARE_METATYPE(std::optional<int>)

class EquipmentStepsTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture for each test keeps recorded requests and opened routes from being counted in
    // the next one.
    void init() { _fixture = std::make_unique<WizardFixture>(); }
    void cleanup() { _fixture.reset(); }

    // The button says "save" only while the choice differs from the stored subtype. Picking hotbed
    // and then standardWarmhouse again ends with no changes, because the comparison is with the
    // starting value and not with the last click.
    void subtypeChangeIsSavedAndChoosingBackClearsIt()
    {
        _fixture->echoUpdates();
        auto *step = open<SubtypeOfWarmhouseController>(u"/subtypeOfWarmhousePage"_qs, storedDraft(),
                                                        WarmhouseNavigation::fromInnerPage);
        QCOMPARE(step->buttonLabelKey(), u"next_warmhouse_iteration"_qs);
        step->selectedSubtype = GrowingAreaSubtype::hotbed;
        QCOMPARE(step->buttonLabelKey(), u"save"_qs);
        step->selectedSubtype = GrowingAreaSubtype::standardWarmhouse;
        QVERIFY(!step->hasChanges.value());

        step->selectedSubtype = GrowingAreaSubtype::hotbed;
        runTask(step->moveToShelvingPage());
        QCOMPARE(_fixture->puts().size(), 1);
        QCOMPARE(_fixture->puts().first().json().toObject().value(u"subtype"_qs).toString(), u"hotbed"_qs);
        QCOMPARE(_fixture->opened.last().name, u"/fillSizes"_qs);
        // After the save the starting value moves to hotbed, so the subtype just stored is the new
        // base for comparison.
        QCOMPARE(step->initialSubtype, std::optional(GrowingAreaSubtype::hotbed));
    }

    // In registration even a changed subtype keeps the "next" label and sends nothing. The choice
    // must reach the following page inside the draft of its route arguments, or it would be lost.
    void creationNeverSends()
    {
        auto *step = open<SubtypeOfWarmhouseController>(u"/subtypeOfWarmhousePage"_qs, GrowingAreaDraftModel{},
                                                        WarmhouseNavigation::registration);
        step->selectedSubtype = GrowingAreaSubtype::industrialWarmhouse;
        QCOMPARE(step->buttonLabelKey(), u"next_warmhouse_iteration"_qs);
        runTask(step->moveToShelvingPage());
        QCOMPARE(_fixture->backend->backend.requests().size(), 0);
        QCOMPARE(WizardArguments::read(_fixture->opened.last().arguments).draft->subtype,
                 std::optional(GrowingAreaSubtype::industrialWarmhouse));
    }

    void noShelvingSendsZeroTiers()
    {
        _fixture->echoUpdates();
        auto *step = open<ShelvingController>(u"/shelvingPage"_qs, storedDraft(), WarmhouseNavigation::fromInnerPage);
        QCOMPARE(step->hasShelving.value(), std::optional(true));
        QCOMPARE(step->tiers.value(), 3);
        // Opening the wheel has to load the current count as the pending one; otherwise confirming
        // without a turn would replace the 3 stored tiers.
        step->beginCountSelection();
        step->updateAmountOfTiers(); // the wheel's select button without turning
        QCOMPARE(step->tiers.value(), 3);
        // Switching shelving off is enough: the request carries tiers_count 0 although the count
        // was 3 a moment before.
        step->hasShelving = false;
        runTask(step->moveToWaterContainerPage());
        QCOMPARE(_fixture->puts().size(), 1);
        QCOMPARE(_fixture->puts().first().json().toObject().value(u"tiers_count"_qs).toInt(), 0);
        QCOMPARE(_fixture->opened.last().name, u"/waterContainerPage"_qs);
    }

    // The wheel's lowest choice is one tier, so confirming it from zero gives 1. This needs no
    // draft or route, and the controller is built directly.
    void wheelOnZeroTiersSelectsOne()
    {
        ShelvingController step;
        step.beginCountSelection();
        step.updateAmountOfTiers();
        QCOMPARE(step.tiers.value(), 1);
    }

    // The radio option and the real count are separate values. A stored 7 selects option 5, the
    // one for another quantity, while tanks must still say 7; a stored 0 selects no option at all.
    void tankOptions_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<std::optional<int>>("option");
        QTest::newRow("none") << 0 << std::optional<int>();
        QTest::newRow("three") << 3 << std::optional<int>(3);
        QTest::newRow("seven is another quantity") << 7 << std::optional<int>(5);
    }

    void tankOptions()
    {
        QFETCH(int, stored);
        QFETCH(std::optional<int>, option);
        GrowingAreaDraftModel draft = storedDraft();
        draft.tanksCount = stored;
        auto *step = open<WaterContainerController>(u"/waterContainerPage"_qs, draft, WarmhouseNavigation::fromInnerPage);
        QCOMPARE(step->selectedTanksOption.value(), option);
        QCOMPARE(step->tanks.value(), stored);
    }

    // Choosing another quantity changes no number by itself: the 2 from the earlier radio stays
    // until the wheel's pending count of 12 is confirmed, and then the draft takes it.
    void otherQuantityKeepsTheLastCount()
    {
        auto *step = open<WaterContainerController>(u"/waterContainerPage"_qs, storedDraft(), WarmhouseNavigation::fromInnerPage);
        step->selectByRadio(2);
        QCOMPARE(step->tanks.value(), 2);
        QCOMPARE(step->draft.value().tanksCount, std::optional(2));
        step->selectByRadio(WaterContainerController::otherQuantity);
        QCOMPARE(step->tanks.value(), 2);
        step->pendingCount = 12;
        step->updateAmountOfTanks(false);
        QCOMPARE(step->draft.value().tanksCount, std::optional(12));
    }

    // The first confirm creates the area, and the id from the reply turns later confirms into
    // updates. Without that id, going back and confirming again would create a second area.
    void creationPostsOnceThenUpdates()
    {
        QJsonObject created = WizardFixture::storedArea(u"New"_qs);
        created.insert(u"has_co2_generator"_qs, true);
        _fixture->backend->backend.on("POST", u"/farm/api/v1/growing-areas"_qs, FakeReply::json(201, created));
        _fixture->echoUpdates();
        QList<GrowingAreaModel> announced;
        connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::created, this,
                [&](const GrowingAreaModel &model) { announced.append(model); });

        GrowingAreaDraftModel draft;
        draft.name = u"New"_qs;
        draft.companyId = u"c1"_qs;
        // An earlier step is kept open on purpose. Its own draft has no id yet, and the check
        // further down needs it to learn the id from a creation made by another controller.
        auto *shelving = open<ShelvingController>(u"/shelvingPage"_qs, draft, WarmhouseNavigation::registration);
        auto *step = open<CO2GeneratorController>(u"/theCO2GeneratorPage"_qs, draft, WarmhouseNavigation::registration);
        step->usesCo2Generator = true;
        runTask(step->confirm());

        QCOMPARE(_fixture->posts().size(), 1);
        const QJsonObject body = _fixture->posts().first().json().toObject();
        QCOMPARE(body.value(u"has_co2_generator"_qs).toBool(), true);
        QCOMPARE(body.value(u"location"_qs).toObject().value(u"lat"_qs).toDouble(), 0.0);
        QCOMPARE(_fixture->opened.last().name, u"/searchCrops"_qs);
        // What the crop search will read: the stored area, planting a new section.
        const std::optional<CropSearchArguments> search = CropSearchArguments::read(_fixture->opened.last().arguments);
        // QVERIFY leaves the test when the optional is empty, so the lines below may dereference
        // it.
        QVERIFY(search);
        QCOMPARE(search->growingArea.id, WizardFixture::areaId);
        QCOMPARE(search->sectionNavigation, SectionNavigation::create);
        QCOMPARE(search->navigationType, WarmhouseNavigation::registration);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(shelving->draft.value().id, std::optional<QString>(WizardFixture::areaId));

        _fixture->navigator->back(); // back from the crop search, and confirm again
        runTask(step->confirm());
        // Still one POST after two confirms; the second one became the single PUT.
        QCOMPARE(_fixture->posts().size(), 1);
        QCOMPARE(_fixture->puts().size(), 1);
    }

    // A 500 reply must leave no trace of a creation: the second confirm is again a POST, loading
    // has ended so that the button can be used, and the page has not moved on.
    void failedCreationStaysAndTriesAgain()
    {
        _fixture->backend->backend.on("POST", u"/farm/api/v1/growing-areas"_qs, FakeReply::json(500, QJsonObject{}));
        auto *step = open<CO2GeneratorController>(u"/theCO2GeneratorPage"_qs, GrowingAreaDraftModel{},
                                                  WarmhouseNavigation::registration);
        runTask(step->confirm());
        runTask(step->confirm());
        QCOMPARE(_fixture->posts().size(), 2);
        QVERIFY(!step->isLoading.value());
        QCOMPARE(_fixture->navigator->currentRoute(), u"/theCO2GeneratorPage"_qs);
    }

    void editWithoutChangeReturnsToTheInnerPage()
    {
        // Opened first so that there is an inner page underneath for the step to return to.
        _fixture->navigator->toNamed(u"/innerPage"_qs);
        auto *step = open<CO2GeneratorController>(u"/theCO2GeneratorPage"_qs, storedDraft(), WarmhouseNavigation::fromInnerPage);
        QCOMPARE(step->usesCo2Generator.value(), std::optional(false));
        runTask(step->confirm());
        // The stored answer is already false and nothing was changed, so confirm goes back without
        // a request.
        QCOMPARE(_fixture->backend->backend.requests().size(), 0);
        QCOMPARE(_fixture->navigator->currentRoute(), u"/innerPage"_qs);
    }

private:
    // T must be the controller that the route registers. The lookup comes after toNamed because
    // opening the page is what puts it in the registry, and the pointer returned is not the
    // caller's to delete.
    template<typename T>
    T *open(const QString &route, const GrowingAreaDraftModel &draft, WarmhouseNavigation navigation)
    {
        _fixture->navigator->toNamed(route, WizardArguments::of(draft, navigation));
        return ControllerRegistry::instance().find<T>();
    }

    std::unique_ptr<WizardFixture> _fixture;
};

// A plain function instead of a main of its own lets a shared runner call this class; a result
// other than zero means that a test failed.
int runEquipmentStepsTest(int argc, char **argv)
{
    EquipmentStepsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "equipment_steps_test.moc"
