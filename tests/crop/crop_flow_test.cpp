/*
 * Calls the crop page controllers the way their pages would and checks what comes out: the
 * requests recorded by the fake backend, the values the controllers publish, and the route and
 * arguments left in the navigator. Free helpers build the JSON replies and argument maps. A test
 * registers its replies and hooks, prepares the page stack, puts a controller in the registry and
 * then works on it. That order matters, because TechmapController sends its list request without a
 * further call. Controller delays are stepped over with advance(), while replies are awaited with
 * waitFor() or runTask(). The hooks in CropHooks::installed() outlive a single test, so they are
 * emptied in between.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "app/crop_wiring.h"
#include "crop/application/cultivation_technology_page_controller.h"
#include "crop/application/kinds_search_controller.h"
#include "crop/application/section_name_page_controller.h"
#include "crop/application/techmap_controller.h"
#include "crop/crop_hooks.h"
#include "platform/async/launch.h"
#include "tech_maps/application/additional_techmap_data_cache_controller.h"

#include <QJsonArray>
#include <QTest>

namespace crop_flow_test {

namespace {

// A reply is registered and its requests are counted under the same method and path, so both sides
// share these constants and cannot drift apart.
const QString varietiesPath = QStringLiteral("/farm/api/v1/varieties");
const QString selectionPath = QStringLiteral("/farm/api/v1/techmaps/selection");
// POST on this path creates a section. A rename uses PUT with the section id appended, for example
// /farm/api/v1/sections/s1.
const QString sectionsPath = QStringLiteral("/farm/api/v1/sections");
const QString companiesPath = QStringLiteral("/auth/api/v1/companies");

// Builds a variety reply as a bare array, not wrapped in an object as the map and company replies
// are. The prefix goes into id and title, so a row shows which request brought it: "first" with 20
// gives the ids first0 to first19. A count of 0 gives an empty array.
QJsonArray varietyPage(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), prefix + QString::number(i)},
                                {QStringLiteral("title"), prefix + QStringLiteral(" variety ") + QString::number(i)},
                                {QStringLiteral("crop_id"), QStringLiteral("tomato")}});
    return list;
}

// The id "a1" is what later checks look for in the handed-on arguments and in the body of the
// section POST, so changing it here means changing those too.
GrowingAreaModel area()
{
    GrowingAreaModel model;
    model.id = QStringLiteral("a1");
    model.name = QStringLiteral("North house");
    return model;
}

// The blanks around the title are deliberate: the search field must show them unchanged, while the
// proposed section name must come out as "Cherry". Passing std::nullopt gives a variety without a
// crop, which drops crop_id from the selection query.
VarietyModel cherry(std::optional<QString> cropId = QStringLiteral("tomato"))
{
    return VarietyModel{.id = QStringLiteral("v1"), .cropId = std::move(cropId), .title = QStringLiteral("  Cherry  ")};
}

// Packs the flow into the QVariantMap that the controllers take in their constructors. A test can
// insert further keys, such as "technology" or "backToMainMenuOnPop", before it passes the map on.
QVariantMap flow(std::optional<VarietyModel> variety = std::nullopt, bool fromInnerPage = true)
{
    CropFlowArguments arguments;
    arguments.navigationType = fromInnerPage ? WarmhouseNavigation::fromInnerPage : WarmhouseNavigation::registration;
    arguments.growingArea = area();
    arguments.variety = std::move(variety);
    return arguments.toMap();
}

// Leaves navigationType, section and stage at their defaults. The caller fills in what its case
// needs: a stage id for a new section, also a section for a rename, and registration for the
// wizard.
SectionNameArguments named(const GrowingAreaModel &growingArea, const VarietyModel &variety)
{
    SectionNameArguments arguments;
    arguments.growingArea = growingArea;
    arguments.variety = variety;
    return arguments;
}

// One row of the selection reply. The company_id varies by caller while original_company_id stays
// "c0", so the two ids differ in the rows built here.
QJsonObject listedMap(const QString &id, const QString &companyId, bool published)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Plan ") + id},
            {QStringLiteral("company_id"), companyId},
            {QStringLiteral("original_company_id"), QStringLiteral("c0")},
            {QStringLiteral("is_published"), published},
            {QStringLiteral("variety"), QJsonObject{{QStringLiteral("id"), QStringLiteral("v1")},
                                                    {QStringLiteral("is_generic"), false},
                                                    {QStringLiteral("features"), QJsonArray{}}}}};
}

// The server's answer after a create or rename. It nests variety, stage and techmap as objects,
// unlike the request body, which carries flat variety_id and stage_id strings, so the two shapes
// are not interchangeable.
QJsonObject savedSection(const QString &id, const QString &name, const QString &varietyId, const QString &stageId)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("growing_area_id"), QStringLiteral("a1")},
            {QStringLiteral("name"), name},
            {QStringLiteral("variety"), QJsonObject{{QStringLiteral("id"), varietyId}, {QStringLiteral("full_name"), QStringLiteral("Cherry")}}},
            {QStringLiteral("stage"), QJsonObject{{QStringLiteral("id"), stageId}, {QStringLiteral("name"), QStringLiteral("Stage")}}},
            {QStringLiteral("techmap"), QJsonObject{{QStringLiteral("id"), QStringLiteral("m1")},
                                                    {QStringLiteral("name"), QStringLiteral("Plan")},
                                                    {QStringLiteral("is_published"), false},
                                                    {QStringLiteral("stages"), QJsonArray{}}}}};
}

} // namespace

// The planting road on the fake backend: the variety search, the map selection and the
// naming of the section; the growing technology choice.
class CropFlowTest : public TechMapsTestCase {
    Q_OBJECT

    QList<std::pair<SectionModel, bool>> _synced;

    // The registry takes over the unique_ptr and hands back a plain pointer, which the tests use
    // but must not delete. The page pushed first gives the "/innerPage" route that a test can
    // compare with when nothing should have moved.
    KindsSearchController *openSearch()
    {
        _fx->pushPage(QStringLiteral("/innerPage"));
        return ControllerRegistry::instance().put(std::make_unique<KindsSearchController>(flow(), TechMapsFixture::retry()));
    }

    // Runs the event loop once after the change, so that work queued by the new text is handled
    // before the caller moves the clock. Without a later advance() the search delay has not
    // passed.
    void type(KindsSearchController *search, const QString &text)
    {
        search->onSearchChanged(text);
        QCoreApplication::processEvents();
    }

private slots:
    // Starts from empty hooks, so that the first test does not depend on what was installed before
    // this class ran.
    void initTestCase()
    {
        CropHooks::installed() = {};
    }

    // Qt Test runs this after each test function and each data row. The fixture goes first, then
    // the hooks, which may hold lambdas that capture this object or a local of the finished test
    // and must not be called by the next one. Clearing _synced keeps the count in the create test
    // at one.
    void cleanup()
    {
        _fx.reset();
        CropHooks::installed() = {};
        _synced.clear();
    }

    // One character asks nothing; fast typing asks once, 700 ms after the last key, for the
    // whole text; the next page starts at the number of results.
    void searchWaitsForThePauseAndPagesOn()
    {
        // The offset decides the answer: 0 brings a full page of 20 rows named "first", anything
        // else a short page of 5 named "next". Row counts below follow from this: 20, then 25.
        backend().on("GET", varietiesPath, [](const RecordedRequest &request) {
            const int offset = request.queryValue(QStringLiteral("offset")).toInt();
            return reply(200, varietyPage(offset == 0 ? QStringLiteral("first") : QStringLiteral("next"), offset == 0 ? 20 : 5));
        });
        KindsSearchController *search = openSearch();
        // One character is below the search length, so neither a full second of waiting nor a
        // direct loadMore() may reach the backend.
        type(search, QStringLiteral("t"));
        _fx->advance(std::chrono::milliseconds(1000));
        runTask(search->loadMore());
        QVERIFY(backend().requestsTo("GET", varietiesPath).isEmpty());

        // The keys come at 0, 300 and 600 ms. After another 690 ms the clock stands at 1290, well
        // past 700 ms from the first key but short of 700 ms from the last, so a delay that did
        // not restart with each key would already have sent a request. The next 20 ms take it to
        // 710 after the last key.
        type(search, QStringLiteral("to"));
        _fx->advance(std::chrono::milliseconds(300));
        type(search, QStringLiteral("tom"));
        _fx->advance(std::chrono::milliseconds(300));
        type(search, QStringLiteral("toma"));
        // The searching state is on during the pause, before any request exists, and goes off
        // again once the rows are in.
        QVERIFY(search->isSearching.value());
        _fx->advance(std::chrono::milliseconds(690));
        QVERIFY(backend().requestsTo("GET", varietiesPath).isEmpty());
        _fx->advance(std::chrono::milliseconds(20));
        QVERIFY(_fx->waitFor([search] { return search->varieties.value().size() == 20; }));
        QVERIFY(!search->isSearching.value());
        const auto first = backend().requestsTo("GET", varietiesPath);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().queryValue(QStringLiteral("search_query")), QStringLiteral("toma"));
        QCOMPARE(first.first().queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        QCOMPARE(first.first().queryValue(QStringLiteral("limit")), QStringLiteral("20"));

        runTask(search->loadMore());
        const auto pages = backend().requestsTo("GET", varietiesPath);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.last().queryValue(QStringLiteral("offset")), QStringLiteral("20"));
        QCOMPARE(search->varieties.value().size(), 25);
        // No end of the list: after the short page the next trigger asks again at the new offset.
        runTask(search->loadMore());
        QCOMPARE(backend().requestsTo("GET", varietiesPath).size(), 3);
        QCOMPARE(backend().requestsTo("GET", varietiesPath).last().queryValue(QStringLiteral("offset")), QStringLiteral("25"));
        // A new text starts over after a short page. The request count is awaited first, then the
        // size: the list held the older rows, so 20 shows that they were replaced and not
        // extended. The following loadMore() must send a fifth request.
        type(search, QStringLiteral("tomat"));
        _fx->advance(std::chrono::milliseconds(710));
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("GET", varietiesPath).size() == 4; }));
        QVERIFY(_fx->waitFor([search] { return search->varieties.value().size() == 20; }));
        runTask(search->loadMore());
        QCOMPARE(backend().requestsTo("GET", varietiesPath).size(), 5);

        // Back to one character: the list empties and nothing more is asked.
        type(search, QStringLiteral("t"));
        QVERIFY(search->varieties.value().isEmpty());
        QVERIFY(!search->isSearching.value());
    }

    // A next page of an older text never lands in the list of a newer one.
    void staleNextPageIsDropped()
    {
        // Ids start with the search text, so a row shows which text asked for it: "old" at offset
        // 20 gives old200, old201 and so on. Next pages are held back 300 ms, which leaves time to
        // change the text while one is under way.
        backend().on("GET", varietiesPath, [](const RecordedRequest &request) {
            const QString text = request.queryValue(QStringLiteral("search_query"));
            const int offset = request.queryValue(QStringLiteral("offset")).toInt();
            FakeReply answer = reply(200, varietyPage(text + QString::number(offset), offset == 0 ? 20 : 20));
            return offset == 0 ? answer : answer.delayed(std::chrono::milliseconds(300));
        });
        KindsSearchController *search = openSearch();
        type(search, QStringLiteral("old"));
        _fx->advance(std::chrono::milliseconds(710));
        QVERIFY(_fx->waitFor([search] { return search->varieties.value().size() == 20; }));

        // launch() does not wait for the task, unlike runTask(). The wait for the second request
        // makes sure that the old page is really under way before the text changes; otherwise the
        // test could pass without a late answer.
        launch(search->loadMore(), QStringLiteral("next page"));
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("GET", varietiesPath).size() == 2; }));
        type(search, QStringLiteral("new"));
        _fx->advance(std::chrono::milliseconds(710));
        QVERIFY(_fx->waitFor([search] {
            return !search->varieties.value().isEmpty() && search->varieties.value().first().id.startsWith(u"new");
        }));
        // Longer than the 300 ms by which the fake delays the old page, so that page has arrived
        // before the list is checked. Checking at once would miss rows appended late.
        QTest::qWait(400);
        QCOMPARE(search->varieties.value().size(), 20);
        for (const VarietyModel &variety : search->varieties.value())
            QVERIFY2(variety.id.startsWith(u"new"), qPrintable(variety.id));
        // Dropping the late page must still end the loading state.
        QVERIFY(!search->isLoadingMore());
    }

    // A next page asked while the new text waits for its query extends nothing: the list
    // then holds rows 0 to 39 of the new text, in order.
    void nextPageWhileTheNewTextWaits()
    {
        // Rows carry their absolute position, so offset 20 yields new20 to new39. A gap, a repeat
        // or a wrong offset then shows in the ids, which a plain row count would not reveal.
        backend().on("GET", varietiesPath, [](const RecordedRequest &request) {
            const QString text = request.queryValue(QStringLiteral("search_query"));
            const int offset = request.queryValue(QStringLiteral("offset")).toInt();
            QJsonArray rows;
            for (int i = offset; i < offset + 20; ++i)
                rows.append(QJsonObject{{QStringLiteral("id"), text + QString::number(i)},
                                        {QStringLiteral("title"), text},
                                        {QStringLiteral("crop_id"), QStringLiteral("tomato")}});
            FakeReply answer = reply(200, rows);
            return offset == 0 ? answer : answer.delayed(std::chrono::milliseconds(300));
        });
        KindsSearchController *search = openSearch();
        type(search, QStringLiteral("old"));
        _fx->advance(std::chrono::milliseconds(710));
        QVERIFY(_fx->waitFor([search] { return search->varieties.value().size() == 20; }));
        // Brings the old list to 40 rows, so its length differs from the 20 rows that the new text
        // will have after its first page.
        runTask(search->loadMore());
        QCOMPARE(search->varieties.value().size(), 40);

        type(search, QStringLiteral("new"));
        // Asked while the new text is still in its pause and the 40 old rows are in place. If this
        // went out with the new text at offset 40, the fake would answer new40 to new59, and the
        // final comparison would fail.
        launch(search->loadMore(), QStringLiteral("next page"));
        _fx->advance(std::chrono::milliseconds(710));
        QVERIFY(_fx->waitFor([search] {
            return !search->varieties.value().isEmpty() && search->varieties.value().first().id == u"new0";
        }));
        QTest::qWait(400); // a next page asked in the wait would have come by now
        // Now the first page of the new text is in, so this load starts at 20 and completes the
        // run new0 to new39.
        runTask(search->loadMore());
        QStringList ids;
        for (const VarietyModel &variety : search->varieties.value())
            ids.append(variety.id);
        QStringList expected;
        for (int i = 0; i < 40; ++i)
            expected.append(QStringLiteral("new") + QString::number(i));
        QCOMPARE(ids, expected);
    }

    // Choosing fills the field without a search; Next hands the flow on with the variety.
    void choosingHandsTheVarietyOn()
    {
        KindsSearchController *search = openSearch();
        // With no variety chosen, Next must do nothing, so the route stays where openSearch() put
        // it.
        search->onSubmitButtonClick();
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/innerPage"));
        const VarietyModel chosen = cherry();
        search->choose(chosen);
        // Choosing writes the title into the search field, which could look like typing. Going 800
        // ms ahead passes the 700 ms pause and shows that no search was started by it.
        _fx->advance(std::chrono::milliseconds(800));
        QVERIFY(backend().requests().isEmpty());
        QCOMPARE(search->searchText.value(), chosen.title);
        QVERIFY(search->isChosen.value());
        search->onSubmitButtonClick();
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/selectTechMapPage"));
        const QVariantMap handedOn = _fx->navigator->arguments();
        QCOMPARE(handedOn.value(QStringLiteral("variety")).value<VarietyModel>().id, QStringLiteral("v1"));
        QCOMPARE(handedOn.value(QStringLiteral("growingArea")).value<GrowingAreaModel>().id, QStringLiteral("a1"));
    }

    // Back from the search: one page, or (opened over an empty growing area) the main menu
    // with nothing under it.
    void backFromTheSearch_data()
    {
        // Qt Test pairs this function with backFromTheSearch() by name and runs the test once for
        // each row. Column names and types must match the QFETCH lines there.
        QTest::addColumn<bool>("toMainMenu");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("one page back") << false << QStringList{QStringLiteral("/"), QStringLiteral("/mainMenuPage"), QStringLiteral("/innerPage")};
        QTest::newRow("main menu alone") << true << QStringList{QStringLiteral("/mainMenuPage")};
    }

    void backFromTheSearch()
    {
        QFETCH(bool, toMainMenu);
        QFETCH(QStringList, stack);
        _fx->pushPage(QStringLiteral("/mainMenuPage"));
        _fx->pushPage(QStringLiteral("/innerPage"));
        _fx->pushPage(QStringLiteral("/searchCrops"));
        QVariantMap arguments = flow();
        // The flag travels in the same map as the flow. When it is true, the whole stack is
        // replaced, so even the root "/" is gone from the expected list.
        arguments.insert(QStringLiteral("backToMainMenuOnPop"), toMainMenu);
        auto *search = ControllerRegistry::instance().put(std::make_unique<KindsSearchController>(arguments, TechMapsFixture::retry()));
        search->backFromSearch();
        QCoreApplication::processEvents();
        QCOMPARE(_fx->navigator->stack(), stack);
    }

    void technologyEnablesNext_data()
    {
        // The enum values are stored as ints and cast back in the test. The rows show the rule:
        // hydroponic is enough by itself, while soil keeps Next disabled until a substrate is
        // chosen too.
        QTest::addColumn<QList<int>>("technologies"); // chosen in turn
        QTest::addColumn<int>("substrate");           // -1: none chosen afterwards
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("substrateKept");
        QTest::newRow("nothing") << QList<int>{} << -1 << false << false;
        QTest::newRow("hydroponic alone") << QList<int>{int(Technology::hydroponic)} << -1 << true << false;
        QTest::newRow("soil without soil") << QList<int>{int(Technology::soil)} << -1 << false << false;
        QTest::newRow("soil with soil mix") << QList<int>{int(Technology::soil)} << int(Substrate::soilMixture) << true << true;
        QTest::newRow("low volume with peat") << QList<int>{int(Technology::lowVolume)} << int(Substrate::peat) << true << true;
    }

    void technologyEnablesNext()
    {
        QFETCH(QList<int>, technologies);
        QFETCH(int, substrate);
        QFETCH(bool, enabled);
        QFETCH(bool, substrateKept);
        auto *page = ControllerRegistry::instance().put(std::make_unique<CultivationTechnologyPageController>(flow()));
        for (int technology : technologies)
            page->setSelectedTechnology(Technology(technology));
        // The substrate is set after the technologies, since choosing a different technology
        // clears it.
        if (substrate >= 0)
            page->setSubstrate(Substrate(substrate));
        QCOMPARE(page->isButtonEnabled.value(), enabled);
        QCOMPARE(page->selectedSubstrate.value().has_value(), substrateKept);
    }

    // Another technology clears the substrate; the same one keeps it. An unturned wheel
    // starts at the first substrate listed.
    void technologyChangeClearsTheSubstrate()
    {
        auto *page = ControllerRegistry::instance().put(std::make_unique<CultivationTechnologyPageController>(flow()));
        page->setSelectedTechnology(Technology::soil);
        // Row 0 is the answer when nothing is chosen yet. After soilMixture is set, the start row
        // follows the choice and becomes 1, its place in the list for soil.
        QCOMPARE(page->wheelStartRow(), 0);
        QCOMPARE(page->availableSubstrates().value(page->wheelStartRow()), Substrate::soil);
        page->setSubstrate(Substrate::soilMixture);
        QCOMPARE(page->wheelStartRow(), 1);
        page->setSelectedTechnology(Technology::soil);
        QCOMPARE(page->selectedSubstrate.value(), std::optional<Substrate>(Substrate::soilMixture));
        // The substrate goes together with the technology, so Next is disabled again and the wheel
        // returns to row 0 of a different list, which begins with mineralWool.
        page->setSelectedTechnology(Technology::lowVolume);
        QVERIFY(!page->selectedSubstrate.value());
        QVERIFY(!page->isButtonEnabled.value());
        QCOMPARE(page->availableSubstrates().value(page->wheelStartRow()), Substrate::mineralWool);
    }

    void selectionQuery_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("crop");
        // Expected keys are in alphabetical order because the test sorts the sent ones before
        // comparing. An empty string in the company or crop column stands for an absent value.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("company and crop") << "c9" << "tomato" << QStringList{"company_id", "crop_id", "technology", "variety_id"};
        QTest::newRow("no company role") << "" << "tomato" << QStringList{"crop_id", "technology", "variety_id"};
        QTest::newRow("no crop") << "c9" << "" << QStringList{"company_id", "technology", "variety_id"};
    }

    // "technology" is always soil; absent values are left out of the query.
    void selectionQuery()
    {
        QFETCH(QString, company);
        QFETCH(QString, crop);
        QFETCH(QStringList, keys);
        // Set before the controller is created, because its request goes out without a further
        // call and would otherwise miss the company.
        CropHooks::installed().selectedCompanyId = [company] { return company; };
        backend().on("GET", selectionPath,
                     reply(200, QJsonObject{{QStringLiteral("techmaps"), QJsonArray{listedMap(QStringLiteral("m1"), QStringLiteral("c1"), true)}}}));
        QVariantMap arguments = flow(cherry(crop.isEmpty() ? std::nullopt : std::optional<QString>(crop)));
        // Hydroponic is passed on purpose: the query is still expected to say soil, so the test
        // would catch the chosen technology leaking into it.
        arguments.insert(QStringLiteral("technology"), QVariant::fromValue(Technology::hydroponic));
        auto *maps = ControllerRegistry::instance().put(std::make_unique<TechmapController>(arguments, TechMapsFixture::retry()));
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("GET", selectionPath).size() == 1; }));
        const RecordedRequest request = backend().requestsTo("GET", selectionPath).first();
        QStringList sent;
        for (const auto &[key, value] : request.query)
            sent.append(key);
        sent.sort();
        QCOMPARE(sent, keys);
        QCOMPARE(request.queryValue(QStringLiteral("technology")), QStringLiteral("soil"));
        QCOMPARE(request.queryValue(QStringLiteral("variety_id")), QStringLiteral("v1"));
        // The skeleton stays 200 ms after the answer.
        QVERIFY(_fx->waitFor([maps] { return maps->techmaps.value().size() == 1; }));
        // The list is already filled while isLoading is still true, so a view must not take a
        // non-empty list as the end of loading. Stepping 210 ms ahead passes the delay.
        QVERIFY(maps->isLoading.value());
        _fx->advance(std::chrono::milliseconds(210));
        QVERIFY(!maps->isLoading.value());
    }

    void subtitle_data()
    {
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("company"); // "-": no company data
        QTest::addColumn<bool>("published");
        QTest::addColumn<QString>("subtitle");
        // While waiting, the subtitle is empty even if a name is known. Names are trimmed, so "
        // Agro " gives "Agro"; a name of blanks counts as none and yields the visibility text,
        // published or not.
        QTest::newRow("waiting") << true << "Agro" << true << "";
        QTest::newRow("published") << false << "Agro" << true << "Agro";
        QTest::newRow("unpublished") << false << " Agro " << false << "Agro, Visible only to you";
        QTest::newRow("no name, published") << false << "  " << true << "Visible only to you";
        QTest::newRow("no company data") << false << "-" << false << "Visible only to you";
    }

    void subtitle()
    {
        QFETCH(bool, waiting);
        QFETCH(QString, company);
        QFETCH(bool, published);
        QFETCH(QString, subtitle);
        // "-" becomes no company at all, so missing data and a company with a blank name are
        // tested apart.
        const std::optional<CropCompany> data = company == u"-" ? std::nullopt : std::optional<CropCompany>(CropCompany{company, {}});
        QCOMPARE(TechmapController::subtitle(waiting, data, published), subtitle);
    }

    // The companies of the listed maps come in one request; opening a map hands the flow on.
    void mapsPreloadTheirCompaniesAndOpenTheEditor()
    {
        // Registered as permanent, so the end of this test takes it out with Removal::Forced. The
        // real hooks are then installed over the same registry, which lets the cachedCompany hook
        // be checked against the preloaded data.
        ControllerRegistry::instance().put(std::make_unique<AdditionalTechmapDataCacheController>(TechMapsFixture::retry()),
                                           {.permanent = true});
        installCropHooks(ControllerRegistry::instance());
        backend().on("GET", selectionPath,
                     reply(200, QJsonObject{{QStringLiteral("techmaps"), QJsonArray{listedMap(QStringLiteral("m1"), QStringLiteral("c1"), true),
                                                                                     listedMap(QStringLiteral("m2"), QStringLiteral("c2"), false)}}}));
        backend().on("GET", companiesPath,
                     reply(200, QJsonObject{{QStringLiteral("companies"),
                                             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")}, {QStringLiteral("name"), QStringLiteral("Green")}},
                                                        QJsonObject{{QStringLiteral("id"), QStringLiteral("c2")}, {QStringLiteral("name"), QStringLiteral("Agro")}}}}}));
        _fx->pushPage(QStringLiteral("/searchCrops"));
        auto *maps = ControllerRegistry::instance().put(std::make_unique<TechmapController>(flow(cherry()), TechMapsFixture::retry()));
        QVERIFY(_fx->waitFor([maps] { return maps->techmaps.value().size() == 2; }));
        QVERIFY(_fx->waitFor([this] { return backend().requestsTo("GET", companiesPath).size() == 1; }));
        // Gives a second request time to appear. The two maps belong to c1 and c2, so loading
        // company by company would make the count 2.
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo("GET", companiesPath).size(), 1);
        QVERIFY(CropHooks::installed().cachedCompany(QStringLiteral("c2")).has_value());

        // Opens the second map, so the expected id is "m2"; an editor that took the first row
        // would hand on "m1" and fail.
        maps->openTechmapDetails(maps->techmaps.value().at(1));
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/chooseStepTechMapPage"));
        const QVariantMap handedOn = _fx->navigator->arguments();
        QCOMPARE(handedOn.value(QStringLiteral("techmapId")).toString(), QStringLiteral("m2"));
        QVERIFY(ChooseStepArguments::read(handedOn).has_value());
        ControllerRegistry::instance().remove<AdditionalTechmapDataCacheController>({}, Removal::Forced);
    }

    // Asking for a map has no backend call: after its busy time the failure overlay says so.
    void mapRequestDoesNotLookSent()
    {
        backend().on("GET", selectionPath, reply(200, QJsonObject{{QStringLiteral("techmaps"), QJsonArray{}}}));
        auto *maps = ControllerRegistry::instance().put(std::make_unique<TechmapController>(flow(cherry()), TechMapsFixture::retry()));
        // Waits for the list request first, so that it is already counted when the final check
        // expects exactly one request.
        QVERIFY(_fx->waitFor([this] { return backend().requests().size() == 1; }));
        maps->sendNewTechmapRequest();
        QVERIFY(maps->isRequestSending.value());
        // Brackets the end of the busy time: at 2490 ms it still runs with no overlay, at 2510 ms
        // it is over and one overlay has been shown.
        _fx->advance(std::chrono::milliseconds(2490));
        QVERIFY(maps->isRequestSending.value());
        QCOMPARE(_fx->resultOverlays(), 0);
        _fx->advance(std::chrono::milliseconds(20));
        QVERIFY(!maps->isRequestSending.value());
        QCOMPARE(_fx->resultOverlays(), 1);
        QCOMPARE(backend().requests().size(), 1); // the list only
    }

    // A new section: POST with the five keys and no interval, the section spread to the
    // screens as created, then back on the inner page.
    void namingCreatesTheSection()
    {
        // Records what the hook is given, so the test can check both the section from the server's
        // answer and the created flag. The co_return makes the lambda a coroutine, which its
        // QCoro::Task<> return type needs.
        CropHooks::installed().sectionSaved = [this](SectionModel section, bool created) -> QCoro::Task<> {
            _synced.append({section, created});
            co_return;
        };
        backend().on("POST", sectionsPath, reply(201, savedSection(QStringLiteral("s9"), QStringLiteral("Line 1"), QStringLiteral("v1"), QStringLiteral("st2"))));
        // Two pages lie above the inner page, so a single step back after saving would end on
        // "/searchCrops" and fail the route check.
        _fx->pushPage(QStringLiteral("/innerPage"));
        _fx->pushPage(QStringLiteral("/searchCrops"));
        _fx->pushPage(QStringLiteral("/chooseStepTechMapPage"));
        SectionNameArguments arguments = named(area(), cherry());
        arguments.stage.id = QStringLiteral("st2");
        auto *naming = ControllerRegistry::instance().put(std::make_unique<SectionNamePageController>(arguments.toMap(), TechMapsFixture::retry()));
        QCOMPARE(naming->nameText.value(), QStringLiteral("Cherry"));
        naming->setNameText(QStringLiteral("  "));
        QVERIFY(!naming->canSubmit.value());
        naming->setNameText(QStringLiteral(" Line 1 "));
        runTask(naming->trySubmit());

        const auto posts = backend().requestsTo("POST", sectionsPath);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json().toObject();
        // QJsonObject::keys() returns sorted keys, so the expected list is alphabetical and an
        // extra or missing key fails the comparison. The interval is there with a null value: for
        // a missing key isNull() would be false, since the value would be undefined.
        QCOMPARE(body.keys(), (QStringList{"daytime_interval", "growing_area_id", "name", "stage_id", "variety_id"}));
        QVERIFY(body.value(QStringLiteral("daytime_interval")).isNull());
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Line 1"));
        QCOMPARE(body.value(QStringLiteral("stage_id")).toString(), QStringLiteral("st2"));
        QCOMPARE(body.value(QStringLiteral("growing_area_id")).toString(), QStringLiteral("a1"));
        QCOMPARE(_synced.size(), 1);
        QCOMPARE(_synced.first().first.id, QStringLiteral("s9"));
        QVERIFY(_synced.first().second);
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/innerPage"));
    }

    // In the wizard the road ends on the main menu, which reloads.
    void namingInTheWizardReturnsToTheMainMenu()
    {
        int reloads = 0;
        CropHooks::installed().requestForNewWarmhouse = [&reloads]() -> QCoro::Task<> {
            ++reloads;
            co_return;
        };
        backend().on("POST", sectionsPath, reply(201, savedSection(QStringLiteral("s9"), QStringLiteral("Cherry"), QStringLiteral("v1"), QStringLiteral("st2"))));
        _fx->pushPage(QStringLiteral("/mainMenuPage"));
        _fx->pushPage(QStringLiteral("/searchCrops"));
        SectionNameArguments arguments = named(area(), cherry());
        // This value separates the case from the previous test, which leaves the navigation type
        // at its default and ends on the inner page.
        arguments.navigationType = WarmhouseNavigation::registration;
        arguments.stage.id = QStringLiteral("st2");
        auto *naming = ControllerRegistry::instance().put(std::make_unique<SectionNamePageController>(arguments.toMap(), TechMapsFixture::retry()));
        runTask(naming->trySubmit());
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/mainMenuPage"));
        // Waited for, not compared at once, because the reload may finish after trySubmit() has
        // returned.
        QVERIFY(_fx->waitFor([&reloads] { return reloads == 1; }));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("varietyId");
        QTest::addColumn<QString>("stageId");
        QTest::addColumn<QString>("typed"); // "": keep the proposed name
        QTest::addColumn<bool>("sends");
        // A request is expected when the trimmed name, the variety or the stage differs from the
        // bound section. "  Bed one  " trims to the old name and sends nothing, while stage st7
        // alone is enough to save.
        QTest::newRow("unchanged") << "v1" << "st1" << "" << false;
        QTest::newRow("blanks added") << "v1" << "st1" << "  Bed one  " << false;
        QTest::newRow("new name") << "v1" << "st1" << "Bed two" << true;
        QTest::newRow("new crop, proposed name") << "v2" << "st7" << "" << true;
        QTest::newRow("new stage only") << "v1" << "st7" << "" << true;
    }

    // Unchanged: back with no request. A crop change with the proposed name still saves the
    // new variety and stage.
    void rename()
    {
        QFETCH(QString, varietyId);
        QFETCH(QString, stageId);
        QFETCH(QString, typed);
        QFETCH(bool, sends);
        const QString path = sectionsPath + QStringLiteral("/s1");
        // Registered for the rows that send nothing as well, so an unwanted PUT would be answered
        // normally and show up in the count.
        backend().on("PUT", path, reply(200, savedSection(QStringLiteral("s1"), QStringLiteral("Bed one"), varietyId, stageId)));
        const SectionModel bound = SectionModel::fromJson(techmap_json::section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"),
                                                                               techmap_json::stages(QStringLiteral("st"), 2)));
        _fx->pushPage(QStringLiteral("/innerPage"));
        _fx->pushPage(QStringLiteral("/sectionNamePage"));
        SectionNameArguments arguments = named(area(), VarietyModel{.id = varietyId, .cropId = std::nullopt, .title = QStringLiteral("Cherry")});
        arguments.section = bound;
        arguments.stage.id = stageId;
        auto *naming = ControllerRegistry::instance().put(std::make_unique<SectionNamePageController>(arguments.toMap(), TechMapsFixture::retry()));
        // With a section bound, the proposed name is the section's own, not the variety title
        // "Cherry" that a new section would get.
        QCOMPARE(naming->nameText.value(), QStringLiteral("Bed one"));
        if (!typed.isEmpty())
            naming->setNameText(typed);
        runTask(naming->trySubmit());
        const auto puts = backend().requestsTo("PUT", path);
        QCOMPARE(puts.size(), sends ? 1 : 0);
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/innerPage"));
        // Needed before the body checks: without a request the list is empty, and first() may not
        // be called on it.
        if (!sends)
            return;
        const QJsonObject body = puts.first().json().toObject();
        QCOMPARE(body.value(QStringLiteral("variety_id")).toString(), varietyId);
        QCOMPARE(body.value(QStringLiteral("stage_id")).toString(), stageId);
        // The section id goes into the query as well as into the path.
        QCOMPARE(puts.first().queryValue(QStringLiteral("section_id")), QStringLiteral("s1"));
    }

    // A server error shows the failure overlay and keeps the page with the typed name.
    void failedCreateStaysOnThePage()
    {
        // An empty object with status 500 means there is no section to read, so the outcome rests
        // on the status.
        backend().on("POST", sectionsPath, reply(500, QJsonObject{}));
        _fx->pushPage(QStringLiteral("/innerPage"));
        _fx->pushPage(QStringLiteral("/sectionNamePage"));
        SectionNameArguments arguments = named(area(), cherry());
        arguments.stage.id = QStringLiteral("st2");
        auto *naming = ControllerRegistry::instance().put(std::make_unique<SectionNamePageController>(arguments.toMap(), TechMapsFixture::retry()));
        naming->setNameText(QStringLiteral("Line 7"));
        runTask(naming->trySubmit());
        QCOMPARE(_fx->resultOverlays(), 1);
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/sectionNamePage"));
        QCOMPARE(naming->nameText.value(), QStringLiteral("Line 7"));
        // The saving state must end after a failure too, with the typed name still in the field.
        QVERIFY(!naming->isSaving.value());
    }
};

ZELVANE_TEST_MAIN(CropFlowTest)

} // namespace crop_flow_test

#include "crop_flow_test.moc"
