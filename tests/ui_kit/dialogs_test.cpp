/*
 * Exercises the dialogs and their input fields: the column width per window size, which taps close
 * a dialog, what a loading dialog still accepts, how typed numbers are filtered and when Enter
 * confirms. Tests that open a dialog build a KitFixture, call showKitDialog, let the widgets
 * settle and then look the dialog up through the fixture. A slot ending in _data supplies the rows
 * that its namesake reads with QFETCH. Counters captured by the callbacks, together with
 * layerCount, tell whether an action confirmed, closed or did nothing.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/empty_pop_up.h"
#include "common/pop_ups/input_dialogs.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/wrappers/enter_submit_scope.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace dialogs_test {

using namespace std::chrono_literals;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The visible column of a 560-wide dialog by window size.
    void frameWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("column");
        QTest::newRow("1280 x 800: 560 less 2 x 50") << QSize(1280, 800) << 460;
        // The box cannot be wider than the window less the inset of 40: 471 less 2 x 50.
        QTest::newRow("551 wide: the box, padding 50") << QSize(551, 800) << 371;
        QTest::newRow("550 wide: the window less 2 x 20") << QSize(550, 800) << 510;
        // Wide enough for the full box, but the low height alone switches the padding: 560 less 2
        // x 20 is 520, against 460 at a height of 800.
        QTest::newRow("800 x 480: the box with 20 of padding") << QSize(800, 480) << 520;
        QTest::newRow("500 x 800") << QSize(500, 800) << 460;
        // One of the narrowest windows loses only 10 on each side: 339 less 2 x 10 is 319.
        QTest::newRow("339 wide: inset 10") << QSize(339, 800) << 319;
    }

    void frameWidth()
    {
        QFETCH(QSize, window);
        QFETCH(int, column);
        KitFixture f(window);
        showKitDialog([] { return new RedButtonCustomDialog({.cancelLabel = "No", .confirmLabel = "Yes", .title = "T"}); });
        // The frame's size is read only after settling, once the layout has had a chance to run.
        widget_helpers::settle();
        auto *frame = f.find<DialogFrame>();
        QVERIFY(frame);
        QCOMPARE(frame->width(), column);
        // The column spans the whole window height, so there is dialog area above the card that
        // can be tapped; closingRules depends on this.
        QCOMPARE(frame->height(), window.height());
    }

    void headerGapOfTheWideHeader_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("gap");
        QTest::newRow("wide") << QSize(1280, 800) << 12;
        QTest::newRow("800 x 480 is not wide") << QSize(800, 480) << 8;
    }

    void headerGapOfTheWideHeader()
    {
        QFETCH(QSize, window);
        QFETCH(int, gap);
        KitFixture f(window);
        // Both rows pass the same arguments, so the change from 12 to 8 can come from the window
        // size alone.
        auto *header = new CustomDialogHeaderTextLargeScreen("Title", "Text", 18, 12, f.page);
        header->show();
        widget_helpers::settle();
        QCOMPARE(header->gap(), gap);
    }

    // Taps above the card close the dialog even over a non-dismissible barrier; taps on the
    // card do not; with onClose no route is closed.
    void closingRules()
    {
        KitFixture f;
        // Counts calls of the first callback, to tell closing by a tap apart from choosing that
        // action.
        int stays = 0;
        showKitDialog([&] { return new ClosePageDataDidNotSave([&] { ++stays; }, [] {}); }, false);
        widget_helpers::settle();
        auto *frame = f.find<DialogFrame>();
        f.tap(frame->card(), QPoint(5, 5));
        QCOMPARE(f.layerCount(), 1);
        f.tapWindowAt(QPoint(5, 5)); // outside the column: the barrier, not dismissible
        QCOMPARE(f.layerCount(), 1);
        f.tap(frame, QPoint(frame->width() / 2, 10)); // the column above the card
        QCOMPARE(f.layerCount(), 0);
        // The tap above the card closed the route without running the first callback.
        QCOMPARE(stays, 0);

        int closes = 0;
        showKitDialog([&] { return new EmptyPopUp(new QLabel("x"), [&] { ++closes; }); });
        widget_helpers::settle();
        auto *popUp = f.find<EmptyPopUp>();
        // The close button and the tap above the card each run onClose once, which gives 2. The
        // handler only counts, so the layer is still there afterwards.
        f.tap(popUp->closeButton());
        f.tap(popUp, QPoint(popUp->width() / 2, 10));
        QCOMPARE(closes, 2);
        QCOMPARE(f.layerCount(), 1);
    }

    void loadingStatesOfTheConfirmationDialogs()
    {
        KitFixture f;
        int confirms = 0;
        // These dialogs are built but not opened: their states come straight from the constructor
        // options, so no settling is needed. While loading, the confirm button is blocked and
        // Enter is off, yet Cancel still works.
        auto *alert = new AlertButtonCustomDialog(
            {.onConfirm = [&] { ++confirms; }, .cancelLabel = "Cancel", .confirmLabel = "Delete", .isLoading = true});
        QVERIFY(alert->confirmButton()->showsDots() && !alert->confirmButton()->takesTaps());
        QVERIFY(alert->cancelButton()->takesTaps());
        QVERIFY(!alert->enterScope()->isEnabled());
        delete alert;

        // Here isLoading alone puts dots on both buttons; cancelLoading has to be set to false to
        // keep Cancel usable.
        PurpleButtonCustomDialog both({.isLoading = true});
        QVERIFY(both.cancelButton()->showsDots() && both.confirmButton()->showsDots());
        PurpleButtonCustomDialog cancelUsable({.isLoading = true, .cancelLoading = false});
        QVERIFY(cancelUsable.cancelButton()->takesTaps());
        // A third variant: Cancel shows no dots but is blocked all the same, so the dots alone do
        // not tell whether a button takes taps.
        PurpleButtonCustomDialogAddionalText steps({.isLoading = true});
        QVERIFY(!steps.cancelButton()->showsDots() && !steps.cancelButton()->takesTaps());
        // This dialog has no Enter scope at all, so callers of enterScope() must expect null.
        VerticalButtonPopUp vertical({});
        QVERIFY(!vertical.enterScope());
    }

    void maxIntFormatter_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 9999 is over the limit of 1000, so the text becomes the limit itself and does not fall
        // back to 999.
        QTest::newRow("one more nine") << "999" << "9999" << "1000";
        QTest::newRow("pasted 5000") << "" << "5000" << "1000";
        QTest::newRow("1000 stays") << "100" << "1000" << "1000";
        // The 20 digits are not clamped to 1000 like 5000 is; the edit is dropped and the earlier
        // 12 comes back.
        QTest::newRow("more than 19 digits is refused") << "12" << "12345678901234567890" << "12";
        QTest::newRow("cleared") << "12" << "" << "";
        // 007 is within the limit, so the text is kept as typed and not rewritten as 7.
        QTest::newRow("leading zeros stay") << "0" << "007" << "007";
    }

    void maxIntFormatter()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const MaxIntInputFormatter formatter(1000);
        const TextEditingValue result =
            formatter.formatEditUpdate(TextEditingValue::withCaret(before), TextEditingValue::withCaret(typed));
        QCOMPARE(result.text, shown);
        // The caret has to sit behind the last character in every row, also where the text was
        // replaced by 1000 or the old value returned.
        QCOMPARE(result.caret(), int(shown.size()));
    }

    void theInputDialogFiltersTypingAndConfirmsOnEnter()
    {
        KitFixture f;
        TextEditingController controller;
        int confirms = 0;
        showKitDialog([&] {
            return new CustomDialogWithInput({.onConfirm = [&] { ++confirms; }, .cancelLabel = "Cancel", .confirmLabel = "Save"},
                                             "Specify quantity", &controller);
        });
        widget_helpers::settle();
        auto *dialog = f.find<CustomDialogWithInput>();
        dialog->field()->setFocus();
        // The keys arrive one at a time, so the letter and the minus are dropped singly and the
        // three nines remain.
        QTest::keyClicks(dialog->field(), "9a-99");
        QCOMPARE(controller.text(), QString("999"));
        // The fourth nine would make 9999, which the field turns into 1000.
        QTest::keyClicks(dialog->field(), "9");
        QCOMPARE(controller.text(), QString("1000"));
        // Without its letter a pasted "1e2" would be 12: it is refused whole.
        dialog->field()->selectAll();
        // With everything selected, an accepted paste would have replaced the 1000, so finding
        // 1000 again proves the refusal.
        QApplication::clipboard()->setText(QStringLiteral("1e2"));
        dialog->field()->paste();
        QCOMPARE(controller.text(), QString("1000"));
        // Enter is pressed on an empty field: the dialog confirms without asking for a quantity.
        dialog->field()->clear();
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        widget_helpers::settle();
        QCOMPARE(confirms, 1);
        QCOMPARE(f.layerCount(), 1); // confirming does not close it
    }

    void theSmallFieldKeepsTheLeadingDecimal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "12,5" << "12.5";
        QTest::newRow("second point") << "1.2.3" << "1.2";
        QTest::newRow("minus") << "-5" << "";
    }

    void theSmallFieldKeepsTheLeadingDecimal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        KitFixture f;
        TextEditingController controller;
        auto *field = new SmallTextField(&controller, false, f.page);
        field->show();
        field->setFocus();
        // Pasting hands the filter the complete text in a single change, so the row "1.2.3" must
        // be cut to its leading number 1.2, and "-5", which starts with no digit, leaves nothing.
        QApplication::clipboard()->setText(typed); // the whole text at once
        field->paste();
        QCOMPARE(controller.text(), shown);
    }

    void theUserDataDialogFocusesItsFieldAndFollowsLoading_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("maxFieldWidth");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("500 x 400") << QSize(500, 400) << 124 << true;
        QTest::newRow("1200 x 800") << QSize(1200, 800) << 160 << false;
    }

    void theUserDataDialogFocusesItsFieldAndFollowsLoading()
    {
        QFETCH(QSize, window);
        QFETCH(int, maxFieldWidth);
        QFETCH(bool, keyboard);
        KitFixture f(window);
        TextEditingController controller;
        int done = 0;
        showKitDialog([&] {
            return new CustomDialogWithUserDataUnput({.onDone = [&] { ++done; },
                                                      .doneLabel = "Add",
                                                      .title = "pH (pH)",
                                                      .unitLabel = "a very long unit label that cannot fit at all",
                                                      .isLoading = true,
                                                      .controller = &controller});
        });
        widget_helpers::settle();
        auto *dialog = f.find<CustomDialogWithUserDataUnput>();
        // Focus does not come with opening; it arrives only after the fixture's time has moved on
        // by 320 ms.
        QVERIFY(!dialog->field()->hasFocus());
        f.advance(320ms);
        QVERIFY(dialog->field()->hasFocus());
        QCOMPARE(dialog->requestedKeyboard(), keyboard);
        QCOMPARE(dialog->field()->maximumWidth(), maxFieldWidth);
        // The unit label is far too long on purpose: it must give way and not push the button past
        // the card's right edge.
        QVERIFY(dialog->doneButton()->geometry().right() < dialog->card()->width());
        // The dialog was opened with isLoading set, so Enter in the focused field must not reach
        // onDone.
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QCOMPARE(done, 0);
        // Loading is switched on the same open dialog, after which the same key press counts once.
        dialog->setLoading(false);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QCOMPARE(done, 1);
    }
};

ZELVANE_TEST_MAIN(DialogsTest)

} // namespace dialogs_test

#include "dialogs_test.moc"
