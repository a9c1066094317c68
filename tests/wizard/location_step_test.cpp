/*
 * Tests how a growing area gets its coordinates, from parsing the text to storing the point. The
 * text field leads: its content is parsed, a valid point becomes selectedLocation, and submitting
 * or autosaving sends it, while a map tap or a device position is written back as text with six
 * decimals. The controller is tried both as a wizard page opened by route and embedded with
 * autosave, where the fixture's clock is moved by hand. A scripted position service stands in for
 * the device and has to be set up before a step opens, because the step asks it on its own.
 */
#include "log_capture.h"
#include "wizard_fixture.h"

#include "common/widgets/text/text_editing_controller.h"
#include "device_position/device_position.h"
#include "platform/async/save_lane.h"
#include "wizard/location_text.h"
#include "wizard/warmhouse_location_controller.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

// Lets Qt Test carry an optional location through the expected column of parseAndFormat.
Q_DECLARE_METATYPE(std::optional<GrowingAreaLocation>)

namespace {

// A position service with one scripted answer for every request.
class ScriptedPosition final : public DevicePosition {
public:
    bool enabled = true;
    // Empty unless a test fills it. It is the one source of a point here, since the stream and the
    // current position below never deliver one.
    std::optional<GeoPoint> lastKnown;
    int requests = 0;

    QCoro::Task<bool> isLocationServiceEnabled() override { co_return enabled; }
    QCoro::Task<std::optional<GeoPoint>> lastKnownPosition() override
    {
        ++requests;
        co_return lastKnown;
    }
    // Reports a timeout at once and ignores the time allowed, so the fallback is reached without a
    // real wait.
    QCoro::Task<PositionReply> firstStreamPosition(std::chrono::milliseconds) override
    {
        co_return PositionReply::timedOut(QStringLiteral("none"));
    }
    QCoro::Task<PositionReply> currentPosition(std::chrono::milliseconds) override
    {
        co_return PositionReply::failed(QStringLiteral("none"));
    }
};

} // namespace

class LocationStepTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _fixture = std::make_unique<WizardFixture>();
        auto position = std::make_unique<ScriptedPosition>();
        // The raw pointer is taken before the move gives the service away; tests use it to change
        // the scripted answers. It is valid until cleanup installs nullptr.
        _position = position.get();
        DevicePosition::install(std::move(position));
    }
    void cleanup()
    {
        // The fixture goes first, so the position service is still installed while the fixture is
        // torn down.
        _fixture.reset();
        DevicePosition::install(nullptr);
    }

    // A failed parse has two forms: text that isn't a pair of numbers leaves outOfRange false,
    // while a readable pair outside the limits sets it. The page can then tell the two mistakes
    // apart.
    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<GrowingAreaLocation>>("expected");
        QTest::addColumn<bool>("outOfRange");
        using L = GrowingAreaLocation;
        QTest::newRow("plain") << u"55.7, 37.6"_qs << std::optional<L>(L{55.7, 37.6}) << false;
        QTest::newRow("spaces around everything") << u"  1 ,  2  "_qs << std::optional<L>(L{1, 2}) << false;
        QTest::newRow("negative") << u"-33.9,-70.6"_qs << std::optional<L>(L{-33.9, -70.6}) << false;
        // The limits themselves belong to the range: latitude 90 and longitude -180 are accepted.
        QTest::newRow("poles and date line") << u"90, -180"_qs << std::optional<L>(L{90, -180}) << false;
        // Commas separate the two numbers, so "1,5, 2,5" falls into 1, 5, 2 and 5. Four parts are
        // refused rather than joined by guesswork into 1.5 and 2.5.
        QTest::newRow("decimal commas make four parts") << u"1,5, 2,5"_qs << std::optional<L>() << false;
        QTest::newRow("one number") << u"12"_qs << std::optional<L>() << false;
        QTest::newRow("empty") << u"   "_qs << std::optional<L>() << false;
        QTest::newRow("not a number") << u"55.7, east"_qs << std::optional<L>() << false;
        QTest::newRow("latitude beyond the pole") << u"91, 10"_qs << std::optional<L>() << true;
        QTest::newRow("longitude beyond the date line") << u"10, 180.5"_qs << std::optional<L>() << true;
    }

    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<GrowingAreaLocation>, expected);
        QFETCH(bool, outOfRange);
        const LocationText::Parsed parsed = LocationText::parse(text);
        // Compared first, because a mismatch ends the test here and the dereferences below rely on
        // both sides having a value.
        QCOMPARE(parsed.location.has_value(), expected.has_value());
        QCOMPARE(parsed.outOfRange, outOfRange);
        if (expected) {
            QCOMPARE(parsed.location->lat, expected->lat);
            QCOMPARE(parsed.location->lon, expected->lon);
            // Written back with six decimals, it reads as the same point to a micro-degree.
            const auto again = LocationText::parse(LocationText::format(*parsed.location)).location;
            // Six decimals round by at most half a millionth, which is why the points are compared
            // with a tolerance and not for equality.
            QVERIFY(std::abs(again->lat - expected->lat) < 1e-6 && std::abs(again->lon - expected->lon) < 1e-6);
        }
        QCOMPARE(LocationText::format({55.7558, -37.6}), u"55.755800, -37.600000"_qs);
    }

    // With no device position, submitting takes two steps. The first puts the default map centre
    // into the field and zooms from 4 to 13, so that the user sees the point; the second accepts
    // it and opens the next page. Going on at the first press would store a place nobody had
    // looked at.
    void creationWithoutPositionFallsBackThenGoesOn()
    {
        _position->enabled = false;
        auto *step = openStep(GrowingAreaDraftModel{}, WarmhouseNavigation::registration);
        // The position is asked for asynchronously, so the fallback centre may arrive after the
        // page has opened.
        QVERIFY(_fixture->waitFor([&] { return step->mapCenter.value().lat == WarmhouseLocationController::defaultMapCenter.lat; }));
        QCOMPARE(step->preferredMapZoom(), 4.0);
        QVERIFY(step->canSubmit());

        runTask(step->trySubmit());
        QCOMPARE(step->locationTextController().text(), u"55.755800, 37.617300"_qs);
        QVERIFY(step->hasSelectedLocation());
        QCOMPARE(step->preferredMapZoom(), 13.0);
        QVERIFY(!routeOpened(u"/dayNightPage"_qs));

        runTask(step->trySubmit());
        QVERIFY(routeOpened(u"/dayNightPage"_qs));
        const QVariantMap arguments = _fixture->opened.last().arguments;
        const DayNightArguments dayNight = DayNightArguments::read(arguments);
        QVERIFY(dayNight.createGrowingAreaMode);
        QCOMPARE(dayNight.sectionNavigation, SectionNavigation::create);
        QCOMPARE(dayNight.navigationType, WarmhouseNavigation::registration);
        QCOMPARE(dayNight.draft->location->lat, 55.7558);
        // Creation carries the location forward in the draft and sends nothing from this step.
        QCOMPARE(_fixture->backend->backend.requests().size(), 0);
    }

    void creationPrefillsTheKnownPositionWithoutExactLog()
    {
        _position->lastKnown = GeoPoint{52.520008, 13.404954};
        // Capturing begins before the step opens, as the position is logged while the step starts
        // up.
        const LogCapture log;
        auto *step = openStep(GrowingAreaDraftModel{}, WarmhouseNavigation::registration);
        QVERIFY(_fixture->waitFor([&] { return step->hasSelectedLocation(); }));
        const QStringList lines = log.lines();

        QCOMPARE(step->locationTextController().text(), u"52.520008, 13.404954"_qs);
        QVERIFY(step->isLocationValid.value());
        QVERIFY(lines.join(u'\n').contains(u"[geo] lastKnown="_qs));
        // The log must show that a last known position was used, but not where it is: even the
        // shortened "52.52" would give the place away. The captured lines are printed if this
        // fails.
        QVERIFY2(!lines.join(u'\n').contains(u"52.52"_qs), qPrintable(lines.join(u'\n')));
        runTask(step->trySubmit());
        QCOMPARE(WizardArguments::read(_fixture->opened.last().arguments).draft->location->lon, 13.404954);
    }

    // Follows one field through its states: the same point, a new one, incomplete text, out of
    // range, and empty. Incomplete text blocks submitting but keeps the last marker, so it doesn't
    // vanish between two keystrokes; only clearing the text is shown to remove it.
    void fieldDrivesTheSelectedPoint()
    {
        auto *step = openStep(storedDraft(), WarmhouseNavigation::fromInnerPage);
        QVERIFY(step->hasSelectedLocation());
        int moves = 0;
        // The notifier counts changes only as long as this object lives, so it has to stay in a
        // variable.
        QPropertyNotifier watch = step->selectedLocation.addNotifier([&] { ++moves; });

        step->locationTextController().setText(u"55.000000, 37.000000"_qs); // the same point
        // The stored point is 55 and 37. Writing it with six decimals changes the text but not the
        // point, so no notification follows.
        QCOMPARE(moves, 0);
        step->locationTextController().setText(u"55.5, 37"_qs);
        QCOMPARE(moves, 1);
        step->locationTextController().setText(u"55.5, "_qs); // invalid keeps the marker
        QVERIFY(step->hasSelectedLocation());
        QVERIFY(!step->canSubmit());
        step->locationTextController().setText(u"95, 37"_qs);
        QVERIFY(step->isLocationOutOfRange.value());
        QVERIFY(!step->canSubmit());
        step->locationTextController().setText(QString()); // empty clears it
        QVERIFY(!step->hasSelectedLocation());

        step->setLocationFromMap({48.1234567, 11.7654321});
        QCOMPARE(step->locationTextController().text(), u"48.123457, 11.765432"_qs);
        // The tapped latitude 48.1234567 is selected as 48.123457, the value in the field, so the
        // marker and the text can't differ by hidden decimals.
        QCOMPARE(step->selectedLocation.value()->lat, 48.123457);
    }

    void editStoresChangedCoordinatesThenOpensSizes()
    {
        _fixture->echoUpdates();
        auto *step = openStep(storedDraft(), WarmhouseNavigation::fromInnerPage);
        runTask(step->trySubmit());
        // Submitting an unchanged location moves on to the sizes without a PUT.
        QCOMPARE(_fixture->puts().size(), 0);
        QCOMPARE(_fixture->opened.last().name, u"/fillSizes"_qs);

        _fixture->navigator->back();
        step->locationTextController().setText(u"10, 20"_qs);
        runTask(step->trySubmit());
        QCOMPARE(_fixture->puts().size(), 1);
        const QJsonObject sent = _fixture->puts().first().json().toObject();
        QCOMPARE(sent.value(u"location"_qs).toObject().value(u"lat"_qs).toDouble(), 10.0);
        // The update carries the rest of the area too and not the coordinates alone, so the name
        // has to survive it.
        QCOMPARE(sent.value(u"name"_qs).toString(), u"North"_qs);
        QCOMPARE(_fixture->opened.last().name, u"/fillSizes"_qs);
        // The saved text is the formatted form and not the typed "10, 20", which makes later
        // comparisons independent of how the user writes a point.
        QCOMPARE(step->lastSavedText, u"10.000000, 20.000000"_qs);
    }

    // Autosave has to compare with the point stored last. Compared with the point the form was
    // opened with, typing 55 and 37 again would look like no change, and the backend would keep 10
    // and 20.
    void embeddedTypingBackTheFirstPointStoresItAgain()
    {
        _fixture->echoUpdates();
        auto *step = ControllerRegistry::instance().put(std::make_unique<WarmhouseLocationController>(
            StepOptions{.draftArg = std::make_shared<GrowingAreaDraftModel>(storedDraft()),
                        .enableAutosave = true,
                        .stayHereInsteadOfNavigate = true}));
        step->locationTextController().setText(u"10, 20"_qs);
        _fixture->advance(660ms);
        // Waits for the end of the save and not just for the request, because a PUT is recorded
        // before its reply has been handled.
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1 && !step->isSaving.value(); }));
        step->locationTextController().setText(u"55.000000, 37.000000"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 2 && !step->isSaving.value(); }));
        QCOMPARE(_fixture->puts().at(1).json().toObject().value(u"location"_qs).toObject().value(u"lat"_qs).toDouble(),
                 55.0);
    }

    // The dialog closes while its point is on its way with a newer one typed behind it, and
    // opens again from the area as it was: once the newer point is stored, the field shows it,
    // unless the grower has typed something of their own in it.
    void aDialogOpenedAgainShowsThePointStoredLast_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An empty typed value means that the test leaves the field alone.
        QTest::newRow("untouched") << QString() << u"11.000000, 21.000000"_qs;
        // A single number is no location, so there is nothing to store, yet the arriving result
        // must not overwrite it.
        QTest::newRow("typed, not yet a point") << u"48.2"_qs << u"48.2"_qs;
    }

    void aDialogOpenedAgainShowsThePointStoredLast()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The delayed reply keeps the first PUT under way while the dialog closes and opens again.
        _fixture->echoUpdates(300ms);
        // The test holds the lanes and the controllers receive a weak pointer, so a running save
        // outlives the first controller and the second one can find it.
        auto lanes = std::make_shared<SaveLanes>();
        GrowingAreaDraftModel opened = storedDraft();
        opened.location = GrowingAreaLocation{1, 2};
        auto *step = embedded(opened, lanes);
        step->locationTextController().setText(u"10, 20"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        step->locationTextController().setText(u"11, 21"_qs);
        // Much less than the 660 ms given to the first point, so the dialog closes with the second
        // point typed but not yet sent.
        _fixture->advance(100ms);
        // This destroys the controller that step points to; step is assigned again before its next
        // use.
        ControllerRegistry::instance().remove<WarmhouseLocationController>();

        step = embedded(opened, lanes);
        // The new controller has sent nothing itself. It reports saving because it picks up the
        // work left in the shared lanes.
        QVERIFY(step->isSaving.value());
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 2; }));
        if (!typed.isEmpty())
            step->locationTextController().setText(typed);
        QVERIFY(_fixture->waitFor([&] { return !step->isSaving.value(); }));
        QCOMPARE(step->lastSavedText, u"11.000000, 21.000000"_qs);
        QCOMPARE(step->locationTextController().text(), shown);
        _fixture->advance(700ms);
        // Putting the stored point into the field must not count as an edit: 700 ms later there
        // are still two PUTs, and "48.2" has sent none either.
        QCOMPARE(_fixture->puts().size(), 2);
    }

