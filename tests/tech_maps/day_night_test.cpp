/*
 * Checks how a day/night interval is edited, turned into JSON, shown and saved. The first tests
 * call the DayNightForm functions on a draft directly; the later ones put a DayNightPageController
 * into the shared ControllerRegistry, edit it, move time on with the fixture's advance() and look
 * at the requests the fake backend recorded. Backend handlers and hooks have to be in place before
 * the edit that leads to a save. The registry, GrowingAreaChanges and TechMapHooks are reached
 * through global accessors, so what one test leaves in them can reach the next.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "app/tech_map_wiring.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "platform/async/save_lane.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/application/day_night/day_night_page_controller.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/presentation/day_night/day_night_page.h"
#include "wizard/growing_area_changes.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace day_night_test {

using namespace techmap_json;

namespace {

using Slot = DayNightForm::Slot;
using Kind = DaytimeAnchorKind;

// Goes through DaytimeInterval::fromJson, as a stored record would, so the raw strings are parsed
// into anchors and offsets instead of being set by hand. The ends are QJsonValue and can therefore
// also be null.
DaytimeIntervalDraft loaded(const QString &type, const QJsonValue &start, const QJsonValue &end)
{
    return DaytimeIntervalDraft::fromInterval(DaytimeInterval::fromJson(
        QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("raw_start"), start}, {QStringLiteral("raw_end"), end}}));
}

// Together with loaded() this makes a round trip: "22:00" and "06:00" parsed into a draft must
// come out as the same two strings.
QJsonObject wire(const DaytimeIntervalDraft &draft)
{
    return DayNightForm::buildIntervalForApi(draft).toJson();
}

// Has no daytime_interval, so a form opened on it starts without a stored one; a test that needs
// one inserts it into the returned object.
QJsonObject areaJson(const QString &id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("company_id"), QStringLiteral("c9")},
            {QStringLiteral("length"), 12}, {QStringLiteral("width"), 4}};
}

// The growing area as stored: what was sent, under its id.
FakeBackend::Handler storedAreaEcho(const QString &id)
{
    // The id is captured by value because the handler runs long after this function has returned.
    // insert() replaces an id already in the body, so one handler serves both the creation (201)
    // and the update (200).
    return [id](const RecordedRequest &request) {
        QJsonObject stored = request.json().toObject();
        stored.insert(QStringLiteral("id"), id);
        return FakeReply::json(request.method == "POST" ? 201 : 200, stored);
    };
}

// The draft of a new area "South" of company c9, and the wizard's day/night step for it
// with an interval chosen.
std::shared_ptr<GrowingAreaDraftModel> newAreaDraft()
{
    // The model is parsed with a placeholder id, which is dropped right after.
    auto draft = std::make_shared<GrowingAreaDraftModel>(GrowingAreaDraftModel::fromModel(
        GrowingAreaModel::fromJson(areaJson(QStringLiteral("ignored"), QStringLiteral("South")))));
    // An empty id is what makes the save a POST. The save writes the id it got into this same
    // shared draft, so a test keeps its pointer to read it afterwards.
    draft->id.reset();
    return draft;
}

// The registry takes over the controller; the returned pointer is good only while the registry
// holds it. The type is set here because a form without one is not enabled, as
// createModeCreatesThenUpdates checks.
DayNightPageController *creationForm(const std::shared_ptr<GrowingAreaDraftModel> &draft)
{
    DayNightOptions options;
    options.draft = draft;
    options.createGrowingAreaMode = true;
    options.navigation = WarmhouseNavigation::registration;
    auto *form = ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()));
    form->setType(DaytimeIntervalType::sunriseSunset);
    return form;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data function first to fill its
// rows. cleanup() runs after each row, so rows do not share a fixture.
class DayNightTest : public TechMapsTestCase {
    Q_OBJECT

    const QString sectionPath1 = sectionPath(QStringLiteral("s1"));

    // The lighting form of section s1 (named "  Bed one  " unless `name` is given).
    DayNightPageController *openSectionForm(std::optional<QJsonValue> name = std::nullopt)
    {
        // The optional keeps two cases apart: no name given leaves the one section() wrote, while
        // a given JSON null overwrites it with null.
        const QJsonArray stageList = stages(QStringLiteral("st"), 2);
        DayNightOptions options;
        QJsonObject json = section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"), stageList);
        if (name)
            json.insert(QStringLiteral("name"), *name);
        options.section = SectionModel::fromJson(json);
        options.sectionMode = true;
        options.stayHereInsteadOfNavigate = true;
        options.growingArea = GrowingAreaModel::fromJson(areaJson(QStringLiteral("a1"), QStringLiteral("North")));
        // Registered under editorWideTag; the tests that close the form must remove it under this
        // same tag.
        return ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()),
                                                  {.tag = DayNightPageController::editorWideTag});
    }

    // Answers a section save with the fixture's section carrying the interval that was sent; the
    // name and other sent fields are not echoed. A delay keeps the save open long enough for a
    // test to act while it runs.
    void echoSections(std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        const QJsonArray stageList = stages(QStringLiteral("st"), 2);
        // The stages and the delay are captured by value, since the handler is called after this
        // method has returned.
        backend().on("PUT", sectionPath1, FakeBackend::Handler([stageList, delay](const RecordedRequest &request) {
                         QJsonObject stored = section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"), stageList);
                         stored.insert(QStringLiteral("daytime_interval"), request.json()[QStringLiteral("daytime_interval")]);
                         return FakeReply::json(200, stored).delayed(delay);
                     }));
    }

private slots:
    // Replaces the frame's own cleanup, so it ends the fixture too.
    void cleanup()
    {
        _fx.reset();
        // The remembered areas live in a singleton that outlasts the fixture. Without this, area
        // a1 renamed "North-east" in one test would still be remembered when the next test opens
        // a1.
        GrowingAreaChanges::instance().clear();
    }

    // Each row holds a draft and the raw start, raw end and type it must be sent with. Null is a
    // value of its own here: a sun-based day has no raw ends.
    void wireForm_data()
    {
        QTest::addColumn<DaytimeIntervalDraft>("draft");
        QTest::addColumn<QJsonValue>("start");
        QTest::addColumn<QJsonValue>("end");
        QTest::addColumn<QString>("type");
        const QJsonValue null(QJsonValue::Null);
        // An untouched flexible draft runs from 06:00 to 21:00. Later tests count on these
        // defaults: 06:00 is the start the dialog sends, and 21:00 the start after a swap.
        QTest::newRow("flexible defaults") << DaytimeIntervalDraft(DaytimeIntervalType::flexible) << QJsonValue("06:00")
                                           << QJsonValue("21:00") << "flexible";
        QTest::newRow("sunrise to sunset") << DaytimeIntervalDraft(DaytimeIntervalType::sunriseSunset) << null << null
                                           << "sunrise_sunset";
        // The kind is set before the offset. -90 minutes is written as hours and minutes,
        // "sunrise-01:30"; the end gets no offset and is still written out with a sign,
        // "sunset+00:00".
        DaytimeIntervalDraft offsets(DaytimeIntervalType::flexible);
        DayNightForm::setKind(offsets, Slot::start, Kind::sunriseOffset);
        DayNightForm::setOffsetMin(offsets, Slot::start, -90);
        DayNightForm::setKind(offsets, Slot::end, Kind::sunsetOffset);
        QTest::newRow("sunrise-01:30, sunset+00:00") << offsets << QJsonValue("sunrise-01:30") << QJsonValue("sunset+00:00")
                                                     << "flexible";
        // The swap exchanges the two slots themselves and sets no extra flag in the JSON: 06:00 to
        // 21:00 is sent as 21:00 to 06:00.
        DaytimeIntervalDraft swapped(DaytimeIntervalType::flexible);
        DayNightForm::toggleReverse(swapped);
        QTest::newRow("swapped day and night") << swapped << QJsonValue("21:00") << QJsonValue("06:00") << "flexible";
        // A start later than its end is a valid interval that runs over midnight; it must be
        // neither sorted nor refused.
        QTest::newRow("22:00-06:00 round trip") << loaded("flexible", "22:00", "06:00") << QJsonValue("22:00")
                                                << QJsonValue("06:00") << "flexible";
        QTest::newRow("sunset to sunrise round trip") << loaded("flexible", "sunset+00:00", "sunrise+00:00")
                                                      << QJsonValue("sunset+00:00") << QJsonValue("sunrise+00:00") << "flexible";
        // Loading and sending must not turn this type into flexible, and a fixed time may stand
        // beside a sun offset.
        QTest::newRow("supplementary lighting kept") << loaded("supplementary_lighting", "05:00", "sunset+02:00")
                                                     << QJsonValue("05:00") << QJsonValue("sunset+02:00")
                                                     << "supplementary_lighting";
    }

    // Compares one row's draft with its expected wire form.
    void wireForm()
    {
        QFETCH(DaytimeIntervalDraft, draft);
        QFETCH(QJsonValue, start);
        QFETCH(QJsonValue, end);
        QFETCH(QString, type);
        const QJsonObject sent = wire(draft);
        QCOMPARE(sent.value(QStringLiteral("type")).toString(), type);
        // Compared as QJsonValue, not as strings: a key left out reads as undefined, which differs
        // from null, so the sun-based row also proves that the null ends are really sent.
        QCOMPARE(sent.value(QStringLiteral("raw_start")), start);
        QCOMPARE(sent.value(QStringLiteral("raw_end")), end);
    }

    // The JSON has no field for the swap, so it is worked out from the ends: a day that starts at
    // sunset and ends at sunrise counts as swapped, and so does one from 22:00 to 06:00.
    void reversedIntervalsShowTheSwapChecked()
    {
        const DaytimeIntervalDraft night = loaded("flexible", "sunset+00:00", "sunrise+00:00");
        QVERIFY(DayNightForm::isReverseChecked(night));
        // kind() answers for the stored slot, so the start reads as sunset while the swap shows
        // checked.
        QCOMPARE(DayNightForm::kind(night, Slot::start), Kind::sunsetOffset);
        QVERIFY(DayNightForm::isReverseChecked(loaded("flexible", "22:00", "06:00")));
        // Unchecking swaps the stored slots: the day now runs from the former end.
        DaytimeIntervalDraft unchecked = loaded("flexible", "22:00", "06:00");
        // 22:00 to 06:00 becomes a day that starts at 06:00, which no longer reads as swapped.
        DayNightForm::toggleReverse(unchecked);
        QCOMPARE(wire(unchecked).value(QStringLiteral("raw_start")).toString(), QStringLiteral("06:00"));
        QVERIFY(!DayNightForm::isReverseChecked(unchecked));
    }

    // The sun boxes change the slot that holds that sun event, whichever side it shows on.
    void sunBoxesFollowTheirSlot()
    {
        // Sunset sits in the start slot and a fixed 07:00 in the end slot, the reverse of an
        // ordinary day.
        DaytimeIntervalDraft draft = loaded("flexible", "sunset-01:00", "07:00");
        // Sunrise has to go to the end, because the start already holds sunset. The returned slot
        // tells the caller which side changed, and the sunset anchor must stay as it was.
        QCOMPARE(DayNightForm::toggleUseSun(draft, Kind::sunriseOffset, true), std::optional(Slot::end));
        QCOMPARE(draft.endAnchor, Kind::sunriseOffset);
        QCOMPARE(draft.startAnchor, Kind::sunsetOffset);
        // Switching sunset off finds it in the start slot and turns that slot into a fixed time;
        // the sunrise just put into the end stays.
        QVERIFY(DayNightForm::toggleUseSun(draft, Kind::sunsetOffset, false));
        QCOMPARE(draft.startAnchor, Kind::fixedTime);
        QCOMPARE(draft.endAnchor, Kind::sunriseOffset);
    }

    // A time must have two digits on both sides of the colon and lie within the day: "7:30" fails
    // for its missing zero alone, and 23:59 is still allowed while 24:00 is not.
    void isEnable_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("07:30") << "07:30" << true;
        QTest::newRow("24:00") << "24:00" << false;
        QTest::newRow("7:30") << "7:30" << false;
        QTest::newRow("6:3") << "6:3" << false;
        QTest::newRow("23:59") << "23:59" << true;
    }

    void isEnable()
    {
        QFETCH(QString, start);
        QFETCH(bool, enabled);
        // The end keeps its valid default of 21:00, so the outcome depends on the start alone.
        DaytimeIntervalDraft draft(DaytimeIntervalType::flexible);
        DayNightForm::setFixedTime(draft, Slot::start, start);
        QCOMPARE(DayNightForm::isEnable(draft), enabled);
        // A draft with no type chosen is not enabled either, whatever the row.
        QVERIFY(!DayNightForm::isEnable(DaytimeIntervalDraft()));
    }

    void sunAnchorTexts()
    {
        // Only whole hours are told, cut towards zero: -30 minutes gives the bare "sunrise", and
        // -90 gives "sunrise -1" with the hour word for 1, not -2.
        QCOMPARE(DayNightForm::sunAnchorText(Kind::sunriseOffset, -30), translate(QStringLiteral("sunrise")));
        QCOMPARE(DayNightForm::sunAnchorText(Kind::sunriseOffset, -90),
                 translate(QStringLiteral("sunrise")) + QStringLiteral(" -1 ") + HourSelection::getHourForm(1));
        QCOMPARE(DayNightForm::offsetChoices().size(), 25);
    }

    // Three edits within 650 ms save the section once; an invalid time sends nothing.
    void sectionAutosaveCoalesces()
    {
        echoSections();
        DayNightPageController *form = openSectionForm();
        // Choosing the type is an edit as well and starts the pause before a save; the next edit
        // comes 200 ms later, before it has run out.
        form->setType(DaytimeIntervalType::flexible);
        _fx->advance(std::chrono::milliseconds(200));
        // "6:3" fails the isEnable() rule, so when the pause runs out nothing may be sent. The 700
        // ms step is chosen to go just past the 650 ms pause.
        form->setUiFixed(Slot::start, QStringLiteral("6:3"));
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(backend().requestsTo("PUT", sectionPath1).isEmpty());
        form->setUiFixed(Slot::start, QStringLiteral("06:30"));
        _fx->advance(std::chrono::milliseconds(200));
        // This edit falls 200 ms into the pause begun by the valid start, so a single PUT must
        // carry both 06:30 and 20:00.
        form->setUiFixed(Slot::end, QStringLiteral("20:00"));
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return form->isSavedVisible.value(); }));
        const auto puts = backend().requestsTo("PUT", sectionPath1);
        QCOMPARE(puts.size(), 1);
        const QJsonObject interval = puts.first().json()[QStringLiteral("daytime_interval")].toObject();
        QCOMPARE(interval.value(QStringLiteral("raw_start")).toString(), QStringLiteral("06:30"));
        QCOMPARE(interval.value(QStringLiteral("raw_end")).toString(), QStringLiteral("20:00"));
        // The save sends the section's other fields along with the interval; here the variety must
        // come through unchanged.
        QCOMPARE(puts.first().json()[QStringLiteral("variety_id")].toString(), QStringLiteral("v1"));
        // The section's own name: "  Bed one  " trimmed.
        QCOMPARE(puts.first().json()[QStringLiteral("name")].toString(), QStringLiteral("Bed one"));
        // The inner page is handed the section from the reply, so 06:30 has been to the backend
        // and back through echoSections().
        QVERIFY(!_fx->innerPageSections.isEmpty());
        QCOMPARE(_fx->innerPageSections.last().daytimeInterval->rawStart, std::optional<QString>(QStringLiteral("06:30")));
    }

    // An unnamed section stays unnamed: the save sends "name": null, not the variety's title.
    void unnamedSectionIsSavedWithoutAName_data()
    {
        // Both rows must end in the same request: a name of blanks trims to nothing and is treated
        // like a null one.
        QTest::addColumn<QJsonValue>("name");
        QTest::newRow("blank") << QJsonValue(QStringLiteral("   "));
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void unnamedSectionIsSavedWithoutAName()
    {
        QFETCH(QJsonValue, name);
        echoSections();
        DayNightPageController *form = openSectionForm(name);
        form->setType(DaytimeIntervalType::flexible);
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", sectionPath1).size() == 1; }));
        const QJsonObject body = backend().requestsTo("PUT", sectionPath1).first().json().toObject();
        // The key has to be present with a null value; leaving it out would not tell the backend
        // that the section has no name.
        QVERIFY(body.contains(QStringLiteral("name")));
        QVERIFY(body.value(QStringLiteral("name")).isNull());
        // Waits for the reply to be handled, so that no save is still under way when cleanup()
        // ends the fixture.
        QVERIFY(_fx->waitFor([&] { return form->isSavedVisible.value(); }));
    }

    // A change made while a save runs is sent after its reply, never beside it, also when the
    // form closes meanwhile: both replies reach the inner page, the newest last.
    void aChangeDuringASaveFollowsIt_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("the form stays") << false;
        QTest::newRow("the form closed") << true;
    }
    void aChangeDuringASaveFollowsIt()
    {
        QFETCH(bool, closed);
        // The delayed reply keeps the first PUT, 06:00 to 21:00, unanswered while the swap to
        // 21:00 to 06:00 is made.
        echoSections(std::chrono::milliseconds(400));
        DayNightPageController *form = openSectionForm();
        form->setType(DaytimeIntervalType::flexible);
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", sectionPath1).size() == 1; }));
        form->toggleReverse();
        // Closing comes while the swap is still waiting in its pause, so the close must pass the
        // change on rather than drop it. In the other row the pause runs out while the first PUT
        // is still open.
        if (closed)
            ControllerRegistry::instance().remove<DayNightPageController>(DayNightPageController::editorWideTag, Removal::Forced);
        else
            _fx->advance(std::chrono::milliseconds(700));
        // Either way the second change has to queue: a PUT sent beside the first could be stored
        // before it, and the older interval would win.
        QCOMPARE(backend().requestsTo("PUT", sectionPath1).size(), 1);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", sectionPath1).size() == 2; }));
        QVERIFY(_fx->waitFor([&] { return _fx->innerPageSections.size() == 2; }));
        // The first reply carries the start 06:00 and the second 21:00, so the last section handed
        // over shows that the order was kept.
        QCOMPARE(_fx->innerPageSections.last().daytimeInterval->rawStart, std::optional<QString>(QStringLiteral("21:00")));
        // After the forced removal the controller is gone, so the pointer may be used only in the
        // row where the form stays.
        if (!closed)
            QVERIFY(_fx->waitFor([&] { return form->isSavedVisible.value(); }));
        // Gives a surplus third PUT time to turn up before the final count.
        QTest::qWait(500);
        QCOMPARE(backend().requestsTo("PUT", sectionPath1).size(), 2);
    }

    // A save refused after the form closed (in the pause, or behind a save that was on its way)
    // is told by the failure overlay, since the form's not-saved state is gone with it.
    void aSaveRefusedAfterTheFormClosedIsTold_data()
    {
        QTest::addColumn<bool>("duringFlight");
        QTest::newRow("closed in the pause") << false;
        QTest::newRow("closed during a save, a newer interval behind it") << true;
    }

    // Takes the form away at two different moments and expects one overlay in both.
    void aSaveRefusedAfterTheFormClosedIsTold()
    {
        QFETCH(bool, duringFlight);
        // Each PUT is refused after 300 ms, including the queued one. The exact counts below also
        // require that a refused save is not sent again by itself.
        backend().on("PUT", sectionPath1, FakeBackend::Handler([](const RecordedRequest &) {
                         return FakeReply::json(500, QJsonObject{}).delayed(std::chrono::milliseconds(300));
                     }));
        DayNightPageController *form = openSectionForm();
        if (duringFlight) {
            form->setType(DaytimeIntervalType::flexible);
            _fx->advance(std::chrono::milliseconds(700));
            QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", sectionPath1).size() == 1; }));
            form->toggleReverse();
        } else {
            form->setType(DaytimeIntervalType::flexible);
            // 100 ms is well inside the pause, so nothing has been sent yet when the form closes,
            // and the one PUT expected below comes from the close.
            _fx->advance(std::chrono::milliseconds(100));
        }
        ControllerRegistry::instance().remove<DayNightPageController>(DayNightPageController::editorWideTag, Removal::Forced);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", sectionPath1).size() == (duringFlight ? 2 : 1); }));
        // In the row with two PUTs both are refused, yet the user is told once: the newer interval
        // replaced the first, so only the outcome of the last save counts.
        QVERIFY(_fx->waitFor([&] { return _fx->resultOverlays() == 1; }));
        QTest::qWait(500);
        QCOMPARE(_fx->resultOverlays(), 1);
        QCOMPARE(backend().requestsTo("PUT", sectionPath1).size(), duringFlight ? 2 : 1);
    }

    // "Next" creates the area, opens the crop search; a second "Next" updates the same area.
    void createModeCreatesThenUpdates()
    {
        backend().on("POST", QStringLiteral("/farm/api/v1/growing-areas"), storedAreaEcho(QStringLiteral("a7")));
        backend().on("PUT", QStringLiteral("/farm/api/v1/growing-areas/a7"), storedAreaEcho(QStringLiteral("a7")));
        // Built here rather than through creationForm(), because that helper chooses the type and
        // the form must first be seen without one.
        auto draft = std::make_shared<GrowingAreaDraftModel>(GrowingAreaDraftModel::fromModel(
            GrowingAreaModel::fromJson(areaJson(QStringLiteral("ignored"), QStringLiteral("South")))));
        draft->id.reset();
        DayNightOptions options;
        options.draft = draft;
        options.createGrowingAreaMode = true;
        options.navigation = WarmhouseNavigation::registration;
        auto *form = ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()));
        QVERIFY(!form->isEnable());
        form->setType(DaytimeIntervalType::sunriseSunset);

        // Calls the save directly with no pause involved; runTask() carries it to its end, so the
        // checks can follow without waiting.
        runTask(form->saveDaytimeInterval());
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/searchCrops"));
        const auto posts = backend().requestsTo("POST", QStringLiteral("/farm/api/v1/growing-areas"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json()[QStringLiteral("name")].toString(), QStringLiteral("South"));
        QCOMPARE(posts.first().json()[QStringLiteral("daytime_interval")][QStringLiteral("type")].toString(),
                 QStringLiteral("sunrise_sunset"));
        // The id from the reply is written into the shared draft. It is what turns the second save
        // into a PUT to a7; without it the same area would be created twice.
        QCOMPARE(draft->id, std::optional<QString>(QStringLiteral("a7")));

        runTask(form->saveDaytimeInterval());
        QCOMPARE(backend().requestsTo("POST", QStringLiteral("/farm/api/v1/growing-areas")).size(), 1);
        QCOMPARE(backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/growing-areas/a7")).size(), 1);
    }

    // A creation whose reply never came was made all the same: the area of the draft's name
    // that the main menu did not list is taken as the one made, and Next does not make it twice.
    void aCreationMadeWithoutItsReplyIsTakenAsMade()
    {
        // These are the areas known before the creation. They are needed to tell a new area from
        // an older one with the same name.
        TechMapHooks::installed().listedGrowingAreaIds = [] { return QStringList{QStringLiteral("a1")}; };
        backend().on("POST", QStringLiteral("/farm/api/v1/growing-areas"), FakeReply::dropped());
        // One area fits on both counts: a1 is called "South" but was listed before, a6 is new but
        // called "East", and a7 is both new and called "South".
        backend().on("GET", QStringLiteral("/farm/api/v1/companies/c9/growing-areas"),
                     FakeReply::json(200, QJsonObject{{QStringLiteral("growing_areas"),
                                                       QJsonArray{areaJson(QStringLiteral("a1"), QStringLiteral("South")),
                                                                  areaJson(QStringLiteral("a6"), QStringLiteral("East")),
                                                                  areaJson(QStringLiteral("a7"), QStringLiteral("South"))}}}));
        backend().on("GET", QStringLiteral("/farm/api/v1/growing-areas/a7"), FakeReply::json(200, areaJson(QStringLiteral("a7"), QStringLiteral("South"))));
        const auto draft = newAreaDraft();
        runTask(creationForm(draft)->saveDaytimeInterval());
        // From here the step goes on as after an ordinary creation: the crop search opens and the
        // draft holds the id a7.
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/searchCrops"));
        QCOMPARE(draft->id, std::optional<QString>(QStringLiteral("a7")));
    }

    // A creation that failed and made nothing stays failed: the step stays for Next again.
    void aFailedCreationThatMadeNothingStays()
    {
        TechMapHooks::installed().listedGrowingAreaIds = [] { return QStringList{QStringLiteral("a1")}; };
        backend().on("POST", QStringLiteral("/farm/api/v1/growing-areas"), FakeReply::json(400, QJsonObject()));
        // The company does have a "South", but it is a1, which was already listed. Matching by
        // name alone would wrongly take it as the area just made.
        backend().on("GET", QStringLiteral("/farm/api/v1/companies/c9/growing-areas"),
                     FakeReply::json(200, QJsonObject{{QStringLiteral("growing_areas"),
                                                       QJsonArray{areaJson(QStringLiteral("a1"), QStringLiteral("South"))}}}));
        const auto draft = newAreaDraft();
        // Read before the save, since the point is that the route does not change.
        const QString before = _fx->navigator->currentRoute();
        DayNightPageController *form = creationForm(draft);
        runTask(form->saveDaytimeInterval());
        QCOMPARE(_fx->navigator->currentRoute(), before);
        // The draft must stay without an id, so that the next try is again a creation, and
        // isSaving must be back to false after the failure.
        QVERIFY(!draft->id);
        QVERIFY(!form->isSaving.value());
    }

    // A retry is the save: a debounce still waiting for an edit sends nothing after it.
    void retryWithADebouncePendingSendsOnce()
    {
        // The count is shared with the handler, which makes the first PUT fail and lets the later
        // ones through.
        auto calls = std::make_shared<int>(0);
        const QJsonArray stageList = stages(QStringLiteral("st"), 2);
        backend().on("PUT", sectionPath1, FakeBackend::Handler([stageList, calls](const RecordedRequest &request) {
                         if (++*calls == 1)
                             return FakeReply::json(500, QJsonObject{});
                         QJsonObject stored = section(QStringLiteral("s1"), QStringLiteral("m1"), QStringLiteral("st1"), stageList);
                         stored.insert(QStringLiteral("daytime_interval"), request.json()[QStringLiteral("daytime_interval")]);
                         return FakeReply::json(200, stored);
                     }));
        DayNightPageController *form = openSectionForm();
        form->setType(DaytimeIntervalType::flexible);
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return form->isErrorVisible.value(); }));
        QVERIFY(!form->isSavedVisible.value());
        // This edit starts a new pause, and the retry right after it sends the draft as it stands,
        // so the swap is already part of that request.
        form->toggleReverse();
        form->retrySave();
        QVERIFY(_fx->waitFor([&] { return form->isSavedVisible.value(); }));
        // Goes well past the 650 ms pause: a debounce that the retry had not cancelled would send
        // a third PUT here. The expected two are the refused one and the retry.
        _fx->advance(std::chrono::milliseconds(1000));
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo("PUT", sectionPath1).size(), 2);
    }

    // The texts of the form: each type option's description with its tail, each check row's
    // description, and the header's text by where the form stands.
    void formTexts_data()
    {
        // The suffixes do not give the reading order: the sunrise-sunset tail is its "first_part",
        // while the flexible tail is its "second_part". All rows are checked with the flexible
        // type chosen, so the description of a type that is not selected must show as well.
        QTest::addColumn<QString>("key");
        QTest::newRow("sunrise-sunset") << "based_on_sunrise_sunset_description_second_part";
        QTest::newRow("sunrise-sunset tail") << "based_on_sunrise_sunset_description_first_part";
        QTest::newRow("flexible") << "flexible_configuration_description_first_part";
        QTest::newRow("flexible tail") << "flexible_configuration_description_second_part";
        QTest::newRow("start from sunrise") << "beginning_of_the_day_from_sunrise_description";
        QTest::newRow("end from sunset") << "ending_of_the_day_from_sunset_description";
        QTest::newRow("swap") << "swap_night_day_description";
        QTest::newRow("automation settings") << "zelv_datetime_settings_description";
    }

    void formTexts()
    {
        QFETCH(QString, key);
        DayNightPageController *form = openSectionForm();
        form->setType(DaytimeIntervalType::flexible);
        // A label counts only if it is not hidden within the body. The text is compared in its
        // HTML-escaped form, as the labels hold it, and as a part, since a label may show more
        // than this one text.
        const auto shows = [](const QWidget &body, const QString &text) {
            const QList<QLabel *> labels = body.findChildren<QLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
                return label->isVisibleTo(&body) && label->text().contains(text.toHtmlEscaped());
            });
        };
        DayNightBody setup(*form, false);
        QVERIFY(widget_helpers::showOffscreen(setup, QSize(600, 900)));
        QVERIFY2(shows(setup, translate(key)), qPrintable(key));
        QVERIFY(shows(setup, translate(QStringLiteral("Setting up day and night_header_description_1"))));
        // The same form in the wide lighting tab must show the second header text in place of the
        // first, so the absence of the first is checked too.
        DayNightBody tab(*form, false, nullptr, DayNightBody::Header::wideLightingTab);
        QVERIFY(widget_helpers::showOffscreen(tab, QSize(600, 900)));
        QVERIFY(shows(tab, translate(QStringLiteral("Setting up day and night_header_description_2"))));
        QVERIFY(!shows(tab, translate(QStringLiteral("Setting up day and night_header_description_1"))));
    }

    // Enter anywhere on the page saves, as Save does (purple outside the wizard).
    void enterOnThePageSaves()
    {
        installTechMapHooks(ControllerRegistry::instance());
        // The session belongs to the same company, c9, that areaJson() writes into the area.
        _fx->setSession(QStringLiteral("c9"));
        backend().on("PUT", QStringLiteral("/farm/api/v1/growing-areas/a1"), storedAreaEcho(QStringLiteral("a1")));
        DayNightOptions options;
        options.growingArea = GrowingAreaModel::fromJson(areaJson(QStringLiteral("a1"), QStringLiteral("North")));
        options.stayHereInsteadOfNavigate = true;
        options.navigation = WarmhouseNavigation::fromInnerPage;
        auto *form = ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()));
        form->setType(DaytimeIntervalType::sunriseSunset);
        auto *page = new DayNightPage(*form);
        _fx->navigator->toPage({.name = QStringLiteral("/dayNight"), .page = [page] { return page; }, .transition = RouteTransition::None});
        widget_helpers::settle();
        QVERIFY(qobject_cast<PurpleButton *>(page->body()->saveButton()));
        // The focus is put on the page itself and not on a field or button, so the key press has
        // to be handled by the page.
        page->setFocus();
        // Key_Enter with the keypad modifier is the Enter of the number pad; the main key would be
        // Key_Return.
        QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/growing-areas/a1")).size() == 1; }));
        // Leaves time for the reply to be handled before the fixture ends.
        QTest::qWait(50);
    }

    // The settings dialog saves the interval into the latest stored record: a name saved a
    // moment before by the name step stays.
    void dialogSaveKeepsANameSavedBeside()
    {
        installTechMapHooks(ControllerRegistry::instance());
        _fx->setSession(QStringLiteral("c9"));
        backend().on("PUT", QStringLiteral("/farm/api/v1/growing-areas/a1"), storedAreaEcho(QStringLiteral("a1")));
        const GrowingAreaModel opened = GrowingAreaModel::fromJson(areaJson(QStringLiteral("a1"), QStringLiteral("North")));
        // The form is opened with "North" while the newer record says "North-east". Saving from
        // the form's own copy would put the old name back.
        GrowingAreaChanges::instance().remember(GrowingAreaModel::fromJson(areaJson(QStringLiteral("a1"), QStringLiteral("North-east"))));
        DayNightOptions options;
        options.growingArea = opened;
        options.stayHereInsteadOfNavigate = true;
        options.navigation = WarmhouseNavigation::fromInnerPage;
        auto *form = ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()),
                                                        {.tag = DayNightPageController::settingsDialogTag});
        // Autosave has to apply to an area opened in the settings dialog; otherwise the edit below
        // would wait for a Save press and no PUT would come.
        QVERIFY(form->areaAutosaveApplies());
        form->setType(DaytimeIntervalType::flexible);
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return form->isSavedVisible.value(); }));
        const auto puts = backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/growing-areas/a1"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().json()[QStringLiteral("name")].toString(), QStringLiteral("North-east"));
        QCOMPARE(puts.first().json()[QStringLiteral("daytime_interval")][QStringLiteral("raw_start")].toString(), QStringLiteral("06:00"));
    }

    // The dialog closes while its interval is on its way with a newer one behind it, and opens
    // again from the area as it was: it joins the save (the inner page keeps it) and, once the
    // newer interval is stored, shows it, unless the grower changed it.
    void aDialogOpenedAgainShowsTheIntervalStoredLast_data()
    {
        // An untouched form takes over the interval stored last, 07:34; a form changed in the
        // meantime keeps the grower's own 08:00.
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("shownStart");
        QTest::newRow("untouched") << false << QStringLiteral("07:34");
        QTest::newRow("changed") << true << QStringLiteral("08:00");
    }

    void aDialogOpenedAgainShowsTheIntervalStoredLast()
    {
        QFETCH(bool, changed);
        QFETCH(QString, shownStart);
        installTechMapHooks(ControllerRegistry::instance());
        // The lanes are held outside the form, and the hook returns the same object on each call.
        // That is how a save outlives the closed dialog and is found by the one opened next.
        auto lanes = std::make_shared<SaveLanes>();
        TechMapHooks::installed().innerPageSaveLanes = [lanes] { return lanes; };
        _fx->setSession(QStringLiteral("c9"));
        const QString areaPath = QStringLiteral("/farm/api/v1/growing-areas/a1");
        backend().on("PUT", areaPath, FakeBackend::Handler([](const RecordedRequest &request) {
                         QJsonObject stored = request.json().toObject();
                         stored.insert(QStringLiteral("id"), QStringLiteral("a1"));
                         return FakeReply::json(200, stored).delayed(std::chrono::milliseconds(300));
                     }));
        QJsonObject area = areaJson(QStringLiteral("a1"), QStringLiteral("North"));
        area.insert(QStringLiteral("daytime_interval"), QJsonObject{{QStringLiteral("type"), QStringLiteral("flexible")},
                                                                    {QStringLiteral("raw_start"), QStringLiteral("06:00")},
                                                                    {QStringLiteral("raw_end"), QStringLiteral("21:00")}});
        DayNightOptions options;
        options.growingArea = GrowingAreaModel::fromJson(area);
        options.stayHereInsteadOfNavigate = true;
        options.navigation = WarmhouseNavigation::fromInnerPage;
        // Both forms are built from the same options, so the second starts from the old 06:00
        // record and not from what the first one sent.
        const auto open = [&] {
            return ControllerRegistry::instance().put(std::make_unique<DayNightPageController>(options, TechMapsFixture::retry()),
                                                      {.tag = DayNightPageController::settingsDialogTag});
        };
        DayNightPageController *form = open();
        form->setUiFixed(Slot::start, QStringLiteral("07:33"));
        _fx->advance(std::chrono::milliseconds(700));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", areaPath).size() == 1; }));
        // Made while the PUT with 07:33 is unanswered, so 07:34 is still waiting behind it when
        // the dialog is closed on the next line.
        form->setUiFixed(Slot::start, QStringLiteral("07:34"));
        ControllerRegistry::instance().remove<DayNightPageController>(DayNightPageController::settingsDialogTag, Removal::Forced);

        form = open();
        // At first the old record shows, but isSaving is already true: the new form has joined the
        // running save without having sent anything itself.
        QCOMPARE(DayNightForm::fixedTime(form->draft(), Slot::start), QStringLiteral("06:00"));
        QVERIFY(form->isSaving.value());
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", areaPath).size() == 2; }));
        // The edit comes after the PUT with 07:34 was sent but before its reply, so that reply
        // must not overwrite 08:00.
        if (changed)
            form->setUiFixed(Slot::start, QStringLiteral("08:00"));
        QVERIFY(_fx->waitFor([&] { return !form->isSaving.value(); }));
        QCOMPARE(DayNightForm::fixedTime(form->draft(), Slot::start), shownStart);
        // The index counts from zero: 1 is the PUT with 07:34 left by the closed dialog, and 2 is
        // the one with the grower's 08:00.
        const auto startSent = [&](qsizetype put) {
            return backend().requestsTo("PUT", areaPath).at(put).json()[QStringLiteral("daytime_interval")][QStringLiteral("raw_start")].toString();
        };
        QCOMPARE(startSent(1), QStringLiteral("07:34"));
        if (changed) {
            // The grower's change is a save of its own, sent as a third PUT once its pause has run
            // out.
            _fx->advance(std::chrono::milliseconds(700));
            QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", areaPath).size() == 3 && !form->isSaving.value(); }));
            QCOMPARE(startSent(2), QStringLiteral("08:00"));
        }
        // The installed hooks are global, so the lambda holding these lanes is taken out again; a
        // later test would otherwise share them.
        TechMapHooks::installed().innerPageSaveLanes = nullptr;
    }
};

// The test class with its Q_OBJECT is declared in a .cpp, so the moc output has to be included
// below, after the class is complete.
ZELVANE_TEST_MAIN(DayNightTest)

} // namespace day_night_test

#include "day_night_test.moc"
