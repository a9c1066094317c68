// The techmap tab of the inner page against a backend on 127.0.0.1: its sub-page stack with
// the map editor in place, the stage-button flags, the next-stage dialog and request, the
// access checks of the crop and map changes, and the section cards.

#include "inner_page_fixture.h"
#include "tech_maps_fixture.h"
#include "test_main.h"

#include "common/pop_ups/dialog_frame.h"
#include "common/widgets/page_frames/custom_divider.h"

#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include "app/tech_map_wiring.h"
#include "common/widgets/buttons/kit_button.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "inner_page/page/techmap/views/techmap_dialogs.h"
#include "inner_page/page/techmap/views/techmap_layout.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "platform/overlay/overlay_layer.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/tech_map_hooks.h"

#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>

namespace techmap_tab_test {

using namespace inner_replies;

namespace {

// Map m1 of the sections the fixture serves: initial, "Bloom" (where they stand), "Ripe".
QJsonObject mapM1()
{
    // Stage st1 is named with a single space. The last-stage row further down expects the text of
    // preparation_for_work_header where this name would stand, so giving st1 a real name here
    // breaks that row.
    return techmap_json::map(QStringLiteral("m1"), false,
                             QJsonArray{techmap_json::stage("st1", " ", "initial"), techmap_json::stage("st2", "Bloom"),
                                        techmap_json::stage("st3", "Ripe")});
}

// Starts from the fixture's section JSON in area a1 and overwrites its stage. Only st3 is named
// "Ripe"; any other id, st1 and st9 included, gets "Bloom", so the id and the type are what tell
// the stages apart.
SectionModel sectionAt(const QString &id, const QString &stageId, const QString &stageType = QStringLiteral("ordinary"))
{
    QJsonObject json = section(id, QStringLiteral("a1"), QStringLiteral("Bed ") + id);
    json.insert("stage", QJsonObject{{"id", stageId}, {"name", stageId == u"st3" ? "Ripe" : "Bloom"}, {"type", stageType}});
    return SectionModel::fromJson(json);
}

// A label counts when nothing between it and the root hides it, even if the root itself is not on
// screen. Labels that are built but hidden stay out, so a contains() check means the text can
// really be seen.
QStringList labelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root) || label->isVisible())
            texts.append(label->text());
    return texts;
}

// Presses the middle of the widget, so the widget must already have its final geometry. The events
// are settled before returning, which lets callers check the outcome on the next line.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    widget_helpers::settle();
}

} // namespace