private:
    // Each call copies the draft, so reopening starts from the area as it was and not from what
    // the previous controller did with it. The caller must keep the lanes alive.
    WarmhouseLocationController *embedded(const GrowingAreaDraftModel &draft, std::weak_ptr<SaveLanes> lanes)
    {
        return ControllerRegistry::instance().put(std::make_unique<WarmhouseLocationController>(
            StepOptions{.draftArg = std::make_shared<GrowingAreaDraftModel>(draft),
                        .enableAutosave = true,
                        .stayHereInsteadOfNavigate = true,
                        .saveLanes = std::move(lanes)}));
    }

    // Opens the step as a page, without autosave. The controller can be looked up only after its
    // route has been opened.
    WarmhouseLocationController *openStep(const GrowingAreaDraftModel &draft, WarmhouseNavigation navigation)
    {
        _fixture->navigator->toNamed(u"/warmhouseLocation"_qs, WizardArguments::of(draft, navigation));
        return ControllerRegistry::instance().find<WarmhouseLocationController>();
    }

    // Searches all routes opened in this test and not just the last one, so a false result means
    // that the page was not opened at any point.
    bool routeOpened(const QString &name) const
    {
        return std::any_of(_fixture->opened.cbegin(), _fixture->opened.cend(),
                           [&](const OpenedRoute &route) { return route.name == name; });
    }

    std::unique_ptr<WizardFixture> _fixture;
    ScriptedPosition *_position = nullptr;
};

int runLocationStepTest(int argc, char **argv)
{
    LocationStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "location_step_test.moc"
