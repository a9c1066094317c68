/*
 * Tests that drive two page controllers against a fake backend and navigator, checking which
 * requests a save sends, what it stores and which route is left on top. Each test scripts the
 * backend's replies, opens a page over the editor route, changes its field and runs the save to
 * its end. The fixture's backend and navigator are shared by the helper and the tests, so replies
 * have to be registered before the save that uses them.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "common/utils/routes/route_names.h"
#include "tech_maps/application/diseases_and_pests/diseases_and_pests_detailed_page_controller.h"
#include "tech_maps/application/techmap_name/change_techmap_name_page_controller.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <functional>

namespace map_item_pages_test {

using namespace techmap_json;

// The map's name page and the diseases-and-pests text of a stage.
class MapItemPagesTest : public TechMapsTestCase {
    Q_OBJECT

    // The page opens over the editor under its own route's name, which it closes by.
    template<typename Page>
    Page *openPage(std::unique_ptr<Page> page, const QString &route)
    {
        // The editor route goes in first, because the tests recognise a closed page by the
        // navigator being back on "/editor".
        _fx->pushPage(QStringLiteral("/editor"));
        _fx->pushPage(route);
        // Ownership moves to the registry; the tests keep only the raw pointer it returns.
        return ControllerRegistry::instance().put(std::move(page));
    }

    using Save = std::function<QCoro::Task<>()>;
    // Opens one of the map's item pages on an unpublished map whose save fails once, then
    // stores; returns its save, the field already changed.
    using Opening = std::function<Save(MapItemPagesTest &)>;

private slots:
    // Saving a name that differs only by surrounding spaces closes the page without any request.
    void unchangedNameSendsNothing()
    {
        const TechmapModel map = TechmapModel::fromJson(techmap_json::map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1)));
        auto *page = openPage(std::make_unique<ChangeTechmapNamePageController>(map, TechMapsFixture::retry()), RouteName::changeTechmapNamePage);
        page->setNameText(QStringLiteral("  Tomato plan "));
        runTask(page->onSaveTap());
        QVERIFY(backend().requests().isEmpty());
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/editor"));

        // A name of nothing but spaces is rejected through the validity flag, with no save run.
        page->setNameText(QStringLiteral("   "));
        QVERIFY(!page->isNameValid.value());
    }

    // A published map is renamed on its copy; the page closes with the saved map.
    void publishedMapIsRenamedOnItsCopy()
    {
        const QJsonObject original = techmap_json::map(QStringLiteral("m1"), true, stages(QStringLiteral("st"), 1));
        QJsonObject copy = techmap_json::map(QStringLiteral("m2"), false, stages(QStringLiteral("cp"), 1));
        // The copy's reply is registered before the new name is inserted, so the POST is answered
        // with the old name and only the PUT with the new one.
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs, reply(201, copy));
        copy.insert(QStringLiteral("name"), QStringLiteral("Tomato, late"));
        backend().on("PUT", mapPath(QStringLiteral("m2")), reply(200, copy));
        auto *page = openPage(std::make_unique<ChangeTechmapNamePageController>(TechmapModel::fromJson(original), TechMapsFixture::retry()),
                              RouteName::changeTechmapNamePage);

        page->setNameText(QStringLiteral("Tomato, late"));
        runTask(page->onSaveTap());

        // The rename has to reach the copy exactly once and leave the published original
        // untouched.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m2"))).size(), 1);
        QVERIFY(backend().requestsTo("PUT", mapPath(QStringLiteral("m1"))).isEmpty());
        // The scripted reply carries the new name whatever was sent, so the request body is
        // checked separately.
        QCOMPARE(backend().requestsTo("PUT", mapPath(QStringLiteral("m2"))).first().json()[QStringLiteral("name")].toString(),
                 QStringLiteral("Tomato, late"));
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/editor"));
    }

    // Save stores the text as the stage's treatments, on the copy of a published map, and
    // the open map editor takes the saved stage.
    void diseasesAreStoredWithTheStage()
    {
        // The two id prefixes tell original and copy apart: the page opens on the second stage of
        // "m1", but its save must go to "new2", the stage at the same place in "m2".
        const QJsonArray oldStages = stages(QStringLiteral("st"), 2);
        const QJsonArray newStages = stages(QStringLiteral("new"), 2);
        ChooseStepController *editor = _fx->openEditorOn(techmap_json::map(QStringLiteral("m1"), true, oldStages));
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs, reply(201, techmap_json::map(QStringLiteral("m2"), false, newStages)));
        QJsonObject saved = newStages.at(1).toObject();
        saved.insert(QStringLiteral("ppps"), QStringLiteral("Whitefly"));
        backend().on("PUT", QStringLiteral("/farm/api/v1/stages/new2"), reply(200, saved));
        const TechmapModel map = *editor->techmap.value();
        auto *page = openPage(std::make_unique<DiseasesAndPestsDetailedPageController>(map, map.stages->at(1), TechMapsFixture::retry()),
                              RouteName::diseasesAndPestsDetailedPage);
        // Nothing has been edited yet, so there is nothing to save.
        QVERIFY(!page->canSave.value());

        page->setText(QStringLiteral("  Whitefly "));
        runTask(page->save());

        const auto puts = backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/stages/new2"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().json()[QStringLiteral("ppps")].toString(), QStringLiteral("Whitefly"));
        // The editor was opened on "m1"; after the save it has to hold the copy, including the new
        // text in the stage at index 1.
        QCOMPARE(editor->techmap.value()->id, QStringLiteral("m2"));
        QCOMPARE(editor->techmap.value()->stages->at(1).ppps, QStringLiteral("Whitefly"));
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/editor"));
    }

    // Saved on the retry while the failure box of the first try still stands over the page:
    // the page closes, the box with it, and the editor below is shown.
    void savedOnTheRetryUnderTheFailureBoxClosesThePage_data()
    {
        // The column holds a function instead of finished data, because Qt Test calls this method
        // before the per-row init. Replies and pages are therefore set up only when the test body
        // calls it.
        QTest::addColumn<Opening>("open");
        QTest::newRow("map name") << Opening([](MapItemPagesTest &test) -> Save {
            QJsonObject map = techmap_json::map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 1));
            QJsonObject renamed = map;
            renamed.insert(QStringLiteral("name"), QStringLiteral("Tomato, late"));
            // The replies are used in order: the first PUT gets 500, the second 200 with the new
            // name.
            test.backend().on("PUT", mapPath(QStringLiteral("m1")), QList<FakeReply>{reply(500, QJsonObject{}), reply(200, renamed)});
            auto *page = test.openPage(std::make_unique<ChangeTechmapNamePageController>(TechmapModel::fromJson(map), TechMapsFixture::retry()),
                                       RouteName::changeTechmapNamePage);
            page->setNameText(QStringLiteral("Tomato, late"));
            // The page pointer is captured by value, since the returned function outlives this one
            // and is called twice.
            return [page] { return page->onSaveTap(); };
        });
        QTest::newRow("diseases and pests") << Opening([](MapItemPagesTest &test) -> Save {
            const TechmapModel map = TechmapModel::fromJson(techmap_json::map(QStringLiteral("m1"), false, stages(QStringLiteral("st"), 2)));
            QJsonObject saved = stages(QStringLiteral("st"), 2).at(1).toObject();
            saved.insert(QStringLiteral("ppps"), QStringLiteral("Whitefly"));
            // The map is unpublished, so no copy is scripted and the stage is stored under its own
            // id, "st2" for index 1.
            test.backend().on("PUT", QStringLiteral("/farm/api/v1/stages/st2"), QList<FakeReply>{reply(500, QJsonObject{}), reply(200, saved)});
            auto *page = test.openPage(std::make_unique<DiseasesAndPestsDetailedPageController>(map, map.stages->at(1), TechMapsFixture::retry()),
                                       RouteName::diseasesAndPestsDetailedPage);
            page->setText(QStringLiteral("Whitefly"));
            return [page] { return page->save(); };
        });
    }

    void savedOnTheRetryUnderTheFailureBoxClosesThePage()
    {
        QFETCH(Opening, open);
        const Save save = open(*this);
        // Read after opening, so the same body serves both rows whichever route their page uses.
        const QString pageRoute = _fx->navigator->currentRoute();
        runTask(save());
        // Waits for the failure box, so that the second save really runs beneath it; nothing
        // dismisses the box in between.
        QVERIFY(_fx->waitFor([this] { return _fx->resultOverlays() == 1; }));
        // A failed save must leave the page open.
        QCOMPARE(_fx->navigator->currentRoute(), pageRoute);
        runTask(save());
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/editor"));
        // The check above sees only the top route; this one also rules out the page lingering
        // lower in the stack.
        QVERIFY(!_fx->navigator->stack().contains(pageRoute));
    }

    void diseasesPageWithoutAStageCannotSave()
    {
        auto *page = openPage(std::make_unique<DiseasesAndPestsDetailedPageController>(), RouteName::diseasesAndPestsDetailedPage);
        // Text is entered so that the missing stage, not an unchanged field, is what keeps saving
        // disabled.
        page->setText(QStringLiteral("Mildew"));
        QVERIFY(!page->canSave.value());
        // The save is called directly despite the flag, so it has to refuse by itself and send
        // nothing.
        runTask(page->save());
        QVERIFY(backend().requests().isEmpty());
    }
};

ZELVANE_TEST_MAIN(MapItemPagesTest)

} // namespace map_item_pages_test

#include "map_item_pages_test.moc"
