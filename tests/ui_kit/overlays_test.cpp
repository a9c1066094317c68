/*
 * Tests when overlays appear, what closes them and when their results complete, for result boxes,
 * loaders, confirmation dialogs and the snack bar. Each test that shows something builds a
 * KitFixture, calls the free show and hide functions, lets events settle and then reads the
 * navigator's stack. Closing times run on the fixture's manual clock and move only through
 * advance, so their limits can be checked to the millisecond. The snack bar's entrance and the
 * size box animate without that clock, so those tests wait for the end state instead.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/animations/animated_size_box.h"
#include "common/animations/generating_loader_icon.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_box.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/text/clamped_text.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace overlays_test {

using namespace std::chrono_literals;

namespace {

// The unnamed parameter makes the caller have a fixture, and so a navigator to show the dialog on.
// The returned entry may die with its layer, so callers that look at it later keep it in a
// QPointer.
OverlayEntry *openConfirmation(KitFixture &)
{
    return showKitDialog([] {
        return new PurpleButtonCustomDialog({.cancelLabel = "Cancel", .confirmLabel = "OK", .title = "Sure?"});
    });
}

} // namespace

class OverlaysTest : public QObject {
    Q_OBJECT
private slots:
    void resultOverlayClosesItselfAfterOneSecond_data()
    {
        // The number picks a case in the switch of the test below; 3 lands in its default branch.
        QTest::addColumn<int>("variant");
        QTest::newRow("check mark") << 0;
        QTest::newRow("cross") << 1;
        QTest::newRow("with text") << 2;
        QTest::newRow("with confetti") << 3;
    }

    void resultOverlayClosesItselfAfterOneSecond()
    {
        QFETCH(int, variant);
        KitFixture f;
        PendingResult result;
        switch (variant) {
        case 0: result = showAnimatedContainer(true); break;
        case 1: result = showAnimatedContainer(false); break;
        case 2: result = showAnimatedContainerWithText("Task\ncreated"); break;
        default: result = showAnimatedContainerWithTextAndConfetti("Control unit\nconnected"); break;
        }
        widget_helpers::settle();
        QVERIFY(f.overlay().isDialogOpen());
        // Only the confetti variant makes its caller wait for the close.
        QCOMPARE(result.isDone(), variant != 3);
        // Stops 1 ms before the limit, so the two steps together prove that the overlay closes at
        // 1000 ms and not earlier.
        f.advance(999ms);
        QVERIFY(f.overlay().isDialogOpen());
        f.advance(1ms);
        QVERIFY(!f.overlay().isDialogOpen());
        QVERIFY(result.isDone());
    }

    void overlaysShownApartCloseOneSecondAfterTheirOwnCall()
    {
        KitFixture f;
        showAnimatedContainer(true);
        // On the manual clock the first box opens at 0 and the second at 300 ms. The first must go
        // at 1000, the second must still be there at 1299 and go at 1300, so one shared timer
        // would fail.
        f.advance(300ms);
        showAnimatedContainer(false);
        widget_helpers::settle();
        QCOMPARE(f.layerCount(), 2);
        f.advance(700ms);
        QCOMPARE(f.layerCount(), 1);
        f.advance(299ms);
        QCOMPARE(f.layerCount(), 1);
        f.advance(1ms);
        QCOMPARE(f.layerCount(), 0);
    }

    void aTapOnTheBoxKeepsItATapBesideClosesItAndItsTimer()
    {
        KitFixture f;
        // This dialog has no timer and lies below the box, where it would be the next layer to go
        // if something closed one too many.
        QPointer<OverlayEntry> dialog = openConfirmation(f);
        showAnimatedContainer(true);
        widget_helpers::settle();
        QCOMPARE(f.layerCount(), 2);
        // value(0) gives null for an empty list, so a missing box fails the check instead of
        // reading past the end.
        auto *box = f.host.findChildren<ResultBox *>().value(0);
        QVERIFY(box);
        f.tap(box);
        QCOMPARE(f.layerCount(), 2);
        // A corner of the window, away from the box. Only the top layer may close; the
        // confirmation dialog under it must stay.
        f.tapWindowAt(QPoint(5, 5));
        QCOMPARE(f.layerCount(), 1);
        // The cancelled timer closes nothing else a second later.
        f.advance(2s);
        // A timer that closed whatever is topmost would have taken this dialog, now that the box
        // is gone.
        QVERIFY(dialog);
        QCOMPARE(f.layerCount(), 1);
    }

    void aTimedOverlayClosesItselfWhateverIsOnTop()
    {
        KitFixture f;
        showAnimatedContainer(true);
        widget_helpers::settle();
        QPointer<OverlayEntry> dialog = openConfirmation(f);
        f.navigator.toPage({.name = "/next", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        // Overlays have empty route names. Here the first empty name is the timed box and the
        // second is the dialog opened over it.
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "", "", "/next"}));
        f.advance(1s);
        // Its own layer went; the dialog and the page opened after it stay.
        QCOMPARE(f.navigator.stack(), (QStringList{"/", "", "/next"}));
        // The two empty names look alike in the stack, so only this pointer shows that the box was
        // removed and not the dialog.
        QVERIFY(dialog);
        QCOMPARE(f.navigator.currentRoute(), QString("/next"));
    }

    // Hiding closes only the box that the show call opened; nothing when none is open.
    void hidingClosesOnlyItsOwnBox_data()
    {
        QTest::addColumn<bool>("generating");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("layersLeft");
        // Runs the same five step sequences for both kinds of box, which gives ten rows.
        for (bool generating : {false, true}) {
            const char *kind = generating ? "generating" : "loading";
            QTest::addRow("%s: hide without show", kind) << generating << "hide" << 0;
            QTest::addRow("%s: show, hide", kind) << generating << "show hide" << 0;
            // The show call opens nothing here, so the following hide has no box of its own and
            // the one layer left is the dialog.
            QTest::addRow("%s: refused over a dialog, hide leaves the dialog", kind)
                << generating << "dialog show hide" << 1;
            // The box lies under the dialog when it is hidden, so the hide must remove a layer
            // from the middle of the stack.
            QTest::addRow("%s: a dialog opened over it stays", kind) << generating << "show dialog hide" << 1;
            // The first hide has to forget its box, or the second would act on a stale one or on
            // the dialog that opened since.
            QTest::addRow("%s: a second hide closes nothing", kind) << generating << "show hide dialog hide" << 1;
        }
    }

    void hidingClosesOnlyItsOwnBox()
    {
        QFETCH(bool, generating);
        QFETCH(QString, steps);
        QFETCH(int, layersLeft);
        KitFixture f;
        QPointer<OverlayEntry> dialog;
        // Steps are words carried out in order. A word other than dialog or show counts as hide,
        // so a misspelt step would hide too.
        for (const QString &step : steps.split(' ')) {
            if (step == "dialog")
                dialog = openConfirmation(f);
            else if (step == "show" && generating)
                showAnimatedContainerWithTextGenerating("Loading\ntasks\nfrom tech map");
            else if (step == "show")
                showLoadingContainer();
            else if (generating)
                hideAnimatedContainerWithTextGenerating();
            else
                hideLoadingDialog();
            widget_helpers::settle();
        }
        QCOMPARE(f.layerCount(), layersLeft);
        // The layer count can't tell a dialog from a leftover box. The dialog must be alive
        // exactly when the row opened one.
        QCOMPARE(bool(dialog), steps.contains("dialog"));
    }

    void theGeneratingOverlayWaitsForItsHideAndTakesNoTap()
    {
        KitFixture f;
        const PendingResult result = showAnimatedContainerWithTextGenerating("Loading");
        widget_helpers::settle();
        // Tries the three ways in which other overlays might go: a tap beside, the Escape key and
        // the passing of time.
        f.tapWindowAt(QPoint(5, 5));
        QTest::keyClick(&f.host, Qt::Key_Escape);
        f.advance(10s);
        QCOMPARE(f.layerCount(), 1);
        QVERIFY(!result.isDone());
        hideAnimatedContainerWithTextGenerating();
        widget_helpers::settle();
        QCOMPARE(f.layerCount(), 0);
        QVERIFY(result.isDone());
    }

    void generatingOverADialogShowsNothingAndCompletesAtOnce()
    {
        KitFixture f;
        openConfirmation(f);
        const PendingResult result = showAnimatedContainerWithTextGenerating("Loading");
        // Checked before any events are processed, so a caller waiting on the result isn't held up
        // when nothing was shown.
        QVERIFY(result.isDone());
        QCOMPARE(f.layerCount(), 1);
    }

    void withoutANavigatorNothingShowsAndResultsComplete()
    {
        // The test needs a process without a navigator, so it creates no fixture and is skipped if
        // one exists anyway.
        if (Navigator::instance())
            QSKIP("a navigator is alive");
        // Results must be complete even though nothing is shown, or a caller waiting for the close
        // would wait forever.
        QVERIFY(showAnimatedContainer(true).isDone());
        QVERIFY(showAnimatedContainerWithTextAndConfetti("x").isDone());
        QVERIFY(showAnimatedContainerWithTextGenerating("x").isDone());
        // These two give no result to check; the test only requires that they return normally
        // without a navigator.
        showLoadingContainer();
        hideLoadingDialog();
    }

    void theSnackBarStaysTenSecondsAndASwipeClosesIt()
    {
        KitFixture f;
        showCustomSuccessSnackbar("Code sent");
        widget_helpers::settle();
        auto *message = f.find<ClampedText>();
        QVERIFY(message);
        QCOMPARE(message->text(), QString("Code sent"));
        f.advance(9999ms);
        QVERIFY(f.find<ClampedText>());
        f.advance(1ms);
        QVERIFY(!f.find<ClampedText>());

        showCustomSuccessSnackbar("Again");
        widget_helpers::settle();
        QWidget *bar = f.find<ClampedText>()->parentWidget();
        // Starts a drag that goes 50 pixels to the right.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(bar, QPoint(60, 10));
        // Sent by hand to state that the left button is held during the move. The button argument
        // is NoButton because a move itself changes no button.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 10), bar->mapToGlobal(QPointF(60, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        widget_helpers::settle();
        // The bar is gone although the mouse was never released, so the swipe takes effect during
        // the move.
        QVERIFY(!f.find<ClampedText>());
    }

    // The bar slides down and fades in on an ease-in-out curve, and ends fully in place.
    void theSnackBarEasesIn()
    {
        KitFixture f;
        showCustomSuccessSnackbar("Code sent");
        widget_helpers::settle();
        QWidget *panel = f.find<ClampedText>()->parentWidget();
        auto *entrance = f.host.findChild<QVariantAnimation *>("snackBarEntrance");
        QVERIFY(entrance);
        QCOMPARE(entrance->easingCurve().type(), QEasingCurve::InOutQuad);
        // Still running after settling, with the manual clock untouched: the entrance runs on Qt's
        // own animation timing.
        QCOMPARE(entrance->state(), QAbstractAnimation::Running);
        // The panel starts above the top edge of its parent, and the geometry check below expects
        // it to end up filling that parent.
        QVERIFY(panel->y() < 0);
        QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(panel->graphicsEffect()));
        QTRY_COMPARE(entrance->state(), QAbstractAnimation::Stopped);
        QCOMPARE(panel->geometry(), panel->parentWidget()->rect());
        // The opacity effect is needed only for the fade and must be taken off when the entrance
        // ends.
        QVERIFY(!panel->graphicsEffect());
    }

    // A change of the content's size is followed over 180 ms, not at once; the generating
    // overlay's column is held this way, so the pulsing icon does not jolt it.
    void theGeneratingColumnFollowsItsSizeSmoothly()
    {
        KitFixture f;
        showAnimatedContainerWithTextGenerating("Loading");
        widget_helpers::settle();
        auto *held = f.find<AnimatedSizeBox>();
        QVERIFY(held);
        QVERIFY(held->child()->findChild<GeneratingLoaderIcon *>());
        // The overlay has shown that it uses the box. The rest tests a separate AnimatedSizeBox,
        // whose content the test can resize at will.
        hideAnimatedContainerWithTextGenerating();

        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        // Without margins the content is exactly as large as the block, so the expected hints are
        // the block's own sizes.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *block = new QWidget;
        block->setFixedSize(40, 40);
        layout->addWidget(block);
        AnimatedSizeBox box(content, 180ms);
        box.show();
        widget_helpers::settle();
        // The first size is taken over at once; only later changes are animated.
        QCOMPARE(box.sizeHint(), QSize(40, 40));
        block->setFixedSize(40, 100);
        widget_helpers::settle();
        // Right after the change from 40 to 100 the hint must still be below 100, which proves
        // that the box doesn't jump.
        QVERIFY(box.sizeHint().height() < 100);
        // Waits for the final size with a generous limit, because the animation runs in real time
        // and a busy machine may take longer than 180 ms.
        QTRY_COMPARE_WITH_TIMEOUT(box.sizeHint(), QSize(40, 100), zelvane_tests::patientWaitMs);
    }
};

ZELVANE_TEST_MAIN(OverlaysTest)

} // namespace overlays_test

#include "overlays_test.moc"
