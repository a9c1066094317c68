/*
 * Checks how edits to a stage become PUT requests, starting with the pure text-to-limit conversion
 * and ending with the running ChangeStepController. The controller tests register a handler on the
 * fake backend, edit through setName, setLimitText or setLightHours, move time past the autosave
 * pause with advance, then wait until the backend has recorded the request. What the tests compare
 * is the stored stage, the texts in the form and the body that was sent, because the form shows
 * rounded values and must not send them back. Later tests add a map editor holding the same stage,
 * so that a save made elsewhere meets an edit still waiting in the sheet. The page variant is
 * reached through the navigator and saves through checkChanges instead of the pause.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "log_capture.h"
#include "test_main.h"

#include "common/widgets/text/clamped_text.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/stage_editor/change_step_controller.h"
#include "tech_maps/application/stage_editor/stage_limit_form.h"
#include "tech_maps/application/stage_editor/step_duration_controller.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace stage_editor_test {

using namespace techmap_json;

namespace {

// The limit most tests edit. Its field shows whole numbers (21.6 reads "22"), which the rounding
// tests depend on, so a key that shows decimals could not simply take its place.
const QString temperature = QStringLiteral("air_temperature_day");

// Holds the path only. The stage id also travels as the stage_id query value, which the autosave
// test checks separately.
QString stagePath(const QString &id)
{
    return QStringLiteral("/farm/api/v1/stages/") + id;
}

// A stage with a day temperature of 18–24 and a daylight length of 14–16 hours.
QJsonObject stageWithLight(const QString &id)
{
    // QJsonObject has value semantics, so limits is a detached copy. Without the insert further
    // down, the daylight pair would never reach the stage.
    QJsonObject json = stage(id, QStringLiteral("Flowering"));
    QJsonObject limits = json.value(QStringLiteral("limits")).toObject();
    limits.insert(QStringLiteral("light_hours"), QJsonObject{{QStringLiteral("min"), QStringLiteral("14")},
                                                             {QStringLiteral("max"), QStringLiteral("16")}});
    json.insert(QStringLiteral("limits"), limits);
    // Text that no test edits, so finding it in a built stage or a sent body shows that content
    // outside the edited fields survives the conversion.
    json.insert(QStringLiteral("ppps"), QStringLiteral("aphids"));
    return json;
}

// The stage as the backend answers a save: what was sent, with the limits as texts.
FakeReply echoStage(const RecordedRequest &request)
{
    // Starts from the whole sent body, so the name and other fields come back as they went out and
    // only the limits are rewritten.
    QJsonObject body = request.json().toObject();
    QJsonObject limits;
    const QJsonObject sent = body.value(QStringLiteral("limits")).toObject();
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const QJsonObject pair = it.value().toObject();
        // A side that is not a number, such as null, comes back as an empty text. QString::number
        // keeps six significant digits by default, just enough for 1450.75; a longer value would
        // come back rounded and look as if the backend had changed it.
        auto text = [](const QJsonValue &v) { return v.isDouble() ? QString::number(v.toDouble()) : QString(); };
        limits.insert(it.key(), QJsonObject{{QStringLiteral("min"), text(pair.value(QStringLiteral("min")))},
                                            {QStringLiteral("max"), text(pair.value(QStringLiteral("max")))}});
    }
    body.insert(QStringLiteral("limits"), limits);
    return FakeReply::json(200, body);
}

QJsonObject limitOf(const RecordedRequest &request, const QString &key)
{
    return request.json().toObject().value(QStringLiteral("limits")).toObject().value(key).toObject();
}

} // namespace

// Qt Test runs the private slots as test functions and takes the rows of one from the slot with
// the same name plus "_data". Helpers such as openSheet stay outside that section so that they are
// not run as tests.
class StageEditorTest : public TechMapsTestCase {
    Q_OBJECT

    ChangeStepController *openSheet(const QJsonObject &mapJson, int stageIndex = 0)
    {
        // The controller is built from the stage and the map together, and the stage is picked by
        // index without a check, so mapJson must have a stage at stageIndex.
        const TechmapModel map = TechmapModel::fromJson(mapJson);
        // The registry takes ownership and the caller gets a plain pointer. It must not be used
        // after the controller is removed from the registry, as noEditIsLost does on purpose.
        return ControllerRegistry::instance().put(
            std::make_unique<ChangeStepController>(map.stages->at(stageIndex), map, TechMapsFixture::retry()));
    }

    QJsonObject oneStageMap(bool published = false)
    {
        return techmap_json::map(QStringLiteral("m1"), published, QJsonArray{stageWithLight(QStringLiteral("st1"))});
    }

private slots:
    // How a row's two texts become the limit that is sent.
    void limitRows_data()
    {
        // Each row replaces the temperature texts of a stage stored with 18–24. An unsendable pair
        // falls back to that stored range, which is why two rows expect 18 and 24 although neither
        // was typed.
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QJsonValue>("sent"); // the limit object, null when the limit goes
        QTest::addColumn<bool>("unsendable");
        const auto pair = [](double min, double max) {
            return QJsonValue(QJsonObject{{QStringLiteral("min"), min}, {QStringLiteral("max"), max}});
        };
        QTest::newRow("both empty: removed") << "" << "" << QJsonValue() << false;
        QTest::newRow("one side: stored kept") << "20" << "" << pair(18, 24) << true;
        QTest::newRow("min above max: stored kept") << "30" << "20" << pair(18, 24) << true;
        // Only a minimum above the maximum is refused; a range of zero width such as 21–21 is
        // valid.
        QTest::newRow("equal") << "21" << "21" << pair(21, 21) << false;
        // A decimal comma is accepted as a point, so "1,5" is sent as the number 1.5.
        QTest::newRow("comma") << "1,5" << "19" << pair(1.5, 19) << false;
    }

    void limitRows()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QJsonValue, sent);
        QFETCH(bool, unsendable);
        const StageModel stage = StageModel::fromJson(stageWithLight(QStringLiteral("st1")));
        // Filling the form from the stage first leaves the other fields exactly as they would
        // open, so the temperature row is the only edit.
        StageFormValues form = StageFormValues::fromStage(stage);
        form.limits[temperature] = {lower, upper};

        const StageModel built = StageLimitForm::toStageModel(stage, form, StageLimitForm::lightHoursOf(stage));

        const QJsonValue limit = built.toPatch().value(QStringLiteral("limits")).toObject().value(temperature);
        // A key missing from the patch reads as Undefined, which is not equal to Null in a
        // QJsonValue comparison. Folding one into the other lets the "both empty" row pass whether
        // the key is left out or sent as null.
        QCOMPARE(limit.isUndefined() ? QJsonValue() : limit, sent);
        // The fallback to the stored range is silent in the built stage, so invalidKeys is what
        // tells the grower about it. "30" over "20" must both send 18–24 and be listed here.
        QCOMPARE(StageLimitForm::invalidKeys(form, stage).contains(temperature), unsendable);
        // The daylight length was not touched: its 14–16 range travels on as it is.
        QCOMPARE(built.limits.value(QStringLiteral("light_hours"))->max, std::optional<double>(16));
        QCOMPARE(built.ppps, QStringLiteral("aphids"));
    }

    // What a limit field shows for a stored value: decimals without trailing zeros, never "-0".
    void inputFormats_data()
    {
        QTest::addColumn<QString>("key");
        // The rows spell out std::optional<double> because Qt Test checks the type of the streamed
        // value against the column; a bare 6.5 would be a double and be rejected.
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<QString>("shown");
        const QString vpd = QStringLiteral("vpd");
        QTest::newRow("six and a half") << vpd << std::optional<double>(6.5) << QStringLiteral("6.5");
        QTest::newRow("whole decimal") << vpd << std::optional<double>(7.0) << QStringLiteral("7");
        QTest::newRow("ten") << vpd << std::optional<double>(10.0) << QStringLiteral("10");
        QTest::newRow("half") << vpd << std::optional<double>(0.5) << QStringLiteral("0.5");
        // Three decimal places are kept. That is why 0.125 stays whole, while -0.0001 below rounds
        // to zero and has to lose its sign as well.
        QTest::newRow("three places") << vpd << std::optional<double>(0.125) << QStringLiteral("0.125");
        QTest::newRow("negative") << vpd << std::optional<double>(-1.25) << QStringLiteral("-1.25");
        QTest::newRow("negative rounding to zero") << vpd << std::optional<double>(-0.0001) << QStringLiteral("0");
        QTest::newRow("negative zero") << vpd << std::optional<double>(-0.0) << QStringLiteral("0");
        // The size of the value matters as well as the key: vpd shows decimals for 6.5, yet
        // 1450.75 is shown as a whole number.
        QTest::newRow("over a thousand") << vpd << std::optional<double>(1450.75) << QStringLiteral("1451");
        QTest::newRow("whole key") << temperature << std::optional<double>(21.6) << QStringLiteral("22");
        QTest::newRow("whole key, negative near zero") << temperature << std::optional<double>(-0.4) << QStringLiteral("0");
        // A missing value gives an empty field, not "0". QString equality treats null and empty
        // alike, so the test accepts either.
        QTest::newRow("no value") << temperature << std::optional<double>() << QString();
    }

    void inputFormats()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<double>, value);
        QFETCH(QString, shown);
        QCOMPARE(StageLimitForm::formatForInput(key, value), shown);
    }

    void inputParsingAndDurationNames()
    {
        // Qt's own number parsing accepts "nan". Such a value would slip past a min-above-max
        // check, since every ordering comparison with NaN is false, so parseInput has to turn it
        // away.
        QCOMPARE(StageLimitForm::parseInput(QStringLiteral("nan")), std::nullopt);
        // A fixed count, so adding or dropping an editable limit has to be matched here. The
        // daylight length is left out because the form holds it as a single number, lightHours,
        // and not as a row with two texts.
        QCOMPARE(StageLimitForm::editableKeys().size(), 42);
        QVERIFY(!StageLimitForm::editableKeys().contains(QStringLiteral("light_hours")));
        // 21 takes the same word as 1, so the word cannot be chosen by asking whether the number
        // is above one.
        QCOMPARE(StepDurationController::getStepDurationName(QStringLiteral("21")), QStringLiteral("21 ") + translate(QStringLiteral("days")));
        // Truncated toward zero: "1.9" takes the word of 1.
        QCOMPARE(StepDurationController::getStepDurationName(QStringLiteral("1.9")), QStringLiteral("1.9 ") + translate(QStringLiteral("days")));
        // Text that is no number is still shown as typed, with a fallback word behind it.
        QCOMPARE(StepDurationController::getStepDurationName(QStringLiteral("x")), QStringLiteral("x ") + translate(QStringLiteral("days_plural_form_2")));
    }

    // The fields round what they show (18.6 °C as "19", 1450.75 as "1451"); a field nobody
    // touched still sends the stored number, whatever else was edited or saved.
    void untouchedLimitsAreSentAsStored_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("sheet, name edited") << QStringLiteral("sheet") << true;
        QTest::newRow("page, name edited") << QStringLiteral("page") << true;
        QTest::newRow("page, unchanged Save") << QStringLiteral("page") << false;
    }

    // Opens the same stored stage as a sheet or as a page, checks that the fields show rounded
    // texts, saves, and compares the request with the stored numbers. If the conversion read the
    // field texts back, 18.6 would be sent as 19 and the stored limit would drift with each save.
    void untouchedLimitsAreSentAsStored()
    {
        QFETCH(QString, where);
        QFETCH(bool, renamed);
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler(echoStage));
        QJsonObject json = stageWithLight(QStringLiteral("st1"));
        QJsonObject limits = json.value(QStringLiteral("limits")).toObject();
        const auto pair = [](const char *min, const char *max) {
            return QJsonObject{{QStringLiteral("min"), QString::fromLatin1(min)}, {QStringLiteral("max"), QString::fromLatin1(max)}};
        };
        // Both minimums are chosen so that their field shows something else: 18.6 reads "19" and
        // 1450.75 reads "1451". A value that displays exactly would pass even if the shown text
        // were sent.
        limits.insert(temperature, pair("18.6", "24"));
        limits.insert(QStringLiteral("irradiance"), pair("1450.75", "1600"));
        json.insert(QStringLiteral("limits"), limits);
        const TechmapModel map = TechmapModel::fromJson(techmap_json::map(QStringLiteral("m1"), false, QJsonArray{json}));
        ChangeStepController *editor = nullptr;
        if (where == u"sheet") {
            editor = openSheet(techmap_json::map(QStringLiteral("m1"), false, QJsonArray{json}));
        } else {
            // A route under the page gives it somewhere to return to, and lets the test recognise
            // the close by the current route.
            _fx->pushPage(QStringLiteral("/below"));
            _fx->navigator->toNamed(QStringLiteral("/changeStepTechMapPage"),
                                    {{QStringLiteral("stage"), QVariant::fromValue(map.stages->first())},
                                     {QStringLiteral("techmap"), QVariant::fromValue(map)}});
            // The page registers its own controller, so it has to be up before the registry is
            // asked for it.
            widget_helpers::settle();
            editor = ControllerRegistry::instance().find<ChangeStepController>();
        }
        QCOMPARE(editor->form().limits.value(temperature).min, QStringLiteral("19"));
        QCOMPARE(editor->form().limits.value(QStringLiteral("irradiance")).min, QStringLiteral("1451"));
        if (renamed)
            editor->setName(QStringLiteral("Ripening"));
        // The sheet saves by itself once 900 ms have passed, while the page has to be told to save
        // through checkChanges.
        if (where == u"sheet")
            _fx->advance(std::chrono::milliseconds(950));
        else
            launch(editor->checkChanges(), QStringLiteral("test save"));
        // With nothing edited, Save closes the page without a request. This is the case where a
        // rounded "19" could be mistaken for a change from 18.6.
        if (!renamed) {
            QVERIFY(_fx->waitFor([&] { return _fx->navigator->currentRoute() == QStringLiteral("/below"); }));
            QVERIFY(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).isEmpty());
            return;
        }
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
        const RecordedRequest put = backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).first();
        QCOMPARE(limitOf(put, temperature).value(QStringLiteral("min")).toDouble(), 18.6);
        QCOMPARE(limitOf(put, QStringLiteral("irradiance")).value(QStringLiteral("min")).toDouble(), 1450.75);
        // A side that displays exactly travels along with the rounded one, so the pair stays
        // whole.
        QCOMPARE(limitOf(put, QStringLiteral("irradiance")).value(QStringLiteral("max")).toDouble(), 1600.0);
        // The wait above ends when the request is recorded, not when it is answered. The pause
        // leaves room for the reply to be handled before the test ends.
        QTest::qWait(50);
    }

    // The counterpart of the untouched 14–16 range in limitRows. lightHoursOf gives the length as
    // stored; once the form holds a different one, here 12, both ends of the range are replaced by
    // it.
    void changedDaylightIsSentAsOneValue()
    {
        const StageModel stage = StageModel::fromJson(stageWithLight(QStringLiteral("st1")));
        StageFormValues form = StageFormValues::fromStage(stage);
        form.lightHours = 12;
        const StageModel built = StageLimitForm::toStageModel(stage, form, StageLimitForm::lightHoursOf(stage));
        QCOMPARE(*built.limits.value(QStringLiteral("light_hours")), (StageMinMax{12.0, 12.0}));
    }

    // Five keystrokes make one save, 900 ms after the last; typing and erasing back none.
    void autosaveWaitsForTheLastKeystroke()
    {
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler(echoStage));
        ChangeStepController *editor = openSheet(oneStageMap());
        const QString typed = QStringLiteral("19.25");
        // Types "1", "19", "19.", "19.2" and "19.25" with 200 ms after each one. Every gap is
        // shorter than the 900 ms pause, so each keystroke has to restart it; otherwise a
        // half-typed "19." could be sent.
        for (qsizetype i = 1; i <= typed.size(); ++i) {
            // The flag picks the side of the row: false is the minimum, true the maximum.
            // limitFieldId uses the same order.
            editor->setLimitText(temperature, false, typed.left(i));
            _fx->advance(std::chrono::milliseconds(200));
        }
        QVERIFY(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).isEmpty());
        // The loop already left 200 ms after the last keystroke, so this makes 920 ms, just beyond
        // the pause.
        _fx->advance(std::chrono::milliseconds(720));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
        const RecordedRequest put = backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).first();
        QCOMPARE(put.queryValue(QStringLiteral("stage_id")), QStringLiteral("st1"));
        QCOMPARE(limitOf(put, temperature).value(QStringLiteral("min")).toDouble(), 19.25);
        // Waiting for the saved status makes sure the reply has been taken in, so the next edits
        // are compared with the stage as saved.
        QVERIFY(_fx->waitFor([&] { return editor->isSavedVisible.value(); }));

        // Both changes fall within one pause and end at the stored name, so no difference is left
        // when the pause runs out.
        editor->setName(QStringLiteral("Flowering!"));
        editor->setName(QStringLiteral("Flowering"));
        _fx->advance(std::chrono::milliseconds(1500));
        widget_helpers::settle();
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), 1);
    }

    // A published map is copied first and the stage saved on the copy, found by content.
    void publishedMapIsSavedOnItsCopy()
    {
        // Same content as the stage being edited but another id, so the id cannot be used to find
        // the stage in the copy.
        QJsonObject copyStage = stageWithLight(QStringLiteral("new1"));
        const QJsonObject copy = techmap_json::map(QStringLiteral("m2"), false, QJsonArray{copyStage});
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs, reply(201, copy));
        // Only the copy's stage gets a handler. The check on st1 further down confirms that the
        // published map's own stage was never written.
        backend().on("PUT", stagePath(QStringLiteral("new1")), FakeBackend::Handler(echoStage));
        ChangeStepController *editor = openSheet(oneStageMap(true));

        editor->setLimitText(temperature, true, QStringLiteral("26"));
        _fx->advance(std::chrono::milliseconds(950));

        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("new1"))).size() == 1; }));
        // A single copy request: one edit of a published map must not produce several copies.
        QCOMPARE(backend().requestsTo("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs).size(), 1);
        QVERIFY(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).isEmpty());
        const QJsonObject body = backend().requestsTo("PUT", stagePath(QStringLiteral("new1"))).first().json().toObject();
        QCOMPARE(body.value(QStringLiteral("ppps")).toString(), QStringLiteral("aphids"));
        // The editor moves over to the copy once the save is through, map and stage together. If
        // only one of them changed, it would pair a stage with a map that does not contain it.
        QVERIFY(_fx->waitFor([&] { return editor->techmap().id == QStringLiteral("m2"); }));
        QCOMPARE(editor->stage().id, QStringLiteral("new1"));
    }

    // An edit made while a save runs is sent after it; closing with an edit still waiting
    // sends it too.
    void noEditIsLost()
    {
        backend().on("PUT", stagePath(QStringLiteral("st1")),
                     FakeBackend::Handler([](const RecordedRequest &request) {
                         // The delayed reply keeps the first save in flight long enough for the
                         // next edit to be made before it is answered.
                         return echoStage(request).delayed(std::chrono::milliseconds(300));
                     }));
        ChangeStepController *editor = openSheet(oneStageMap());
        editor->setLimitText(temperature, false, QStringLiteral("17"));
        _fx->advance(std::chrono::milliseconds(950));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
        // Made while the request with 17 is still unanswered. It must neither be dropped nor be
        // overwritten by that reply, so a second request with 16 has to follow.
        editor->setLimitText(temperature, false, QStringLiteral("16"));
        _fx->advance(std::chrono::milliseconds(950));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 2; }));
        QCOMPARE(limitOf(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).at(1), temperature)
                     .value(QStringLiteral("min")).toDouble(), 16.0);
        // The next part needs an edit that waits only for its pause, so the running saves have to
        // be finished first.
        QVERIFY(_fx->waitFor([&] { return !editor->isAutoSaving.value(); }));

        editor->setLimitText(temperature, false, QStringLiteral("15"));
        // No time has passed since the edit, so its pause is still running and the removal itself
        // has to send it. The editor pointer must not be used from here on, which is why only the
        // backend is asked.
        ControllerRegistry::instance().remove<ChangeStepController>({}, Removal::Forced);
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 3; }));
        QCOMPARE(limitOf(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).at(2), temperature)
                     .value(QStringLiteral("min")).toDouble(), 15.0);
        QTest::qWait(500); // its delayed reply, before the backend goes
    }

    // The sheet closed while its saves run (one in flight, a newer edit behind it) and opened
    // again from the map editor joins them: it starts from the newest edit, not from the map
    // editor's stage as it was, and takes the stage as stored once the last reply is in, in
    // every field but one that holds the focus (it follows when left untouched) or one
    // typed in since (its edit takes the waiting edit's place, with its value).
    void reopenedSheetFollowsTheSavesStillRunning_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("untouched") << QString();
        QTest::newRow("limit has the focus") << QStringLiteral("focus");
        QTest::newRow("name typed") << QStringLiteral("name");
    }

    // Builds up one save in flight (EC minimum 1.5) and a newer edit behind it (2), closes the
    // sheet and opens it again from the old stage (1). The three values differ, so the text in the
    // reopened form tells where it came from; the backend's 1.75 later tells that the stored stage
    // was taken over.
    void reopenedSheetFollowsTheSavesStillRunning()
    {
        QFETCH(QString, meanwhile);
        const QString ec = QStringLiteral("substrate_ec");
        QJsonObject json = stageWithLight(QStringLiteral("st1"));
        QJsonObject stageLimits = json.value(QStringLiteral("limits")).toObject();
        stageLimits.insert(ec, QJsonObject{{QStringLiteral("min"), QStringLiteral("1")}, {QStringLiteral("max"), QStringLiteral("3")}});
        json.insert(QStringLiteral("limits"), stageLimits);
        // The backend stores an EC of 2 as 1.75: what it holds shows.
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler([](const RecordedRequest &request) {
                         FakeReply reply = echoStage(request);
                         QJsonObject body = QJsonDocument::fromJson(reply.body).object();
                         QJsonObject limits = body.value(QStringLiteral("limits")).toObject();
                         QJsonObject substrate = limits.value(QStringLiteral("substrate_ec")).toObject();
                         // echoStage has already turned the numbers into texts, so 2.0 arrives
                         // here as "2". The first save's 1.5 does not match and is stored
                         // unchanged.
                         if (substrate.value(QStringLiteral("min")).toString() == u"2")
                             substrate.insert(QStringLiteral("min"), QStringLiteral("1.75"));
                         limits.insert(QStringLiteral("substrate_ec"), substrate);
                         body.insert(QStringLiteral("limits"), limits);
                         return FakeReply::json(200, body).delayed(std::chrono::milliseconds(300));
                     }));
        ChooseStepController *mapEditor = _fx->openEditorOn(techmap_json::map(QStringLiteral("m1"), false, QJsonArray{json}));
        // A copy taken before the edits, so its EC minimum is still 1. Both sheets are built from
        // it, which puts the second one in the position of opening on an outdated stage.
        const StageModel shown = mapEditor->techmap.value()->stages->first();
        auto *first = ControllerRegistry::instance().put(
            std::make_unique<ChangeStepController>(shown, *mapEditor->techmap.value(), TechMapsFixture::retry()));
        first->setLimitText(ec, false, QStringLiteral("1.5"));
        _fx->advance(std::chrono::milliseconds(950));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
        // The first request is still unanswered, so this edit has to wait behind it when the sheet
        // is removed on the next line.
        first->setLimitText(ec, false, QStringLiteral("2"));
        ControllerRegistry::instance().remove<ChangeStepController>({}, Removal::Forced);

        // Opened again on the stage the map editor shows now: the first save is not answered yet.
        auto *again = ControllerRegistry::instance().put(
            std::make_unique<ChangeStepController>(shown, *mapEditor->techmap.value(), TechMapsFixture::retry()));
        // "2" can only come from the waiting edit: the stage passed in has 1, and the request in
        // flight carries 1.5.
        QCOMPARE(again->form().limits.value(ec).min, QStringLiteral("2"));
        // The new sheet has sent nothing itself, but reports the saves it joined as its own.
        QVERIFY(again->isAutoSaving.value());
        const QString limitField = ChangeStepController::limitFieldId(ec, false);
        if (meanwhile == u"focus")
            again->setFieldFocused(limitField, true);
        if (meanwhile == u"name") {
            again->setName(QStringLiteral("Ripening"));
            // Typing the name is a new edit with a pause of its own, so time has to move before it
            // can be sent. The other rows type nothing and only wait for the saves already under
            // way.
            _fx->advance(std::chrono::milliseconds(950));
        }

                QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 2; }));
        QVERIFY(_fx->waitFor([&] { return !again->isAutoSaving.value() && again->isSavedVisible.value(); }));
        const QList<RecordedRequest> puts = backend().requestsTo("PUT", stagePath(QStringLiteral("st1")));
        // What was sent stays 2 and what the map editor holds is 1.75, so the stored value came
        // from the reply and not from the request.
        QCOMPARE(limitOf(puts.at(1), ec).value(QStringLiteral("min")).toDouble(), 2.0);
        QCOMPARE(mapEditor->techmap.value()->stages->first().limits.value(ec).value_or(StageMinMax()).min, std::optional<double>(1.75));
        if (meanwhile == u"name") {
            // The name's edit took the joined edit's place: it carries its limit too.
            QCOMPARE(puts.at(1).json().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ripening"));
            QCOMPARE(again->form().name, QStringLiteral("Ripening"));
            return;
        }
        if (meanwhile == u"focus") {
            // The focused field keeps its text even after the last reply, so a refill never
            // changes text under the cursor.
            QCOMPARE(again->form().limits.value(ec).min, QStringLiteral("2"));
            // Created only now, so refills caused by the replies are not counted and the single
            // one expected comes from losing the focus.
            QSignalSpy refilled(again, &ChangeStepController::formRefilled);
            again->setFieldFocused(limitField, false);
            QCOMPARE(refilled.size(), 1);
        }
        QCOMPARE(again->form().limits.value(ec).min, QStringLiteral("1.75"));
        // Taking over 1.75 in place of 2 must not count as an edit. Otherwise the sheet would
        // answer the backend's own correction with another save.
        QVERIFY(!again->needsSave());
        _fx->advance(std::chrono::milliseconds(1500));
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), 2);
    }

    // A save that outlived an earlier map editor brings its stage to the one open now: the open
    // sheet follows it while nothing of its own waits, except in the field with the focus.
    void sheetFollowsTheMapEditorsStage()
    {
        const QString ec = QStringLiteral("substrate_ec");
        QJsonObject json = stageWithLight(QStringLiteral("st1"));
        QJsonObject stageLimits = json.value(QStringLiteral("limits")).toObject();
        stageLimits.insert(ec, QJsonObject{{QStringLiteral("min"), QStringLiteral("1")}, {QStringLiteral("max"), QStringLiteral("3")}});
        json.insert(QStringLiteral("limits"), stageLimits);
        ChooseStepController *mapEditor = _fx->openEditorOn(techmap_json::map(QStringLiteral("m1"), false, QJsonArray{json}));
        auto *sheet = ControllerRegistry::instance().put(std::make_unique<ChangeStepController>(
            mapEditor->techmap.value()->stages->first(), *mapEditor->techmap.value(), TechMapsFixture::retry()));
        // Plays the part of another save: it changes the EC limit on a copy of the map and hands
        // that to the map editor, with no request involved. The sheet can learn of it only through
        // the map editor.
        const auto storedElsewhere = [&](double min, double max) {
            TechmapModel map = *mapEditor->techmap.value();
            (*map.stages)[0].limits.insert(ec, StageMinMax{.min = min, .max = max});
            mapEditor->applySavedTechmap(map);
        };
        // The focus is on the maximum, so one update shows both behaviours: the minimum follows to
        // 1.75 while the maximum keeps "3" until the focus leaves.
        sheet->setFieldFocused(ChangeStepController::limitFieldId(ec, true), true);
        QSignalSpy refilled(sheet, &ChangeStepController::formRefilled);
        storedElsewhere(1.75, 2.75);
        QCOMPARE(refilled.size(), 1);
        QCOMPARE(sheet->form().limits.value(ec).min, QStringLiteral("1.75"));
        QCOMPARE(sheet->form().limits.value(ec).max, QStringLiteral("3"));
        sheet->setFieldFocused(ChangeStepController::limitFieldId(ec, true), false);
        QCOMPARE(sheet->form().limits.value(ec).max, QStringLiteral("2.75"));

        // An edit waiting: the form stays the grower's, and is sent as it is.
        sheet->setName(QStringLiteral("Ripening"));
        storedElsewhere(1.5, 2.5);
        // The whole form holds still while an edit waits, not just the edited field: the limit
        // stays at 1.75 although only the name was typed.
        QCOMPARE(sheet->form().limits.value(ec).min, QStringLiteral("1.75"));
        QCOMPARE(sheet->form().name, QStringLiteral("Ripening"));
        // Typed back, nothing waits any more: the sheet catches up with the stage stored
        // meanwhile, and sends nothing.
        sheet->setName(QStringLiteral("Flowering"));
        QCOMPARE(sheet->form().limits.value(ec).min, QStringLiteral("1.5"));
        QCOMPARE(sheet->form().limits.value(ec).max, QStringLiteral("2.5"));
        // The stage the sheet compares against moved along with the form. With only the form
        // refilled, 1.5 against the old 1.75 would look like an unsent edit and be saved.
        QCOMPARE(sheet->stage().limits.value(ec).value_or(StageMinMax()).min, std::optional<double>(1.5));
        QVERIFY(!sheet->needsSave());
        _fx->advance(std::chrono::milliseconds(1500));
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), 0);
    }

    // Another save stores the stage while the sheet's own edit waits (in its pause, or behind
    // a request): once that edit is answered, the sheet and the map editor hold the same
    // stage, the one the backend stored last, and nothing more is sent.
    void sheetCatchesUpOnceItsOwnEditsAreAnswered_data()
    {
        QTest::addColumn<bool>("behindAFlight");
        QTest::newRow("in its pause") << false;
        QTest::newRow("behind a request") << true;
    }

    // Lets a description stored elsewhere arrive while the sheet's name edit is unsent, either in
    // its pause or queued behind a request. The sheet, the map editor and the backend must then
    // agree without sending the stage back and forth.
    void sheetCatchesUpOnceItsOwnEditsAreAnswered()
    {
        QFETCH(bool, behindAFlight);
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler([](const RecordedRequest &request) {
                         return echoStage(request).delayed(std::chrono::milliseconds(300));
                     }));
        ChooseStepController *mapEditor = _fx->openEditorOn(oneStageMap());
        auto *sheet = ControllerRegistry::instance().put(std::make_unique<ChangeStepController>(
            mapEditor->techmap.value()->stages->first(), *mapEditor->techmap.value(), TechMapsFixture::retry()));
        sheet->setName(QStringLiteral("Ripening"));
        if (behindAFlight) {
            _fx->advance(std::chrono::milliseconds(950));
            QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
            // With the first request unanswered, this second name has to queue, so the description
            // stored below arrives with one save in flight and another waiting.
            sheet->setName(QStringLiteral("Ripening early"));
        }
        TechmapModel elsewhere = *mapEditor->techmap.value();
        (*elsewhere.stages)[0].description = QStringLiteral("Stored by another save");
        mapEditor->applySavedTechmap(elsewhere);
        _fx->advance(std::chrono::milliseconds(950));
        // One request for each name typed. The description from the other save must not add one.
        const int sent = behindAFlight ? 2 : 1;
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == sent; }));
        QVERIFY(_fx->waitFor([&] { return !sheet->isAutoSaving.value() && sheet->isSavedVisible.value(); }));
        const StageModel held = mapEditor->techmap.value()->stages->first();
        QCOMPARE(held.name, sheet->form().name);
        // Read through StageFormValues so that the description is compared in the same form as the
        // sheet's field text.
        QCOMPARE(StageFormValues::fromStage(held).description, sheet->form().description);
        QVERIFY(StageModelComparison::isEqual(sheet->stage(), held));
        QVERIFY(!sheet->needsSave());
        _fx->advance(std::chrono::milliseconds(1500));
        // Longer than the 300 ms reply delay, so a surplus request and its effects would show
        // before the final count.
        QTest::qWait(400);
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), sent);
    }

    // A refused edit stays in the sheet when another save stores the stage meanwhile: the
    // retry sends the grower's change, and the form still shows it.
    void aRefusedEditOutlivesAStageStoredElsewhere()
    {
        // The handler captures this flag by reference, so clearing it later changes the next
        // answer without registering a new handler. The flag has to outlive the last request.
        bool refuse = true;
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler([&refuse](const RecordedRequest &request) {
                         return refuse ? FakeReply::json(500, QJsonObject{}) : echoStage(request);
                     }));
        ChooseStepController *mapEditor = _fx->openEditorOn(oneStageMap());
        auto *sheet = ControllerRegistry::instance().put(std::make_unique<ChangeStepController>(
            mapEditor->techmap.value()->stages->first(), *mapEditor->techmap.value(), TechMapsFixture::retry()));
        sheet->setName(QStringLiteral("Ripening"));
        _fx->advance(std::chrono::milliseconds(950));
        // Waits for both: the failure has been reported and the save run has ended, so what
        // follows acts on a settled sheet.
        QVERIFY(_fx->waitFor([&] { return sheet->isSaveFailed.value() && !sheet->isAutoSaving.value(); }));

        TechmapModel elsewhere = *mapEditor->techmap.value();
        (*elsewhere.stages)[0].description = QStringLiteral("Stored by another save");
        mapEditor->applySavedTechmap(elsewhere);
        // The map editor's stage still carries the old name, so a refill at this point would wipe
        // the refused edit. The failed status has to stay too, as the edit is still unsent.
        QCOMPARE(sheet->form().name, QStringLiteral("Ripening"));
        QVERIFY(sheet->isSaveFailed.value());

        refuse = false;
        sheet->retrySave();
        QVERIFY(_fx->waitFor([&] { return sheet->isSavedVisible.value(); }));
        const auto puts = backend().requestsTo("PUT", stagePath(QStringLiteral("st1")));
        // The refused request and the retry. The stage stored in between caused no request of its
        // own.
        QCOMPARE(puts.size(), 2);
        QCOMPARE(puts.last().json()[QStringLiteral("name")].toString(), QStringLiteral("Ripening"));
        QCOMPARE(sheet->form().name, QStringLiteral("Ripening"));
    }

    // A row the grower made unsendable leaves the sheet "not saved", never "saved", and the
    // close asks before leaving. A stage stored with such a limit (only a maximum, min above
    // max) sends it back as it is: its saves say "saved" and the close asks nothing.
    void unsendableRowShowsAsNotSaved_data()
    {
        QTest::addColumn<QString>("storedMin");
        QTest::addColumn<QString>("storedMax");
        QTest::addColumn<QString>("typedMin"); // null: the row is left as it opened
        QTest::addColumn<QJsonObject>("sent");
        QTest::addColumn<bool>("unsendable");
        const auto pair = [](const QJsonValue &min, const QJsonValue &max) {
            return QJsonObject{{QStringLiteral("min"), min}, {QStringLiteral("max"), max}};
        };
        // 30 above 24 cannot be sent, so the request carries the stored 18–24 while the sheet
        // reports the row as not saved.
        QTest::newRow("typed: min above max") << "18" << "24" << "30" << pair(18, 24) << true;
        QTest::newRow("typed: one side") << "18" << "24" << "" << pair(18, 24) << true;
        // A limit stored with one side is sent back with null for the other, neither dropped nor
        // flagged, because the grower did not create it here.
        QTest::newRow("stored: only a maximum") << "" << "30" << QString() << pair(QJsonValue::Null, 30) << false;
        QTest::newRow("stored: only a minimum") << "12" << "" << QString() << pair(12, QJsonValue::Null) << false;
        QTest::newRow("stored: min above max") << "30" << "20" << QString() << pair(30, 20) << false;
        // "30.0" is the stored number 30 written differently. Rows are compared by value, so the
        // pair counts as untouched and its reversed order is passed through.
        QTest::newRow("stored: min above max, typed back the same") << "30" << "20" << "30.0" << pair(30, 20) << false;
    }

    void unsendableRowShowsAsNotSaved()
    {
        QFETCH(QString, storedMin);
        QFETCH(QString, storedMax);
        QFETCH(QString, typedMin);
        QFETCH(QJsonObject, sent);
        QFETCH(bool, unsendable);
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler(echoStage));
        QJsonObject json = stageWithLight(QStringLiteral("st1"));
        QJsonObject limits = json.value(QStringLiteral("limits")).toObject();
        limits.insert(temperature, QJsonObject{{QStringLiteral("min"), storedMin}, {QStringLiteral("max"), storedMax}});
        json.insert(QStringLiteral("limits"), limits);
        ChangeStepController *editor = openSheet(techmap_json::map(QStringLiteral("m1"), false, QJsonArray{json}));
        // As it opens, a stage stored so has nothing unsent.
        QVERIFY(editor->invalidLimitKeys.value().isEmpty());
        QVERIFY(!editor->isSaveFailed.value());

        // The rename gives every row something to save. Rows that leave the limit as it opened
        // would otherwise send no request to look at.
        editor->setName(QStringLiteral("Renamed"));
        // Tests for null and not for empty: the "typed: one side" row erases the minimum with an
        // empty text, and that has to be typed like any other.
        if (!typedMin.isNull())
            editor->setLimitText(temperature, false, typedMin);
        _fx->advance(std::chrono::milliseconds(950));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size() == 1; }));
        QVERIFY(_fx->waitFor([&] { return !editor->isAutoSaving.value(); }));
        QCOMPARE(limitOf(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).first(), temperature), sent);
        // The request succeeded in every row, so a failed status here comes from the row that was
        // held back, not from the backend.
        QCOMPARE(editor->isSaveFailed.value(), unsendable);
        QCOMPARE(editor->isSavedVisible.value(), !unsendable);
        QCOMPARE(editor->invalidLimitKeys.value(), unsendable ? QStringList{temperature} : QStringList());

        // "Retry" with nothing more to send ends as the save did.
        editor->retrySave();
        // Retrying cannot clear the status while the row is still unsendable, and it must not
        // repeat a request whose content has already been saved.
        QCOMPARE(editor->isSaveFailed.value(), unsendable);
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), 1);

        // The close cross leaves at once, or asks first.
        QSignalSpy closing(editor, &ChangeStepController::closeRequested);
        editor->back();
        // In the unsendable case back() does not emit closeRequested, since leaving would lose the
        // typed row.
        QCOMPARE(closing.size(), unsendable ? 0 : 1);
    }

    // The page saves only through Save, which closes it; unchanged it closes at once. A
    // changed limit is told with "indicators_changed"; a name or the daylight length is not.
    void pageSavesOnSaveAndCloses_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("toast");
        QTest::newRow("limit") << QStringLiteral("limit") << true;
        QTest::newRow("daylight length") << QStringLiteral("daylight") << false;
        QTest::newRow("name") << QStringLiteral("name") << false;
    }

    // Opens the editor as a page, makes one edit, shows that time alone sends nothing, then saves
    // and checks the request, the close and the message. The three edits take the same path and
    // differ only in whether the message appears.
    void pageSavesOnSaveAndCloses()
    {
        QFETCH(QString, edit);
        QFETCH(bool, toast);
        backend().on("PUT", stagePath(QStringLiteral("st1")), FakeBackend::Handler(echoStage));
        const TechmapModel map = TechmapModel::fromJson(oneStageMap());
        _fx->pushPage(QStringLiteral("/below"));
        _fx->navigator->toNamed(QStringLiteral("/changeStepTechMapPage"),
                                {{QStringLiteral("stage"), QVariant::fromValue(map.stages->first())},
                                 {QStringLiteral("techmap"), QVariant::fromValue(map)}});
        widget_helpers::settle();
        auto *editor = ControllerRegistry::instance().find<ChangeStepController>();
        QVERIFY(editor->isValid());
        // Being opened through the route makes it a page. This is the mode in which edits wait for
        // Save instead of the autosave pause.
        QVERIFY(!editor->isSideSheet());
        if (edit == u"limit")
            editor->setLimitText(temperature, true, QStringLiteral("25"));
        else if (edit == u"daylight")
            editor->setLightHours(10);
        else
            editor->setName(QStringLiteral("Ripening"));
        // Well beyond the 900 ms after which a sheet would have saved.
        _fx->advance(std::chrono::milliseconds(1500));
        QVERIFY(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).isEmpty());

        // Save is counted, and the saved status goes as its request leaves.
        const LogCapture log({.category = "zelvane.analytics"});
        // Set by hand so that the check after the launch can see it being cleared; left false,
        // that check would prove nothing.
        editor->isSavedVisible = true;
        launch(editor->checkChanges(), QStringLiteral("test save"));
        QVERIFY(!editor->isSavedVisible.value());
        // Compared as a substring of the logged lines, so the wording has to match the logged
        // event exactly; fromUtf8 is needed for the Cyrillic text.
        const QString saveEvent = QString::fromUtf8("Выбор этапа выращивания нажатие на кнопку Сохранить");
        const QStringList lines = log.lines();
        QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(saveEvent); }));
        QVERIFY(_fx->waitFor([&] { return _fx->navigator->currentRoute() == QStringLiteral("/below"); }));
        QCOMPARE(backend().requestsTo("PUT", stagePath(QStringLiteral("st1"))).size(), 1);
        // The message is found by object name under the fixture's host and then by its translated
        // text, so other messages with the same object name do not count.
        const QList<ClampedText *> messages = _fx->host.findChildren<ClampedText *>(QStringLiteral("resultMessage"));
        const bool told = std::any_of(messages.cbegin(), messages.cend(), [](const ClampedText *label) {
            return label->text() == translate(QStringLiteral("indicators_changed"));
        });
        // Compared in both directions: the name and daylight rows fail if the message appears,
        // just as the limit row fails if it does not.
        QCOMPARE(told, toast);
    }
};

ZELVANE_TEST_MAIN(StageEditorTest)

} // namespace stage_editor_test

#include "stage_editor_test.moc"
