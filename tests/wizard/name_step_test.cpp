/*
 * Drives the name step's controller without its page, both as a step of the wizard and embedded in
 * the settings dialog. Text set in the controller is either submitted by trySubmit() or, when
 * embedded, saved by itself after a pause in typing; the tests then look at the PUT requests, the
 * step's saving flags and the stored signal. Time moves only as far as a test advances the fixture
 * or waits through it, so an autosave test first advances past the pause and then waits for the
 * reply. Removing the controller from the registry stands for closing the dialog, and what was
 * typed must survive that.
 */
#include "wizard_fixture.h"

#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/save_lane.h"
#include "platform/overlay/overlay_layer.h"
#include "wizard/growing_area_changes.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The settings dialog's embedded name step over a shared copy of the stored area, its
// autosave kept by `lanes` when given (the inner page's).
WarmhouseNameController *embeddedName(SharedDraft draft, std::weak_ptr<SaveLanes> lanes = {})
{
    // The registry owns the controller and the returned pointer is only borrowed: it dangles once
    // remove() is called, so a test that closes the dialog must not use it afterwards.
    return ControllerRegistry::instance().put(std::make_unique<WarmhouseNameController>(
        StepOptions{.draftArg = std::move(draft), .enableAutosave = true, .stayHereInsteadOfNavigate = true,
                    .saveLanes = std::move(lanes)}));
}

// A body without a name gives an empty string, so a malformed request shows up as a failed
// comparison.
QString sentName(const RecordedRequest &request)
{
    return request.json().toObject().value(QStringLiteral("name")).toString();
}

} // namespace

class NameStepTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture for each test gives it an empty request log and an empty list of opened
    // routes, which the counts below rely on.
    void init() { _fixture = std::make_unique<WizardFixture>(); }
    void cleanup() { _fixture.reset(); }

    void creationTrimsAndMovesOnWithoutRequest()
    {
        // During registration nothing is stored on the backend yet. The name travels only in the
        // draft handed to the next route, which is why no request is expected.
        _fixture->navigator->toNamed(u"/warmhouseName"_qs,
                                     WizardArguments::of(GrowingAreaDraftModel{}, WarmhouseNavigation::registration));
        auto *step = ControllerRegistry::instance().find<WarmhouseNameController>();
        // Spaces alone trim to nothing and do not count as a name.
        step->nameTextController().setText(u"   "_qs);
        QVERIFY(!step->isNameValid.value());
        step->nameTextController().setText(u"  Greenhouse 1 "_qs);
        QVERIFY(step->isNameValid.value());
        runTask(step->trySubmit());

        QCOMPARE(_fixture->backend->backend.requests().size(), 0);
        QCOMPARE(_fixture->opened.last().name, u"/warmhouseLocation"_qs);
        const WizardArguments next = WizardArguments::read(_fixture->opened.last().arguments);
        QCOMPARE(next.draft->name, std::optional<QString>(u"Greenhouse 1"_qs));
        QCOMPARE(next.navigationType, WarmhouseNavigation::registration);
    }

    void editStoresChangedNameOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("puts");
        QTest::addColumn<QString>("sent");
        QTest::newRow("unchanged") << u"North"_qs << 0 << QString();
        QTest::newRow("changed") << u"South"_qs << 1 << u"South"_qs;
        // The typed text is compared as it stands but sent trimmed: " North " differs from
        // "North", so one PUT goes out although the name it carries is the stored one.
        QTest::newRow("spaces around count as a change") << u" North "_qs << 1 << u"North"_qs;
    }

    void editStoresChangedNameOnly()
    {
        QFETCH(QString, typed);
        QFETCH(int, puts);
        QFETCH(QString, sent);
        _fixture->echoUpdates();
        _fixture->navigator->toNamed(u"/warmhouseName"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<WarmhouseNameController>();
        step->nameTextController().setText(typed);
        runTask(step->trySubmit());

        QCOMPARE(_fixture->puts().size(), puts);
        // Without a PUT the list is empty and first() may not be called on it.
        if (puts)
            QCOMPARE(sentName(_fixture->puts().first()), sent);
        QCOMPARE(_fixture->opened.last().name, u"/warmhouseLocation"_qs);
        // The next step gets the name the backend now holds: the one sent, or the stored "North"
        // when nothing was sent.
        QCOMPARE(WizardArguments::read(_fixture->opened.last().arguments).draft->name,
                 std::optional<QString>(puts ? sent : u"North"_qs));
    }

    void failedEditStaysOnThePage()
    {
        // The second argument makes the backend refuse the update. The step must then stay on its
        // route with the typed text kept and the saving flag down, so that the grower can try
        // again.
        _fixture->echoUpdates({}, true);
        _fixture->navigator->toNamed(u"/warmhouseName"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<WarmhouseNameController>();
        step->nameTextController().setText(u"South"_qs);
        runTask(step->trySubmit());

        QCOMPARE(_fixture->puts().size(), 1);
        QCOMPARE(_fixture->navigator->currentRoute(), u"/warmhouseName"_qs);
        QCOMPARE(step->nameTextController().text(), u"South"_qs);
        QVERIFY(!step->isSaving.value());
    }

    void absentStoredNameCountsAsChanged()
    {
        // Built without options, the step has no stored name to compare with, so even an untouched
        // field counts as changed.
        WarmhouseNameController step;
        QVERIFY(!step.lastSavedName);
        QVERIFY(step.isChanged());
    }

    void keystrokesWithinTheDebounceSendOneUpdate()
    {
        _fixture->echoUpdates();
        // The draft is shared with the step, so the test can see below that a successful save
        // writes the name back into the opener's object.
        auto draft = std::make_shared<GrowingAreaDraftModel>(storedDraft());
        auto *step = embeddedName(draft);
        step->nameTextController().setText(u"Nor"_qs);
        _fixture->advance(400ms);
        // The second edit starts the pause anew. 600 ms after it, 1000 ms after the first, nothing
        // has been sent; at 660 ms the update goes out, carrying only the latest text.
        step->nameTextController().setText(u"Nort h"_qs);
        _fixture->advance(600ms);
        QCOMPARE(_fixture->puts().size(), 0);
        _fixture->advance(60ms);
        QVERIFY(_fixture->waitFor([&] { return step->isSavedVisible.value(); }));
        QCOMPARE(_fixture->puts().size(), 1);
        QCOMPARE(sentName(_fixture->puts().first()), u"Nort h"_qs);
        // The opener's own draft sees the stored name.
        QCOMPARE(draft->name, std::optional<QString>(u"Nort h"_qs));
        // The saved mark stays up for about two seconds: it is still there after 1990 ms and gone
        // after 2010.
        _fixture->advance(1990ms);
        QVERIFY(step->isSavedVisible.value());
        _fixture->advance(20ms);
        QVERIFY(!step->isSavedVisible.value());
    }

    void anEditDuringARunningSaveIsSentAfterIt()
    {
        _fixture->echoUpdates(300ms);
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"First"_qs);
        // 660 ms is just past the typing pause, so the first name is sent while its delayed reply
        // is still to come.
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        QVERIFY(step->isSaving.value());
        step->nameTextController().setText(u"Second"_qs);
        _fixture->advance(700ms); // the debounce ends while the first save still runs
        // Both conditions are needed: the second PUT may reach the server while its reply is still
        // on the way, and the checks below need that save to be over.
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 2 && !step->isSaving.value(); }));
        QCOMPARE(sentName(_fixture->puts().at(1)), u"Second"_qs);
        // The mark stands for the value the backend holds now.
        QVERIFY(step->isSavedVisible.value());
        QCOMPARE(step->lastSavedName, std::optional<QString>(u"Second"_qs));
        QCOMPARE(step->nameTextController().text(), u"Second"_qs);
    }

    void closingWithinTheDebounceSendsThePendingEdit()
    {
        _fixture->echoUpdates();
        GrowingAreaModel published;
        // The step is destroyed before its last save ends, so the outcome can't be read from it.
        // The application-wide signal still tells which name was stored.
        QObject::connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, &_fixture->host,
                         [&](const GrowingAreaModel &model) { published = model; });
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"Closing"_qs);
        _fixture->advance(100ms);
        // Only 100 ms of the pause have passed, so nothing has been sent yet. Removing the step
        // must send the waiting edit and not drop it with the timer.
        ControllerRegistry::instance().remove<WarmhouseNameController>();
        QVERIFY(_fixture->waitFor([&] { return published.name == std::optional<QString>(u"Closing"_qs); }));
        QCOMPARE(_fixture->puts().size(), 1);
    }

    // The dialog closes while its name is on its way with a newer one typed behind it, and
    // opens again before the saves are over: the new step follows them (saving, then the
    // name stored last, shown in its untouched field) instead of starting from nothing, its
    // own edit waits behind them, and every name is sent once, in order.
    void aDialogOpenedAgainJoinsTheSavesStillRunning()
    {
        _fixture->echoUpdates(300ms);
        // The steps get only a weak pointer, so this one keeps the lanes alive between the first
        // dialog and the second, as the inner page does.
        auto lanes = std::make_shared<SaveLanes>();
        GrowingAreaModel published;
        QObject::connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, &_fixture->host,
                         [&](const GrowingAreaModel &model) { published = model; });
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()), lanes);
        step->nameTextController().setText(u"First"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        step->nameTextController().setText(u"Second"_qs);
        _fixture->advance(100ms);
        // At this moment "First" is on its way and "Second" is still within its pause; both have
        // to be finished without the step that typed them.
        ControllerRegistry::instance().remove<WarmhouseNameController>();

        // The new step starts from a draft that still says "North", so a newer name it shows can
        // only have come from the saves it joined.
        step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()), lanes);
        // Already saving before anything is typed into it: the state comes from the lanes.
        QVERIFY(step->isSaving.value());
        QVERIFY(_fixture->waitFor([&] { return published.name == std::optional<QString>(u"Second"_qs); }));
        QCOMPARE(_fixture->puts().size(), 2);
        QCOMPARE(sentName(_fixture->puts().first()), u"First"_qs);
        QCOMPARE(sentName(_fixture->puts().last()), u"Second"_qs);
        QVERIFY(!step->isSaving.value());
        QVERIFY(step->isSavedVisible.value());
        QCOMPARE(step->lastSavedName, std::optional<QString>(u"Second"_qs));

        step->nameTextController().setText(u"Third"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return published.name == std::optional<QString>(u"Third"_qs); }));
        // Three names and three requests: joining the running saves has not sent a name twice.
        QCOMPARE(_fixture->puts().size(), 3);
    }

    // The dialog opened again on another page's lanes (the inner page was opened anew) does
    // not join the save still running, but its untouched field shows the name once stored.
    void aDialogOpenedOnOtherLanesShowsTheNameStoredMeanwhile()
    {
        _fixture->echoUpdates(300ms);
        // The temporary shared pointer ends with this statement, so the lanes live on only if the
        // step took a share of them while it was built.
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()), std::make_shared<SaveLanes>());
        step->nameTextController().setText(u"First"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        ControllerRegistry::instance().remove<WarmhouseNameController>();

        step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()), std::make_shared<SaveLanes>());
        // At first the field shows its own draft's name, because the save still running belongs to
        // other lanes. The stored name replaces it when the reply arrives.
        QCOMPARE(step->nameTextController().text(), u"North"_qs);
        QVERIFY(_fixture->waitFor([&] { return step->nameTextController().text() == u"First"_qs; }));
        QCOMPARE(step->lastSavedName, std::optional<QString>(u"First"_qs));
        // Longer than the typing pause: a name taken over from elsewhere must not count as an edit
        // and be sent back.
        _fixture->advance(700ms);
        QCOMPARE(_fixture->puts().size(), 1);
    }

    // A save refused after the dialog closed (in the pause, or behind a save that was on its
    // way) is told by the failure overlay, since no not-saved state shows it any more.
    void aSaveRefusedAfterTheDialogClosedIsTold_data()
    {
        QTest::addColumn<bool>("duringFlight");
        QTest::newRow("closed in the pause") << false;
        QTest::newRow("closed during a save, a newer name behind it") << true;
    }

    void aSaveRefusedAfterTheDialogClosedIsTold()
    {
        QFETCH(bool, duringFlight);
        _fixture->echoUpdates(200ms, true);
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()), std::make_shared<SaveLanes>());
        // With the flag set, "First" is already on its way when "Closing" is typed, so two PUTs
        // are expected. Otherwise "Closing" is the only one.
        if (duringFlight) {
            step->nameTextController().setText(u"First"_qs);
            _fixture->advance(660ms);
            QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        }
        step->nameTextController().setText(u"Closing"_qs);
        _fixture->advance(100ms);
        ControllerRegistry::instance().remove<WarmhouseNameController>();
        QVERIFY(_fixture->waitFor([&] { return _fixture->navigator->overlay().isDialogOpen(); }));
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == (duringFlight ? 2 : 1); }));
        QCOMPARE(sentName(_fixture->puts().last()), u"Closing"_qs);
    }

    // A reply that comes while the grower types neither writes into the field nor claims the
    // newer name saved.
    void aReplyWhileTypingLeavesTheField()
    {
        _fixture->echoUpdates(300ms);
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"First"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        // The field now differs from the name on its way. The reply may update lastSavedName to
        // "First" but must leave "Firs" in the field.
        step->nameTextController().setText(u"Firs"_qs);
        QVERIFY(_fixture->waitFor([&] { return step->lastSavedName == std::optional<QString>(u"First"_qs); }));
        QCOMPARE(step->nameTextController().text(), u"Firs"_qs);
        QVERIFY(!step->isSavedVisible.value());
        // The flag stays up for the newer name, which is still to be saved, even though the first
        // reply has come.
        QVERIFY(step->isSaving.value());
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 2 && !step->isSaving.value(); }));
        QCOMPARE(sentName(_fixture->puts().last()), u"Firs"_qs);
        QCOMPARE(step->nameTextController().text(), u"Firs"_qs);
    }

    void failureShowsNotSavedAndRetrySendsAtOnce()
    {
        _fixture->echoUpdates({}, true);
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"South"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return step->isSaveFailed.value(); }));
        QVERIFY(!step->isSavedVisible.value());
        // From here the backend accepts updates, so only the first PUT was refused.
        _fixture->echoUpdates();
        step->retrySave();
        // Checked right after retrySave(), without advancing the clock: a retry doesn't wait for
        // the typing pause.
        QVERIFY(step->isSaving.value());
        QVERIFY(_fixture->waitFor([&] { return step->isSavedVisible.value(); }));
        QCOMPARE(_fixture->puts().size(), 2);
        QVERIFY(!step->isSaveFailed.value());
    }

    void narrowScreensNeverAutosave_data()
    {
        QTest::addColumn<QSize>("window");
        // Each row has one side at its limit and the other well above it. The limits themselves,
        // 550 and 500, still count as narrow.
        QTest::newRow("550 wide") << QSize(550, 800);
        QTest::newRow("500 high") << QSize(1280, 500);
    }

    void narrowScreensNeverAutosave()
    {
        QFETCH(QSize, window);
        // Assigning alone would build the new fixture while the one from init() still exists, so
        // the old one is ended first.
        _fixture.reset();
        _fixture = std::make_unique<WizardFixture>(window);
        _fixture->echoUpdates();
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"South"_qs);
        _fixture->advance(2000ms);
        // Neither the end of the pause nor closing the step may send the edit on such a window.
        ControllerRegistry::instance().remove<WarmhouseNameController>();
        _fixture->advance(100ms);
        QCOMPARE(_fixture->puts().size(), 0);
    }

    void explicitSaveWhenEmbeddedShowsSuccessAndStays()
    {
        _fixture->echoUpdates();
        auto *step = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        step->nameTextController().setText(u"South"_qs);
        runTask(step->trySubmit());
        // The edit also started the autosave pause, but the explicit save accounts for a single
        // PUT.
        QCOMPARE(_fixture->puts().size(), 1);
        // An empty list means that no route was opened, unlike in the wizard, where the same call
        // moves on to the location step.
        QVERIFY(_fixture->opened.isEmpty());
        // The success message may be an overlay dialog or a page on the navigator's stack; either
        // will do.
        QVERIFY(_fixture->navigator->overlay().isDialogOpen() || _fixture->navigator->stack().size() > 1);
    }

    void oneStepsSaveKeepsAnotherStepsField()
    {
        // Location and name embedded in one settings dialog, each over its own copy.
        _fixture->echoUpdates();
        auto location = ControllerRegistry::instance().put(std::make_unique<WarmhouseLocationController>(
            StepOptions{.draftArg = std::make_shared<GrowingAreaDraftModel>(storedDraft()),
                        .enableAutosave = true,
                        .stayHereInsteadOfNavigate = true}));
        // The two steps have separate drafts, so the name step can't see the new location through
        // a shared object. It has to come from what was stored meanwhile.
        auto *name = embeddedName(std::make_shared<GrowingAreaDraftModel>(storedDraft()));
        location->locationTextController().setText(u"10.5, 20.25"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return location->isSavedVisible.value(); }));
        name->nameTextController().setText(u"South"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return name->isSavedVisible.value(); }));

        QCOMPARE(_fixture->puts().size(), 2);
        // The PUT for the name carries the location as well. With the name step's own older copy
        // in it, this request would undo the first save.
        const QJsonObject last = _fixture->puts().at(1).json().toObject();
        QCOMPARE(last.value(u"name"_qs).toString(), u"South"_qs);
        QCOMPARE(last.value(u"location"_qs).toObject().value(u"lat"_qs).toDouble(), 10.5);
        QCOMPARE(last.value(u"location"_qs).toObject().value(u"lon"_qs).toDouble(), 20.25);
    }

private:
    std::unique_ptr<WizardFixture> _fixture;
};

int runNameStepTest(int argc, char **argv)
{
    NameStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "name_step_test.moc"