// Each slot, and each data row of a slot, gets its own fixture from init() and gives it up in
// cleanup(). Most tests call openArea() first, then drive the tab's controller directly or through
// a TechmapLayout, and check the controllers' values, the navigator's stack and the requests the
// backend received.
class TechmapTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    // Outlives the per-test fixture: made once before the first test and removed after the last.
    std::unique_ptr<TempAppDir> _boxesDir;
    // Neither pointer owns its controller. Both are null until openArea() sets them, and tests
    // that skip it, such as buttonFlags(), must not use them.
    InnerGrowingAreaPageController *_inner = nullptr;
    InnerHousekindPageController *_tab = nullptr;

    FakeBackend &backend() { return _f->backend.backend; }

    // Area a1 with sections s1 and s2 loaded, and the tab's controller registered.
    void openArea()
    {
        // The replies have to be in place before the page is opened, since opening it starts the
        // load that asks for them.
        _f->serveArea("a1", {"s1", "s2"});
        _inner = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*_inner));
        // One attempt per request, so a test that serves a 500 sees the failure from that single
        // reply and does not wait for retries.
        RetryOptions once;
        once.maxAttempts = 1;
        _tab = InnerPageFixture::registry().put(std::make_unique<InnerHousekindPageController>(once));
    }

    // Adds the crop and map routes to the fixture's table.
    void addPlantingRoutes()
    {
        // Empty widgets are enough as pages, because the tests look only at the route's name and
        // its arguments. With no transition there is no animation to wait for after a route
        // change.
        QList<RouteDefinition> routes;
        for (const char *name : {"/innerPage", "/mainMenuPage", "/searchCrops", "/selectTechMapPage"})
            routes.append({.name = QString::fromLatin1(name), .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        _f->navigator.setRoutes(routes);
    }

    // Holds the names of open dialogs as well as pages, which is why tests look up dialog names in
    // it.
    QStringList stack() const { return _f->navigator.stack(); }

private slots:
    // The English texts, as the application shows them.
    void initTestCase()
    {
        // This runs before any _data function, so rows that call translate() already get English
        // text. The lookup forwards to the same translate() the expectations use, so both sides of
        // a comparison come from one table.
        _boxesDir = std::make_unique<TempAppDir>();
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init()
    {
        // The hooks are installed once the fixture exists, and again for every test, because
        // cleanup() empties them.
        _f = std::make_unique<InnerPageFixture>();
        installTechMapHooks(InnerPageFixture::registry());
    }
    void cleanup()
    {
        // The hooks and tabs are reached through static accessors and so outlast the fixture. They
        // are emptied here to keep one test's controllers from being called by the next.
        _f.reset();
        TechMapHooks::installed() = {};
        InnerPageTabs::uninstallAll();
        _inner = nullptr;
        _tab = nullptr;
    }

    void editorOpensInPlaceAndBackLeavesItThenThePage()
    {
        openArea();
        backend().on("GET", techmap_json::mapPath("m1"), reply(200, mapM1()));
        // A local with the host as its parent: it is destroyed when the test returns, before
        // cleanup() resets the fixture, and takes itself out of the host's children, so it is not
        // deleted twice. The other tests with a local layout rely on the same order.
        TechmapLayout layout(*_tab, *_inner, true, &_f->host);
        layout.resize(1000, 700);
        layout.show();
        widget_helpers::settle();
        // The view pointer is null until the list is built, so it is tested before its cards are
        // counted.
        QVERIFY(QTest::qWaitFor([&] { return layout.innerPage()->sectionsView() && layout.innerPage()->sectionsView()->cards().size() == 2; }));

        // A tap on a card's upper part opens its map; a second map does not replace it.
        click(layout.innerPage()->sectionsView()->cards().at(0)->upperPart());
        // Asks for s2's map while s1's is open. The stack must stay at two, the list with one
        // editor above it, and the arguments must still name s1.
        _tab->toSelectStepPage(_inner->sections.value().at(1));
        QCOMPARE(_tab->subPageStack.value().size(), 2);
        QCOMPARE(_tab->customizationArguments()->value("techmapId").toString(), QStringLiteral("m1"));
        QCOMPARE(_tab->customizationArguments()->value("section").value<SectionModel>().id, QStringLiteral("s1"));
        QVERIFY(layout.editorPage());
        QVERIFY(InnerPageFixture::registry().isRegistered<ChooseStepController>());
        QVERIFY(TechMapHooks::installed().innerTechmapTab()->showsEditor);
        // Waits for the map's reply so that back is tried on an editor that has finished loading.
        QVERIFY(InnerPageFixture::waitUntil([] { return !InnerPageFixture::registry().find<ChooseStepController>()->isPageLoading.value(); }));

        // The editor's own back goes to the list and takes its controller away.
        TechMapHooks::installed().backNavigation();
        widget_helpers::settle();
        // The list is the bottom entry and stays; only the editor above it is popped.
        QCOMPARE(_tab->subPageStack.value().size(), 1);
        QCOMPARE(_tab->currentSubPage.value(), InnerHousekindPageController::innerTechmapPage);
        QVERIFY(!InnerPageFixture::registry().isRegistered<ChooseStepController>());
        QVERIFY(!layout.editorPage());

        // On the list, back leaves the inner page.
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/innerPage"));
        _tab->backNavigation();
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/"));
    }

    // The switch ends the old area's editor: the next map opened shows the new area's section,
    // and an edit can no longer reach the old one.
    void growingAreaSwitchReturnsToTheListAndEndsTheEditor()
    {
        openArea();
        // Area a2 is served before the switch asks for it. Its single section, s5, differs in both
        // id and count from a1's two, so anything left over from a1 shows up in the checks below.
        _f->serveArea("a2", {"s5"});
        backend().on("GET", techmap_json::mapPath("m1"), reply(200, mapM1()));
        TechmapLayout layout(*_tab, *_inner, true, &_f->host);
        layout.resize(1000, 700);
        layout.show();
        // Opens the map through the controller instead of a tap, so there is no need to wait for
        // the cards.
        _tab->toSelectStepPage(_inner->sections.value().at(0));
        widget_helpers::settle();
        QVERIFY(_tab->isCustomizationOpen());
        QVERIFY(InnerPageFixture::registry().isRegistered<ChooseStepController>());
        QVERIFY(InnerPageFixture::waitUntil([] { return !InnerPageFixture::registry().find<ChooseStepController>()->isPageLoading.value(); }));

        SimpleGrowingAreaModel other;
        other.id = "a2";
        other.name = QStringLiteral("Area a2");
        auto switching = _inner->updateWarmhouseData(other);
        runTask(std::move(switching));
        QVERIFY(InnerPageFixture::loaded(*_inner));
        // The editor was open, so the stack held two entries; the switch alone must bring it back
        // to one, with no call to back.
        QCOMPARE(_tab->subPageStack.value().size(), 1);
        QVERIFY(!_tab->isCustomizationOpen());
        QVERIFY(!InnerPageFixture::registry().isRegistered<ChooseStepController>());
        // The section load reset the flags to the new area's one section.
        QCOMPARE(_tab->sectionButtonLoading.value(), QList<bool>{false});

        // Index 0 was s1 before the switch and is s5 now.
        _tab->toSelectStepPage(_inner->sections.value().at(0));
        widget_helpers::settle();
        QVERIFY(layout.editorPage());
        // Looked up afresh, because the controller found before the switch is gone. Its section
        // and area show that a new one was made from the new data.
        const ChooseStepController *editor = InnerPageFixture::registry().find<ChooseStepController>();
        QCOMPARE(editor->section.value()->id, QStringLiteral("s5"));
        QCOMPARE(editor->growingArea().id, QStringLiteral("a2"));
    }

    // A next-stage dialog still being prepared when the area is switched never opens; the
    // new area's card that now has the same index keeps its own state.
    void nextStageDialogOfTheAreaLeftNeverOpens()
    {
        openArea();
        // Two sections, so that index 1 exists in both areas and the old dialog's index points at
        // a real card of the new one.
        _f->serveArea("a2", {"s5", "s6"});
        // The delay keeps the map request open while the area is switched. With an immediate reply
        // the dialog could be ready before the switch, and the case would not be tested.
        backend().on("GET", techmap_json::mapPath("m1"), reply(200, mapM1()).delayed(std::chrono::milliseconds(400)));
        // The call itself starts the work: the button's flag is already up on the next line,
        // before runTask() waits for the end.
        auto preparing = _tab->getNextTechmapStepDialog(1, sectionAt("s2", "st2"));
        QVERIFY(_tab->isButtonLoading(1));
        SimpleGrowingAreaModel other;
        other.id = "a2";
        runTask(_inner->updateWarmhouseData(other));
        QVERIFY(InnerPageFixture::loaded(*_inner));
        _tab->buttonLoadingStart(1); // the new area's second card prepares its own dialog
        // The old preparation ends only now, after the new card's flag was raised. If it cleared
        // index 1 on its way out, the last check would find the flag down.
        runTask(std::move(preparing));
        widget_helpers::settle();
        QVERIFY(!stack().contains(toNextStepDialogName));
        QVERIFY(_tab->isButtonLoading(1));
    }

    // The header's growing-area picker opens its menu and shows it open, and does so again
    // after the menu closed (its icon turns from the picker's render, inside Qt's binding
    // evaluation, where the turn once corrupted the flag's observers and ended the process).
    void growingAreaPickerOpensItsMenuAgainAndAgain()
    {
        openArea();
        // The picker's choices come from this hook, which offers the open area and one other.
        InnerPageHooks::installed().growingAreas = [] {
            QList<SimpleGrowingAreaModel> areas;
            for (const char *id : {"a1", "a2"}) {
                SimpleGrowingAreaModel area;
                area.id = QString::fromLatin1(id);
                area.name = QStringLiteral("Area ") + area.id;
                areas.append(area);
            }
            return areas;
        };
        // Owned by the host through its parent, so the test does not delete it.
        auto *picker = new GrowingAreaPicker(*_inner, 150, 34, QMargins(12, 8, 12, 8), &_f->host);
        picker->setGeometry(10, 10, 150, 34);
        picker->show();
        widget_helpers::settle();
        // The second round is the one that matters for reopening: it starts from a menu that was
        // opened and closed once.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
            widget_helpers::settle();
            QVERIFY(_inner->isGrowingAreaMenuOpen.value());
            QVERIFY(picker->findChild<SelectionFieldIcon *>()->isOpen());
            // Closes the menu through the overlay, not the picker, and the picker's flag must
            // still follow. The result is checked too, so a round in which nothing was open fails.
            QVERIFY(_f->navigator.overlay().closeTopmost());
            widget_helpers::settle();
            QVERIFY(!_inner->isGrowingAreaMenuOpen.value());
        }
    }

    void buttonFlags()
    {
        // A controller on its own, without an area or a registry entry, so only the calls below
        // change its flags.
        InnerHousekindPageController tab;
        tab.generateLists(3);
        tab.buttonLoadingStart(1);
        // Growing keeps what is there: three flags with index 1 raised become five, still with
        // only index 1 raised. A negative count, tried next, leaves the five as they are.
        tab.syncSectionButtonStates(5);
        QCOMPARE(tab.sectionButtonLoading.value(), (QList<bool>{false, true, false, false, false}));
        tab.syncSectionButtonStates(-1);
        QCOMPARE(tab.sectionButtonLoading.value().size(), 5);
        // Unlike the sync, this starts over: the count is five before and after, yet the raised
        // flag at index 1 is cleared.
        tab.generateLists(5);
        QCOMPARE(tab.sectionButtonLoading.value(), QList<bool>(5, false));
        // Beyond the flags without an inner page: nothing changes and nothing fails.
        tab.buttonLoadingStart(7);
        QCOMPARE(tab.sectionButtonLoading.value(), QList<bool>(5, false));
        // Indexes outside the list are accepted on both sides: 7 and -1 change nothing, and
        // reading 7 gives false.
        tab.buttonLoadingStop(-1);
        QVERIFY(!tab.isButtonLoading(7));
    }

    void nextStageDialogOffersTheFollowingStage_data()
    {
        // The map's order is st1, st2, st3. From st2 the dialog offers st3, "Ripe"; from st3 it
        // wraps round to st1, whose blank name is replaced by a translated text. An unknown stage
        // or a failed map offers nothing.
        QTest::addColumn<QString>("currentStage");
        QTest::addColumn<int>("mapStatus");
        QTest::addColumn<QString>("offered"); // "" for no dialog
        QTest::newRow("middle stage") << "st2" << 200 << "Ripe";
        QTest::newRow("last stage: the first follows") << "st3" << 200 << translate("preparation_for_work_header");
        QTest::newRow("stage not on the map") << "st9" << 200 << "";
        QTest::newRow("map fails") << "st2" << 500 << "";
    }
    void nextStageDialogOffersTheFollowingStage()
    {
        QFETCH(QString, currentStage);
        QFETCH(int, mapStatus);
        QFETCH(QString, offered);
        openArea();
        backend().on("GET", techmap_json::mapPath("m1"),
                     mapStatus == 200 ? reply(200, mapM1()) : reply(mapStatus, QJsonObject{}));
        const SectionModel section = sectionAt("s2", currentStage);
        // Index 1 is the card's place in the list and selects the button flag; the section passed
        // beside it decides which stage follows.
        auto preparing = _tab->getNextTechmapStepDialog(1, section);
        // The other card's button stays free while this one waits.
        QVERIFY(_tab->isButtonLoading(1));
        QVERIFY(!_tab->isButtonLoading(0));
        runTask(std::move(preparing));
        widget_helpers::settle();
        // The flag must drop on every path, also when no dialog came; otherwise the card's button
        // would go on loading.
        QVERIFY(!_tab->isButtonLoading(1));
        QCOMPARE(stack().contains(toNextStepDialogName), !offered.isEmpty());
        if (!offered.isEmpty()) {
            // The whole sentence is compared, with both names filled in, so a dialog that names
            // the wrong stage or section fails.
            const QString expected = translate("choose_next_step_header_dialog",
                                               {{"newStageName", offered}, {"sectionName", "Bed s2"}});
            QVERIFY2(labelTexts(_f->host).contains(expected), qPrintable(labelTexts(_f->host).join(" | ")));
        }
        // No result pop-up appears here, not even in the row where the map fails, whereas a failed
        // stage change does show one.
        QCOMPARE(_f->resultOverlays(), 0);
    }

    void nextStageSendsTheSectionAsItIsAndReplacesIt_data()
    {
        QTest::addColumn<bool>("blankName");
        QTest::newRow("named, with its day and night") << false;
        QTest::newRow("blank name, no day and night") << true;
    }
    void nextStageSendsTheSectionAsItIsAndReplacesIt()
    {
        QFETCH(bool, blankName);
        openArea();
        // The fixture's reply supplies the variety, the area and a day and night ending at sunset.
        // The blank row leaves its name alone and drops the interval; the other row sets a name
        // and keeps the interval.
        QJsonObject sent = jsonOf(sectionReply);
        sent.insert("id", "s1");
        if (blankName)
            sent.remove("daytime_interval");
        else
            sent.insert("name", "Bed s1");
        const SectionModel section = SectionModel::fromJson(sent);
        // The backend answers with the same section at stage st3. The list is expected to show
        // this stage afterwards, so the answer must carry it in full and not just the id that was
        // sent.
        QJsonObject stored = sent;
        stored.insert("stage", QJsonObject{{"id", "st3"}, {"name", "Ripe"}, {"type", "yield"}});
        backend().on("PUT", techmap_json::sectionPath("s1"), reply(200, stored));
        // Empty stages will do, since this test checks only that the dialog is open before the
        // request and closed after it.
        _tab->showToNextStepDialog(StageModel{}, StageModel{}, section);
        widget_helpers::settle();
        QVERIFY(stack().contains(toNextStepDialogName));

        StageModel next;
        next.id = "st3";
        runTask(_tab->getNextTechmapStep(next, section));
        widget_helpers::settle();

        // Reads the newest request, so it works only while the stage change sends nothing after
        // its PUT.
        const QJsonObject body = QJsonDocument::fromJson(backend().requests().last().body).object();
        QCOMPARE(body.value("stage_id").toString(), QStringLiteral("st3"));
        QCOMPARE(body.value("variety_id").toString(), QStringLiteral("v1"));
        QCOMPARE(body.value("growing_area_id").toString(), QStringLiteral("a1"));
        // An unnamed section stays unnamed: its variety's title is only how it is shown.
        QCOMPARE(body.value("name").isNull(), blankName);
        if (!blankName)
            QCOMPARE(body.value("name").toString(), QStringLiteral("Bed s1"));
        // isNull() is true for an explicit JSON null and false for a missing key, so the body has
        // to carry the key with null and may not leave it out.
        QCOMPARE(body.value("daytime_interval").isNull(), blankName);
        if (!blankName)
            QCOMPARE(body.value("daytime_interval").toObject().value("raw_end").toString(), QStringLiteral("sunset"));
        // The list and the selection both show the new stage; the dialog is gone.
        QCOMPARE(_inner->sections.value().at(0).stage.id, QStringLiteral("st3"));
        QCOMPARE(_inner->selectedSection.value()->stage.id, QStringLiteral("st3"));
        // The neighbour keeps its stage: one entry is replaced, not the whole list.
        QCOMPARE(_inner->sections.value().at(1).stage.id, QStringLiteral("st2"));
        QVERIFY(!stack().contains(toNextStepDialogName));
        QVERIFY(!_tab->isNextStageLoading.value());
    }

    void failedNextStageClosesTheDialogAndChangesNothing()
    {
        openArea();
        // The section still stands at st2 in the list when this fails, and the checks below expect
        // it to stay there.
        backend().on("PUT", techmap_json::sectionPath("s1"), reply(500, QJsonObject{}));
        const SectionModel section = _inner->sections.value().at(0);
        _tab->showToNextStepDialog(StageModel{}, StageModel{}, section);
        widget_helpers::settle();
        StageModel next;
        next.id = "st3";
        runTask(_tab->getNextTechmapStep(next, section));
        widget_helpers::settle();
        QVERIFY(!stack().contains(toNextStepDialogName));
        QCOMPARE(_inner->sections.value().at(0).stage.id, QStringLiteral("st2"));
        // Exactly one result pop-up reports the failure, after the dialog has gone.
        QCOMPARE(_f->resultOverlays(), 1);
        QVERIFY(!_tab->isNextStageLoading.value());
    }

    void cropAndMapChangesNeedOwnerOrAdmin_data()
    {
        // The roles appear only in the row names. The test itself passes a plain yes or no through
        // the access hook.
        QTest::addColumn<bool>("changeMap");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("crop, owner") << false << true;
        QTest::newRow("crop, expert") << false << false;
        QTest::newRow("map, owner") << true << true;
        QTest::newRow("map, expert") << true << false;
    }
    void cropAndMapChangesNeedOwnerOrAdmin()
    {
        QFETCH(bool, changeMap);
        QFETCH(bool, allowed);
        openArea();
        addPlantingRoutes();
        // Starts as true so that the refusal check fails as well if the hook is never called.
        bool dialogOpenAtRefusal = true;
        int refusals = 0;
        InnerPageHooks::installed().hasAccess = [allowed] { return std::optional<bool>(allowed); };
        // Records the stack at the moment of the refusal. Looking afterwards could not tell
        // whether the dialog closed before the pop-up or after it.
        InnerPageHooks::installed().showNoAccessDialog = [&] {
            ++refusals;
            dialogOpenAtRefusal = stack().contains(innerUpdateHousekindDialogName);
        };
        const SectionModel section = _inner->sections.value().at(0);
        _tab->openUpdateHousekindDialog(section, 0);
        widget_helpers::settle();
        QVERIFY(_tab->isUpdateDialogOpen.value());
        // Changing the map is a task that has to be run to its end, while changing the crop is a
        // plain call.
        if (changeMap)
            runTask(_tab->updateTechmap(section, 0));
        else
            _tab->updateKind(section);
        widget_helpers::settle();
        const QString route = changeMap ? QStringLiteral("/selectTechMapPage") : QStringLiteral("/searchCrops");
        // One comparison covers both outcomes: the route must be reached when access is given and
        // must not be reached when it is refused.
        QCOMPARE(_f->navigator.currentRoute() == route, allowed);
        QCOMPARE(refusals, allowed ? 0 : 1);
        if (!allowed) {
            // The update dialog went before the no-access pop-up came.
            QVERIFY(!dialogOpenAtRefusal);
            QVERIFY(!_tab->isUpdateDialogOpen.value());
        } else {
            const QVariantMap arguments = _f->navigator.arguments();
            QCOMPARE(arguments.value("section").value<SectionModel>().id, QStringLiteral("s1"));
            // An absent argument also reads as false, so the map rows pass whether the flag is
            // sent as false or left out.
            QCOMPARE(arguments.value("openSectionNameAfterStageSelection").toBool(), !changeMap);
            // The map is chosen in place of the update dialog; the crop search opens above it.
            QCOMPARE(stack().contains(innerUpdateHousekindDialogName), !changeMap);
        }
    }

    // The change dialog's crop line stands 18 px in from the left, its rule and map line from
    // both sides.
    void changeDialogInsetsItsRuleAndMapLine()
    {
        openArea();
        _tab->openUpdateHousekindDialog(_inner->sections.value().at(0), 0);
        widget_helpers::settle();
        QVERIFY(_tab->isUpdateDialogOpen.value());
        const QList<DialogFrame *> dialogs = _f->host.findChildren<DialogFrame *>();
        // With exactly one frame on the host, first() is certain to be the change dialog.
        QCOMPARE(dialogs.size(), 1);
        auto *rule = dialogs.first()->findChild<CustomDivider *>();
        auto *map = dialogs.first()->findChild<InnerTechmapElement *>();
        QVERIFY(rule && map);
        QCOMPARE(rule->indent(), 18.0);
        QCOMPARE(map->layout()->contentsMargins().left(), 18);
        QCOMPARE(map->layout()->contentsMargins().right(), 18);
        // Found by its object name, so renaming cropLine in the dialog must be matched here.
        auto *crop = dialogs.first()->findChild<QWidget *>(QStringLiteral("cropLine"));
        QVERIFY(crop);
        QCOMPARE(crop->layout()->contentsMargins().left(), 18);
    }

    void cardWidths_data()
    {
        QTest::addColumn<int>("sections");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("width");
        // At 1000, five sections get narrower cards than one or two do, 320 against 348; at 500,
        // five and one both get 348. The floor of 280 holds with no sections at all and also when
        // only 250 is available, where the card is wider than its space.
        QTest::newRow("1000, five") << 5 << 1000.0 << 320.0;
        QTest::newRow("1000, one") << 1 << 1000.0 << 348.0;
        QTest::newRow("1000, two") << 2 << 1000.0 << 348.0;
        QTest::newRow("500, five") << 5 << 500.0 << 348.0;
        QTest::newRow("500, one") << 1 << 500.0 << 348.0;
        QTest::newRow("none") << 0 << 1000.0 << 280.0;
        QTest::newRow("too narrow: at least 280") << 3 << 250.0 << 280.0;
    }
    void cardWidths()
    {
        QFETCH(int, sections);
        QFETCH(double, available);
        QFETCH(double, width);
        QCOMPARE(resolveCardWidth(sections, available), width);
    }

    void companySubtitle_data()
    {
        const QString isPrivate = translate("is_private");
        // The column is a QVariant because a QString could not tell "still loading" from an empty
        // name. An invalid value becomes nullopt and gives no subtitle; an empty string is a
        // finished request without a name and gives the private text.
        QTest::addColumn<QVariant>("company"); // invalid: still loading
        QTest::addColumn<bool>("published");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("loading") << QVariant() << true << QString();
        QTest::newRow("published, blank name") << QVariant("  ") << true << isPrivate;
        QTest::newRow("published, named") << QVariant(" Agro ") << true << QStringLiteral("Agro");
        // Names are trimmed, so " Agro " shows as "Agro" and two spaces count as no name. An
        // unpublished map adds the private text after the company's name, with a comma between.
        QTest::newRow("unpublished, named") << QVariant("Agro") << false << QStringLiteral("Agro, ") + isPrivate;
        QTest::newRow("failed request") << QVariant("") << false << isPrivate;
    }
    void companySubtitle()
    {
        QFETCH(QVariant, company);
        QFETCH(bool, published);
        QFETCH(QString, subtitle);
        const std::optional<QString> name = company.isValid() ? std::optional(company.toString()) : std::nullopt;
        QCOMPARE(InnerTechmapElement::companySubtitle(name, published), subtitle);
    }

    void cardsShowTheStageAndTheirButtonsLoadApart()
    {
        openArea();
        // This section's stage is still named "Bloom", so the no_stage text on its card must come
        // from the type "initial" and not from a blank name.
        const SectionModel initial = sectionAt("s1", "st1", "initial");
        // Replaces the loaded list before the layout is built, so the cards are made from these
        // two sections.
        _inner->sections = QList<SectionModel>{initial, sectionAt("s2", "st2")};
        TechmapLayout layout(*_tab, *_inner, true, &_f->host);
        layout.resize(1000, 900);
        layout.show();
        QVERIFY(QTest::qWaitFor([&] { return layout.innerPage()->sectionsView() && layout.innerPage()->sectionsView()->cards().size() == 2; }));
        widget_helpers::settle();
        const QList<SectionCard *> cards = layout.innerPage()->sectionsView()->cards();
        QVERIFY(labelTexts(*cards[0]).contains(translate("no_stage")));
        // Only the start of the button's text is compared, which leaves room for whatever follows
        // the translated words.
        QVERIFY(cards[0]->bottom()->stageButton()->findChild<QLabel *>()->text().startsWith(translate("choose_techmap_stage")));
        QVERIFY(labelTexts(*cards[1]).contains("Bloom"));
        QVERIFY(cards[1]->bottom()->stageButton()->findChild<QLabel *>()->text().startsWith(
            translate("choose_next_step_description_dialog")));
        QCOMPARE(layout.innerPage()->sectionsView()->cardWidth(), 348.0);

        _tab->buttonLoadingStart(1);
        QVERIFY(cards[1]->bottom()->stageButton()->isLoading());
        QVERIFY(!cards[0]->bottom()->stageButton()->isLoading());

        // The change button opens the update dialog, not the map underneath.
        click(cards[0]->changeButton());
        QVERIFY(_tab->isUpdateDialogOpen.value());
        QVERIFY(stack().contains(innerUpdateHousekindDialogName));
        // The button lies on a card that opens its map when tapped, so a stack of one shows that
        // the click did not also reach the card.
        QCOMPARE(_tab->subPageStack.value().size(), 1);
        // Closes the dialog through the navigator, not the controller; the controller's flag must
        // follow all the same.
        _f->navigator.back();
        widget_helpers::settle();
        QVERIFY(!_tab->isUpdateDialogOpen.value());
    }

    // Pictures of the tab at both widths, when asked for.
    void pictures_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }
    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("ZELVANE_SCREENSHOT_DIR not set");
        QFETCH(QSize, window);
        _f->host.resize(window);
        openArea();
        backend().on("GET", "/auth/api/v1/companies", reply(200, QJsonArray{}));
        QList<SectionModel> list{sectionAt("s1", "st1", "initial"), sectionAt("s2", "st2"), sectionAt("s3", "st3")};
        _inner->sections = list;
        // The two windows fall on either side of 550: 1280 gives the wide layout, 500 the narrow
        // one.
        const bool wide = window.width() > 550;
        // Goes before the controllers it shows.
        const std::unique_ptr<TechmapLayout> owned(new TechmapLayout(*_tab, *_inner, wide, &_f->host));
        TechmapLayout *layout = owned.get();
        layout->setGeometry(QRect(QPoint(0, 0), window));
        layout->show();
        layout->lower(); // under the navigator's overlay layer, as a page is
        QVERIFY(QTest::qWaitFor([&] { return layout->innerPage()->sectionsView() && layout->innerPage()->sectionsView()->cards().size() == 3; }));
        // The cards exist by now, but what they show may still be changing; the pause lets it come
        // to rest before the picture.
        QTest::qWait(200);
        widget_helpers::grabPng(*layout, QStringLiteral("techmap-tab-%1x%2").arg(window.width()).arg(window.height()));
        if (wide) {
            click(layout->innerPage()->sectionsView()->cards().at(1)->changeButton());
            // Takes the host and not the layout, since the dialog lies in the navigator's overlay
            // above the layout and would be left out.
            widget_helpers::grabPng(_f->host, QStringLiteral("techmap-update-dialog-%1x%2").arg(window.width()).arg(window.height()));
            _f->navigator.back();
            widget_helpers::settle();
            // The second stage passed is the one on offer: the section stands at st2, so "Ripe" is
            // what follows on the map.
            StageModel ripe;
            ripe.id = "st3";
            ripe.name = "Ripe";
            _tab->showToNextStepDialog(StageModel{}, ripe, list.at(1));
            widget_helpers::settle();
            widget_helpers::grabPng(_f->host, QStringLiteral("techmap-next-stage-dialog-%1x%2").arg(window.width()).arg(window.height()));
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it, at
// the end; without that include its meta-object code would be missing at link time.
ZELVANE_TEST_MAIN(TechmapTabTest)

} // namespace techmap_tab_test

#include "techmap_tab_test.moc"
