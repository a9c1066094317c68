/*
 * Drives SizeFillController, the step where a growing area's length, width, height and area are
 * typed, through its own handlers and checks the texts, values, routes and PUT bodies that result.
 * Some tests build the step directly and look at its arithmetic or focus order. Others open it by
 * route over a settings page, where trySubmit() saves and goes back, or put it in the registry as
 * an embedded step that autosaves after a pause. The fixture supplies the navigator, the clock and
 * the recorded requests, and is rebuilt for each test and data row. Hooks, where set, must be in
 * place before the step's route is opened.
 */
#include "wizard_fixture.h"

#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/save_lane.h"
#include "wizard/size_fill_controller.h"
#include "wizard/wizard_hooks.h"

#include <QJsonObject>
#include <QPropertyNotifier>
#include <QTest>

using namespace std::chrono_literals;
using Field = SizeFillController::Field;

// Makes the optional usable as a column type in the data tables, so a row can tell "no area" from
// an area of 0.
Q_DECLARE_METATYPE(std::optional<double>)

class SizesStepTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so recorded
    // requests and routes start fresh in both cases.
    void init() { _fixture = std::make_unique<WizardFixture>(); }
    void cleanup()
    {
        // The installed hooks live outside the fixture and would carry over into the next test,
        // where a step opened without a draft would pick up an area it should not have. Qt Test
        // runs cleanup() after a failed check too, so the reset belongs here and not at the end of
        // the test that sets them.
        WizardHooks::installed() = {};
        _fixture.reset();
    }

    void areaFollowsLengthAndWidth_data()
    {
        QTest::addColumn<QStringList>("edits"); // field letter and text: "l10", "w2.5", "a100"
        QTest::addColumn<QString>("areaText");
        QTest::addColumn<std::optional<double>>("area");
        QTest::newRow("10 by 2.5") << QStringList{u"l10"_qs, u"w2.5"_qs} << u"25.00"_qs << std::optional<double>(25);
        // 3.333 x 3 is 9.999, which must round to 10.00. Cutting the side to 3.33 first would give
        // 9.99, and the optional is compared exactly, so the stored value has to be rounded as
        // well as the text.
        QTest::newRow("two decimals only") << QStringList{u"l3.333"_qs, u"w3"_qs} << u"10.00"_qs << std::optional<double>(10);
        QTest::newRow("decimal comma") << QStringList{u"l12,5"_qs, u"w2"_qs} << u"25.00"_qs << std::optional<double>(25);
        // With one side present and the other missing there is no product, so the typed 100 goes
        // away: the text becomes empty and the value nullopt, not 0.
        QTest::newRow("a side alone clears a typed area")
            << QStringList{u"a100"_qs, u"l10"_qs} << QString() << std::optional<double>();
        // A typed area keeps its text as entered, "100", while a calculated one is written with
        // two decimals.
        QTest::newRow("typed area stays without sides") << QStringList{u"a100"_qs} << u"100"_qs << std::optional<double>(100);
        // A lone point counts as a side of 0 and not as an empty field, so 0 x 2 gives "0.00"
        // instead of a cleared area.
        QTest::newRow("a lone point is no number") << QStringList{u"l."_qs, u"w2"_qs} << u"0.00"_qs << std::optional<double>(0);
        QTest::newRow("height never touches the area")
            << QStringList{u"l2"_qs, u"w3"_qs, u"h9"_qs} << u"6.00"_qs << std::optional<double>(6);
    }

    void areaFollowsLengthAndWidth()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, areaText);
        QFETCH(std::optional<double>, area);
        SizeFillController step;
        for (const QString &edit : edits) {
            const QString text = edit.mid(1);
            // The first character picks the handler and the rest is the text, so "w2.5" calls
            // onWidthChanged("2.5"). Letters other than l, w and h end up at the area, so a
            // mistyped letter in a row would edit the area without any error.
            switch (edit.at(0).toLatin1()) {
            case 'l': step.onLengthChanged(text); break;
            case 'w': step.onWidthChanged(text); break;
            case 'h': step.onHeightChanged(text); break;
            default: step.onAreaChanged(text); break;
            }
        }
        QCOMPARE(step.textController(Field::area).text(), areaText);
        QCOMPARE(step.areaValue, area);
    }

    void editFlowShowsStoredSizesAndReturnsWithoutChange()
    {
        // The settings page goes on the stack first, so that there is a route to return to after
        // the submit.
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        _fixture->navigator->toNamed(u"/fillSizes"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        // Stored sizes are shown with one decimal, unlike the two decimals of an area calculated
        // while typing.
        QCOMPARE(step->textController(Field::length).text(), u"12.0"_qs);
        QCOMPARE(step->textController(Field::area).text(), u"48.0"_qs);
        step->trySubmit();
        QVERIFY(_fixture->waitFor([&] { return _fixture->navigator->currentRoute() == u"/radavivuvUettingsPage"_qs; }));
        QCOMPARE(_fixture->puts().size(), 0);
    }

    void changedHeightSendsAllFourSizesOnce()
    {
        _fixture->echoUpdates();
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        // The test and the step share this one draft object, which lets the checks below see
        // exactly when the step writes into it.
        auto shared = std::make_shared<GrowingAreaDraftModel>(storedDraft());
        _fixture->navigator->toNamed(u"/fillSizes"_qs, WizardArguments::of(shared, WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        step->onHeightChanged(u"3.5"_qs);
        QCOMPARE(shared->height, std::optional<double>(3)); // written in place only when submitted
        step->trySubmit();
        // Checked straight after trySubmit(), with no waiting: the draft gets the new height at
        // once, before the reply is waited for.
        QCOMPARE(shared->height, std::optional<double>(3.5));
        QVERIFY(_fixture->waitFor([&] { return _fixture->navigator->currentRoute() == u"/radavivuvUettingsPage"_qs; }));
        QCOMPARE(_fixture->puts().size(), 1);
        const QJsonObject sent = _fixture->puts().first().json().toObject();
        // The edit touched the height alone, yet the body must hold all four sizes. A key left out
        // would read as 0 here and fail the comparison.
        QCOMPARE(sent.value(u"length"_qs).toDouble(), 12.0);
        QCOMPARE(sent.value(u"width"_qs).toDouble(), 4.0);
        QCOMPARE(sent.value(u"height"_qs).toDouble(), 3.5);
        QCOMPARE(sent.value(u"area"_qs).toDouble(), 48.0);
    }

    void failedSaveStaysWithTheTypedValues()
    {
        _fixture->echoUpdates({}, true);
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        _fixture->navigator->toNamed(u"/fillSizes"_qs, WizardArguments::of(storedDraft(), WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        step->onHeightChanged(u"5"_qs);
        step->trySubmit();
        // Both conditions are needed: isSaving can be false before the save begins, and a recorded
        // PUT alone does not show that its reply has been handled.
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1 && !step->isSaving.value(); }));
        QCOMPARE(_fixture->navigator->currentRoute(), u"/fillSizes"_qs);
        // The text is still "5" as typed, not "5.0" as a stored size would be shown, and the edit
        // still counts as a change.
        QCOMPARE(step->textController(Field::height).text(), u"5"_qs);
        QVERIFY(step->isChange());
    }

    // Opened without a draft, the step edits the growing area on screen: the settings
    // page's first, else the inner page's open one, else a new empty draft.
    void withoutADraftEditsTheAreaOnScreen_data()
    {
        QTest::addColumn<bool>("onSettings");
        QTest::addColumn<bool>("onInnerPage");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("sentName");
        // Both hooks offer an area here, with the same id and length, so the name in the sent body
        // is what shows that the settings page's area won.
        QTest::newRow("settings page") << true << true << WizardFixture::areaId << u"12.0"_qs << u"Settings"_qs;
        QTest::newRow("inner page with an area") << false << true << WizardFixture::areaId << u"12.0"_qs << u"Inner"_qs;
        QTest::newRow("neither") << false << false << QString() << QString() << QString();
    }

    void withoutADraftEditsTheAreaOnScreen()
    {
        QFETCH(bool, onSettings);
        QFETCH(bool, onInnerPage);
        QFETCH(QString, id);
        QFETCH(QString, length);
        QFETCH(QString, sentName);
        _fixture->echoUpdates();
        WizardHooks &hooks = WizardHooks::installed();
        // onSettings is captured by value because the hook stays installed until cleanup(), after
        // this function's locals are gone. The same holds for the hook below.
        hooks.settingsGrowingArea = [onSettings]() -> std::optional<GrowingAreaModel> {
            return onSettings ? std::optional(GrowingAreaModel::fromJson(WizardFixture::storedArea(u"Settings"_qs)))
                              : std::nullopt;
        };
        hooks.openGrowingArea = [onInnerPage]() -> std::optional<GrowingAreaModel> {
            return onInnerPage ? std::optional(GrowingAreaModel::fromJson(WizardFixture::storedArea(u"Inner"_qs)))
                               : std::nullopt;
        };
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        // No arguments are passed, which is what makes the step look to the hooks for its area.
        _fixture->navigator->toNamed(u"/fillSizes"_qs);
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        QCOMPARE(step->draft.value().id.value_or(QString()), id);
        QCOMPARE(step->textController(Field::length).text(), length);
        step->onHeightChanged(u"3.5"_qs);
        step->trySubmit();
        // Without an id the changed height must lead to no PUT, and the step must not be left in
        // its saving state. The row has no sent body to compare, so the test ends here.
        if (id.isEmpty()) {
            QVERIFY(_fixture->waitFor([&] { return !step->isSaving.value(); }));
            QCOMPARE(_fixture->puts().size(), 0);
            return;
        }
        QVERIFY(_fixture->waitFor([&] { return _fixture->navigator->currentRoute() == u"/radavivuvUettingsPage"_qs; }));
        QCOMPARE(_fixture->puts().size(), 1);
        const QJsonObject sent = _fixture->puts().first().json().toObject();
        QCOMPARE(sent.value(u"name"_qs).toString(), sentName);
        QCOMPARE(sent.value(u"length"_qs).toDouble(), 12.0);
        QCOMPARE(sent.value(u"height"_qs).toDouble(), 3.5);
    }

    void changeWithoutIdSendsNothingAndStays()
    {
        _fixture->navigator->toNamed(u"/radavivuvUettingsPage"_qs);
        _fixture->navigator->toNamed(u"/fillSizes"_qs,
                                     WizardArguments::of(GrowingAreaDraftModel{}, WarmhouseNavigation::fromInnerPage));
        auto *step = ControllerRegistry::instance().find<SizeFillController>(QString::fromLatin1(SizeFillController::routeTag));
        int savingChanges = 0;
        // The notifier must stay in scope, since destroying it ends the subscription. It fires on
        // changes and not on subscribing, so going from false to true and back to false counts as
        // 2.
        const QPropertyNotifier watch = step->isSaving.addNotifier([&] { ++savingChanges; });
        step->onHeightChanged(u"3"_qs);
        step->trySubmit();
        // Counts requests of any kind, not just PUTs. Nothing is waited for, so the whole submit
        // has to finish within the call.
        QCOMPARE(_fixture->backend->backend.requests().size(), 0);
        QCOMPARE(_fixture->navigator->currentRoute(), u"/fillSizes"_qs);
        // It passes through the saving state, with no request.
        QCOMPARE(savingChanges, 2);
        QVERIFY(!step->isSaving.value());
    }

    void keyboardNextWalksTheFieldsThenSubmits()
    {
        SizeFillController step;
        QList<std::optional<Field>> requested;
        // The connection is direct, so this runs inside the signal and the step knows its new
        // focus before the next focusNextField() call. For nullopt nothing is reported back.
        connect(&step, &SizeFillController::focusRequested, this, [&](std::optional<Field> field) {
            requested.append(field);
            if (field)
                step.focusChanged(*field, true); // as the view reports the focus it moved
        });
        step.focusChanged(Field::length, true);
        QVERIFY(!step.focusMovedByNext);
        step.focusNextField();
        step.focusNextField();
        step.focusNextField();
        step.focusNextField();
        // Four calls starting from length ask for width, height and area, then for no field at
        // all, which marks the end of the walk.
        QCOMPARE(requested, (QList<std::optional<Field>>{Field::width, Field::height, Field::area, std::nullopt}));
        QVERIFY(!step.isKeyboardNextVisible.value());
    }

    void embeddedEditsAutosaveAndClearedFieldsSendNull()
    {
        _fixture->echoUpdates();
        // The registry takes ownership and hands back a plain pointer. No route is opened and
        // trySubmit() is not called, so the PUT expected below comes from autosave alone.
        auto *step = ControllerRegistry::instance().put(std::make_unique<SizeFillController>(
            StepOptions{.draftArg = std::make_shared<GrowingAreaDraftModel>(storedDraft()),
                        .enableAutosave = true,
                        .stayHereInsteadOfNavigate = true}));
        step->onHeightChanged(u"4"_qs);
        _fixture->advance(300ms);
        // Clearing the field 300 ms after typing 4 replaces that edit before it is sent, so a
        // single PUT goes out, holding the later state.
        step->onHeightChanged(QString());
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return step->isSavedVisible.value(); }));
        QCOMPARE(_fixture->puts().size(), 1);
        // A key missing from the body would be undefined, for which isNull() is false, so this
        // proves that the cleared height was sent as an explicit null.
        QVERIFY(_fixture->puts().first().json().toObject().value(u"height"_qs).isNull());
        QVERIFY(!step->isChange());
    }

    // The dialog closes while its sizes are on their way and opens again from the area as it
    // was (on the same lanes it joins the save, on another page's it hears the stored area):
    // once the reply is in, its untouched fields show the stored sizes, the area with them,
    // and nothing more is sent. A height typed then, or while that save still runs, goes onto
    // the stored sizes: the length stored before stays.
    void aDialogOpenedAgainShowsTheSizesStored_data()
    {
        QTest::addColumn<bool>("sameLanes");
        QTest::addColumn<QString>("heightTyped"); // empty, "meanwhile" or "then"
        QTest::newRow("joins the save") << true << QString();
        QTest::newRow("joins the save, height typed meanwhile") << true << u"meanwhile"_qs;
        QTest::newRow("another page's lanes") << false << QString();
        QTest::newRow("another page's lanes, height typed then") << false << u"then"_qs;
    }

    void aDialogOpenedAgainShowsTheSizesStored()
    {
        QFETCH(bool, sameLanes);
        QFETCH(QString, heightTyped);
        // The delayed reply keeps the first save under way while the step is removed and opened
        // again.
        _fixture->echoUpdates(300ms);
        // Held by the test because the steps get just a weak pointer: these lanes have to outlive
        // the first step for the second one to join its save.
        auto lanes = std::make_shared<SaveLanes>();
        // Each call wraps a new copy of the stored draft, so the reopened step starts from length
        // 12 and can learn of the 10 only through the save. With sameLanes false it gets fresh
        // lanes, which the test itself does not keep alive.
        const auto open = [&] {
            return ControllerRegistry::instance().put(std::make_unique<SizeFillController>(
                StepOptions{.draftArg = std::make_shared<GrowingAreaDraftModel>(storedDraft()),
                            .enableAutosave = true,
                            .stayHereInsteadOfNavigate = true,
                            .saveLanes = sameLanes ? std::weak_ptr<SaveLanes>(lanes) : std::make_shared<SaveLanes>()}));
        };
        auto *step = open();
        step->onLengthChanged(u"10"_qs);
        _fixture->advance(660ms);
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == 1; }));
        // Closes the dialog after its PUT has gone out. The registry owned the step, so the old
        // pointer must not be used again before open() assigns a new one.
        ControllerRegistry::instance().remove<SizeFillController>();

        step = open();
        QCOMPARE(step->textController(Field::length).text(), u"12.0"_qs);
        if (heightTyped == u"meanwhile") {
            step->onHeightChanged(u"3.5"_qs);
            _fixture->advance(660ms);
        }
        // The change from 12.0 to 10.0 is the sign that the stored sizes have reached the reopened
        // step. A height for the "then" rows must not be typed before this point.
        QVERIFY(_fixture->waitFor([&] { return step->textController(Field::length).text() == u"10.0"_qs; }));
        if (heightTyped == u"then") {
            step->onHeightChanged(u"3.5"_qs);
            _fixture->advance(660ms);
        }
        // One PUT for the length from the first step, plus one more if a height was typed in the
        // second.
        const int sent = heightTyped.isEmpty() ? 1 : 2;
        QVERIFY(_fixture->waitFor([&] { return _fixture->puts().size() == sent && !step->isSaving.value(); }));
        QCOMPARE(step->textController(Field::length).text(), u"10.0"_qs);
        QCOMPARE(step->textController(Field::width).text(), u"4.0"_qs);
        // 10 x 4 gives 40, shown with one decimal like the other stored sizes.
        QCOMPARE(step->textController(Field::area).text(), u"40.0"_qs);
        QCOMPARE(step->textController(Field::height).text(), heightTyped.isEmpty() ? u"3.0"_qs : u"3.5"_qs);
        QCOMPARE(step->lengthValue, std::optional<double>(10));
        QCOMPARE(step->areaValue, std::optional<double>(40));
        QVERIFY(!step->isChange());
        // Gives a surplus save time to appear: the fixture's clock moves on by more than the 660
        // ms used above for autosave, then the event loop runs for 400 ms. Refreshed fields
        // mistaken for edits would raise the count.
        _fixture->advance(700ms);
        QTest::qWait(400);
        QCOMPARE(_fixture->puts().size(), sent);
        // With a typed height this is the second PUT, and its length must be 10, the size just
        // stored, and not the 12 its draft was opened with. Without one it is the first step's own
        // PUT, with height 3.
        const QJsonObject last = _fixture->puts().last().json().toObject();
        QCOMPARE(last.value(u"length"_qs).toDouble(), 10.0);
        QCOMPARE(last.value(u"area"_qs).toDouble(), 40.0);
        QCOMPARE(last.value(u"height"_qs).toDouble(), heightTyped.isEmpty() ? 3.0 : 3.5);
    }

private:
    std::unique_ptr<WizardFixture> _fixture;
};

// Lets a runner elsewhere start this class. The result of qExec is 0 when all its tests pass, so
// it can feed an exit code.
int runSizesStepTest(int argc, char **argv)
{
    SizesStepTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sizes_step_test.moc"
