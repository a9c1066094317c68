/*
 * Checks the buttons and the selection marks by sending mouse and enter events to widgets and
 * reading back taps, colours, sizes and scale. The tables carry factories instead of widgets, so
 * each row builds its own widget on the page of its own KitFixture. Buttons are judged by whether
 * the tap reaches the action; check boxes report the value they would like to have and keep the
 * old one until the owner sets it.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/checkbox/zelv_radio.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "registration/presentation/widgets/check_box_private_information.h"

#include <QApplication>
#include <QEnterEvent>

#include <memory>

namespace buttons_test {

using namespace KitColors;

namespace {

using Make = std::function<KitButton *(ButtonOptions)>;
using MakeMark = std::function<SelectionMark *(QWidget *)>;

// Wraps a button class in a factory, so that one table column can hold any of them. The button
// comes back without a parent, and the caller has to give it one.
template<typename T>
Make make()
{
    return [](ButtonOptions options) { return new T(std::move(options)); };
}

// Fits the buttons whose constructor also takes a child widget to the same factory type. A new
// empty child is made on each call, because a widget can sit in only one parent.
Make withChild(std::function<KitButton *(ButtonOptions, QWidget *)> build)
{
    return [build](ButtonOptions options) { return build(std::move(options), new QWidget); };
}

// Sends the enter event straight to the widget, without moving a pointer. sendEvent() returns
// after the event is handled, so the colour can be read on the next line.
void hover(QWidget *widget)
{
    QEnterEvent enter(QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

} // namespace

class ButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // Whether a tap reaches the action, the background and whether dots show, by flags.
    void buttonStates_data()
    {
        QTest::addColumn<Make>("build");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("taps");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("dots");
        // Keeps the values in the order of the columns above; the stream into a row is matched to
        // the columns by position.
        const auto row = [](const char *name, Make build, bool active, bool loading, bool taps, QColor background,
                            bool dots) {
            QTest::newRow(name) << build << active << loading << taps << background << dots;
        };
        // For the black button loading and inactive are separate: loading stops taps and shows
        // dots but leaves the colour, while inactive changes the colour with or without dots.
        row("black", make<BlackButton>(), true, false, true, black, false);
        row("black loading keeps its colour", make<BlackButton>(), true, true, false, black, true);
        row("black inactive", make<BlackButton>(), false, false, false, inactive, false);
        row("black inactive loading", make<BlackButton>(), false, true, false, inactive, true);
        // The normal background of a white button is the colour named `inactive`. That is why its
        // disabled state needs a colour of its own, `whiteInactive`.
        row("white", make<WhiteButton>(), true, false, true, inactive, false);
        row("white inactive", make<WhiteButton>(), false, false, false, whiteInactive, false);
        row("white loading", make<WhiteButton>(), true, true, false, inactive, true);
        // Here isActive has no effect on taps or colour; only loading stops the tap.
        row("white constrained inactive still taps", make<WhiteButtonConstrainted>(), false, false, true, inactive,
            false);
        row("white constrained loading", make<WhiteButtonConstrainted>(), true, true, false, inactive, true);
        // This one ignores both flags: inactive and loading at once, it still takes the tap and
        // shows no dots.
        row("white with child never disabled",
            withChild([](ButtonOptions o, QWidget *c) { return new WhiteButtonWithChild(std::move(o), c); }), false,
            true, true, inactive, false);
        row("white light inactive still taps",
            withChild([](ButtonOptions o, QWidget *c) { return new WhiteButtonLight(std::move(o), c); }), false, false,
            true, inactive, false);
        row("purple light loading",
            withChild([](ButtonOptions o, QWidget *c) { return new PurpleButtonLight(std::move(o), c); }), true, true,
            false, lavender, true);
        // The purple button also taps while inactive and keeps its lavender, unlike the done
        // purple and red ones below, which stop and turn to `inactive`.
        row("purple inactive still taps", make<PurpleButton>(), false, false, true, lavender, false);
        row("purple loading", make<PurpleButton>(), true, true, false, lavender, true);
        row("done purple", make<DonePurpleButton>(), true, false, true, purple, false);
        row("done purple inactive", make<DonePurpleButton>(), false, false, false, inactive, false);
        row("done purple loading", make<DonePurpleButton>(), true, true, false, purple, true);
        row("red", make<RedButton>(), true, false, true, destructiveRed, false);
        row("red inactive", make<RedButton>(), false, false, false, inactive, false);
        // The small done button must follow the same rules as DonePurpleButton.
        row("done small loading", make<DoneButtonSmall>(), true, true, false, purple, true);
        row("done small inactive", make<DoneButtonSmall>(), false, false, false, inactive, false);
    }

    void buttonStates()
    {
        QFETCH(Make, build);
        QFETCH(bool, active);
        QFETCH(bool, loading);
        QFETCH(bool, taps);
        QFETCH(QColor, background);
        QFETCH(bool, dots);
        KitFixture f(QSize(800, 600));
        int pressed = 0;
        KitButton *button = build({.onPressed = [&] { ++pressed; }, .label = "Save", .isActive = active, .isLoading = loading});
        // setParent() hides a widget, so show() has to come after it. The page then owns the
        // button and deletes it.
        button->setParent(f.page);
        button->setGeometry(10, 10, 200, 48);
        button->show();
        // The state is read before the tap, while no mouse event has reached the button that could
        // change its look.
        QCOMPARE(button->takesTaps(), taps);
        QCOMPARE(button->backgroundColor(), background);
        QCOMPARE(button->showsDots(), dots);
        f.tap(button);
        // Counts real calls of the action, so takesTaps() cannot say one thing while a click does
        // another.
        QCOMPARE(pressed, taps ? 1 : 0);
    }

    void labelsOfInactiveButtons()
    {
        // Each kind has its own label colour when inactive: white on red, black on white and the
        // secondary colour on black. The style can be read without showing the button.
        RedButton red({.label = "Delete", .isActive = false});
        QCOMPARE(red.labelStyle().color, white);
        WhiteButton whiteButton({.label = "Cancel", .isActive = false});
        QCOMPARE(whiteButton.labelStyle().color, black);
        BlackButton blackButton({.label = "Go", .isActive = false});
        QCOMPARE(blackButton.labelStyle().color, secondaryText);
    }

    void aTapIsAPressAndAReleaseInside()
    {
        KitFixture f(QSize(800, 600));
        int pressed = 0;
        auto *button = new DonePurpleButton({.onPressed = [&] { ++pressed; }, .label = "OK"});
        button->setParent(f.page);
        button->setGeometry(10, 10, 200, 48);
        button->show();
        // The button is 200 wide, so the release at x = 400 lies outside it and the press must be
        // dropped. The full tap afterwards shows that the dropped press leaves nothing behind: the
        // count goes to 1, not 2.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(400, 20)); // released outside
        QCOMPARE(pressed, 0);
        f.tap(button);
        QCOMPARE(pressed, 1);
    }

    // The hover shade shows only on wide windows (above 550 by 500) and on buttons that take taps.
    void hoverShade_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QColor>("hovered");
        // Both limits are exclusive. The 550 and 500 rows each miss just one of them while the
        // other side is large enough, so width and height both have to be checked.
        QTest::newRow("551 x 501") << QSize(551, 501) << true << purpleHover;
        QTest::newRow("550 wide") << QSize(550, 800) << true << purple;
        QTest::newRow("500 high") << QSize(1200, 500) << true << purple;
        // The window is large enough here, so only the inactive flag keeps the shade away.
        QTest::newRow("inactive") << QSize(1200, 800) << false << inactive;
    }

    void hoverShade()
    {
        QFETCH(QSize, window);
        QFETCH(bool, active);
        QFETCH(QColor, hovered);
        KitFixture f(window);
        // Both kinds are run through the same row, as they must shade under the same conditions
        // and to the same colours.
        for (KitButton *button : std::initializer_list<KitButton *>{
                 new DonePurpleButton({.label = "OK", .isActive = active}),
                 new DoneButtonSmall({.label = "Add", .isActive = active})}) {
            button->setParent(f.page);
            button->show();
            hover(button);
            QCOMPARE(button->backgroundColor(), hovered);
        }
    }

    void forwardBlackButtonLargeShadesOnlyPurpleAndGreyWithAnAction()
    {
        KitFixture f;
        // Has the purple that would shade, but no action, so hovering must leave it as it is.
        auto *withoutAction = new ForwardBlackButtonLarge({.label = "Stage selected"}, purple, f.page);
        // From here on the local `black` hides the colour of that name, even inside its own
        // initialiser, which is why the colour is written as KitColors::black. The next variable
        // is called `purpleOne` so that `purple` stays usable.
        auto *black = new ForwardBlackButtonLarge({.onPressed = [] {}, .label = "Select"}, KitColors::black, f.page);
        auto *purpleOne = new ForwardBlackButtonLarge({.onPressed = [] {}, .label = "Select"}, purple, f.page);
        for (QWidget *button : {static_cast<QWidget *>(withoutAction), static_cast<QWidget *>(black),
                                static_cast<QWidget *>(purpleOne)}) {
            button->show();
            hover(button);
        }
        QCOMPARE(withoutAction->backgroundColor(), purple);
        QCOMPARE(black->backgroundColor(), KitColors::black);
        QCOMPARE(purpleOne->backgroundColor(), purpleHover);
    }

    void aLoadingButtonKeepsItsWidth()
    {
        DonePurpleButton button({.label = "Save changes"});
        // The size hint is taken before and after loading starts; if it changed, the layout around
        // the button would jump.
        const QSize before = button.sizeHint();
        button.setLoading(true);
        QCOMPARE(button.sizeHint(), before);
    }

    void keyboardButtonHiddenTakesNoSpace()
    {
        KeyboardButton button([] {}, "Done", false);
        QVERIFY(button.isHidden());
        // The minimum width holds even while the button is hidden.
        QVERIFY(button.minimumWidth() >= 88);
        // The button sits 20 from the right edge and 12 from the bottom: 500 - 88 - 20 = 392 and
        // 800 - 36 - 12 = 752.
        QCOMPARE(KeyboardButton::placement(QRect(0, 0, 500, 800), QSize(88, 36)), QRect(392, 752, 88, 36));
    }

    void iconButtons()
    {
        // The window is 339 wide, and a back button built without a size then comes out at 30 with
        // an inner space of 8. A size of 34 passed in is kept and goes with an inner space of 5.
        KitFixture f(QSize(339, 700));
        AppBackButton narrow([] {});
        QCOMPARE(narrow.size(), QSize(30, 30));
        QCOMPARE(narrow.box().innerSpace, 8.0);
        AppBackButton sized([] {}, 34);
        QCOMPARE(sized.size(), QSize(34, 34));
        QCOMPARE(sized.box().innerSpace, 5.0);

        int taps = 0;
        ForwardBlackButtonMobile done([&] { ++taps; }, false, true, KitColors::black);
        QCOMPARE(done.backgroundColor(), KitColors::black);
        // With no colour given the button falls back to purple. The first flag is the loading one:
        // it brings the dots and stops taps.
        ForwardBlackButtonMobile loading([&] { ++taps; }, true, true, std::nullopt);
        QCOMPARE(loading.backgroundColor(), purple);
        QVERIFY(loading.showsDots() && !loading.takesTaps());

        RedCircleButton red({});
        QVERIFY(red.takesTaps()); // looks and reacts enabled; the tap does nothing
        // Without an action the box lets mouse events through to whatever lies under it and keeps
        // the arrow cursor; with an action it shows the pointing hand.
        BackgroundContainerButton plain(34, {KitIcons::chevronLeft, black});
        QVERIFY(plain.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(plain.cursor().shape(), Qt::ArrowCursor);
        BackgroundContainerButton tappable(34, {KitIcons::chevronLeft, black}, [&] { ++taps; });
        QCOMPARE(tappable.cursor().shape(), Qt::PointingHandCursor);
    }

    void checkBoxesReportTheWishAndKeepTheirValue_data()
    {
        QTest::addColumn<bool>("value");
        QTest::newRow("unchecked") << false;
        QTest::newRow("checked") << true;
    }

    void checkBoxesReportTheWishAndKeepTheirValue()
    {
        QFETCH(bool, value);
        KitFixture f;
        // Both boxes write to one list, so it also shows that each reported exactly once.
        QList<bool> reports;
        auto *box = new CustomCheckBox({.value = value, .onChanged = [&](bool wanted) { reports << wanted; }}, f.page);
        auto *gray = new CustomCheckBoxGray(value, [&](bool wanted) { reports << wanted; }, f.page);
        box->show();
        gray->show();
        // Press and release are sent apart, so that the pressed state can be seen between them.
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(9, 9));
        QVERIFY(box->isPressed());
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(9, 9));
        f.tap(gray);
        // An unchecked box reports true and a checked one false. After the tap the value is still
        // the old one, and it changes only when the owner calls setValue().
        QCOMPARE(reports, (QList<bool>{!value, !value}));
        QCOMPARE(box->value(), value);
        // The frame colour follows the kept value, not the reported one.
        QCOMPARE(gray->frameColor(), value ? black : secondaryText);
    }

    void aCheckBoxSwitchedTwiceEndsOnTheLastValue()
    {
        CustomCheckBox box({.value = false, .size = 20, .iconSize = 16});
        QCOMPARE(box.sizeHint(), QSize(20, 20));
        // The second call comes at once, while the first switch has had no time to run, so the box
        // has to turn round halfway.
        box.setValue(true);
        box.setValue(false);
        // A progress of 1.0 means that the last switch is finished, not that the box is checked;
        // the colours below are those of an unchecked box.
        QTRY_COMPARE(box.switchProgress(), 1.0);
        QCOMPARE(box.fillColor(), white);
        QCOMPARE(box.frameColor(), secondaryText);
    }

    // A press shrinks the mark from its full size; a release after a held press eases it back
    // from the shrunk size over 80 ms. Screens build their marks afresh, so the first press
    // of a new mark is the common case.
    void pressShrinksAndReleaseEasesBack_data()
    {
        QTest::addColumn<MakeMark>("make");
        QTest::addColumn<qreal>("pressed");
        QTest::newRow("CustomCheckBox") << MakeMark([](QWidget *page) {
            return new CustomCheckBox({.value = false}, page);
        }) << qreal(0.96);
        QTest::newRow("CustomCheckBoxGray") << MakeMark([](QWidget *page) {
            return new CustomCheckBoxGray(true, {}, page);
        }) << qreal(0.96);
        // The radio shrinks further than the check boxes, to 0.94 instead of 0.96.
        QTest::newRow("ZelvRadio") << MakeMark([](QWidget *page) {
            return new ZelvRadio(false, {}, 0, page);
        }) << qreal(0.94);
        // This mark sits inside a larger widget, so the factory returns the inner box while its
        // wrapper is the one placed on the page.
        QTest::newRow("CheckBoxPrivateInformation") << MakeMark([](QWidget *page) {
            return (new CheckBoxPrivateInformation(false, {}, page))->box();
        }) << qreal(0.96);
    }

    void pressShrinksAndReleaseEasesBack()
    {
        QFETCH(MakeMark, make);
        QFETCH(qreal, pressed);
        KitFixture f;
        SelectionMark *mark = make(f.page);
        // Shows the mark and each widget between it and the page. For the wrapped box, showing the
        // mark alone would leave it invisible inside a hidden parent.
        for (QWidget *shown = mark; shown && shown != f.page; shown = shown->parentWidget())
            shown->show();
        // Let the layout finish before the centre is taken, so that the press lands on the final
        // geometry.
        widget_helpers::settle();
        const QPoint centre = mark->rect().center();
        QCOMPARE(mark->scale(), 1.0);
        QTest::mousePress(mark, Qt::LeftButton, {}, centre);
        QCOMPARE(mark->scale(), 1.0); // the shrink starts at full size
        // Polls until the shrink reaches its end, since it runs over time; the plain compare above
        // must hold at the very moment of the press.
        QTRY_COMPARE(mark->scale(), pressed);
        // Waits in real time, so a mark that springs back on its own while still held would be
        // caught by the next compare.
        QTest::qWait(100); // held past the shrink
        QCOMPARE(mark->scale(), pressed);
        QTest::mouseRelease(mark, Qt::LeftButton, {}, centre);
        // Read right after the release: a jump straight to full size, or a restart from another
        // scale, would fail here before the easing is awaited.
        QCOMPARE(mark->scale(), pressed); // the way back starts where the press left it
        QTRY_COMPARE(mark->scale(), 1.0);
    }

    void radios()
    {
        KitFixture f;
        int taps = 0;
        auto *radio = new ZelvRadio(true, [&] { ++taps; }, 0, f.page);
        radio->show();
        f.tap(radio);
        QCOMPARE(taps, 1); // a selected radio still reports

        QList<std::optional<int>> chosen;
        // The first argument is the radio's own value and the second the current choice. An empty
        // choice selects nothing; 2 against 2 is selected.
        auto *none = new CustomRadioNullable<int>(1, std::nullopt, [&](std::optional<int> v) { chosen << v; }, f.page);
        auto *selected = new CustomRadioNullable<int>(2, 2, [&](std::optional<int> v) { chosen << v; }, f.page);
        none->show();
        selected->show();
        QVERIFY(!none->isSelected());
        QVERIFY(selected->isSelected());
        f.tap(none);
        f.tap(selected);
        // Only the unselected radio reports. Tapping the selected one adds nothing to the list,
        // unlike ZelvRadio above, which calls its action even when selected.
        QCOMPARE(chosen, (QList<std::optional<int>>{1}));
    }
};

ZELVANE_TEST_MAIN(ButtonsTest)

} // namespace buttons_test

#include "buttons_test.moc"
