/*
 * Checks the frames that surround a page's content and how they switch between a narrow
 * presentation and a wide one with a card. The frames are built inside FrameFixture's page lambda,
 * and positions are then read in window coordinates. Resizing the fixture drives the switch, and
 * the same content widget is expected to move between presentations with its state intact. The
 * remaining tests pin down thresholds, card placement, scrolling and what the back button does.
 * QRect's right() and bottom() name the last pixel inside, so edge sums add 1 to them.
 */
#include "frame_fixture.h"
#include "test_main.h"

#include "common/widgets/page_frames/adaptive_web_wrapper.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/frame_card.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/page_frames/page_wrapper_techmap_page.h"
#include "common/widgets/page_frames/wide_frame_column.h"
#include "common/widgets/square_buttons/icon_box_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace page_frames_test {

namespace {

// A page column with a field and a long list: what a rebuilt page would lose.
struct PageContent {
    // Created without a parent: the frame under test takes the column, and the column's layout
    // takes the field and the list.
    QWidget *column = new QWidget;
    QLineEdit *field = new QLineEdit;
    QScrollArea *list = new QScrollArea;

    PageContent()
    {
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(field);
        auto *items = new QWidget;
        // Far taller than the test windows, so the list has room to scroll to the offset of 700
        // that the test sets.
        items->setFixedSize(300, 3000);
        list->setWidget(items);
        layout->addWidget(list, 1);
    }
};

enum class Frame { Page, Web, Techmap };

// Builds the frame with its child already inside. The rows name a frame kind instead of holding a
// widget, because the frame has to be created while the fixture builds its page.
QWidget *frameAround(Frame frame, QWidget *child)
{
    switch (frame) {
    case Frame::Page:
        return new PageWrapper(child, {.showBackButton = true});
    case Frame::Web:
        return new AdaptiveWebWrapper(child, true);
    case Frame::Techmap:
        return new PageWrapperTechmapPage(child);
    }
    // Reached by no listed Frame value; it gives the function a result on the path after the
    // switch.
    return nullptr;
}

// Climbs the parent chain, starting above the child, and returns the nearest card. A null result
// means the content currently sits in the narrow presentation, so this tells the tests which one
// is active.
FrameCard *cardAround(const QWidget *child)
{
    for (QWidget *parent = child->parentWidget(); parent; parent = parent->parentWidget())
        if (auto *card = qobject_cast<FrameCard *>(parent))
            return card;
    return nullptr;
}

} // namespace

class PageFramesTest : public QObject {
    Q_OBJECT

private slots:
    void resizingMovesTheSameContentBetweenPresentations_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::newRow("page") << Frame::Page;
        QTest::newRow("questionnaire") << Frame::Web;
        QTest::newRow("techmap editor") << Frame::Techmap;
    }

    void resizingMovesTheSameContentBetweenPresentations()
    {
        QFETCH(Frame, frame);
        // Kept outside the lambda so that the test holds on to the same column, field and list
        // across the resizes below.
        PageContent content;
        FrameFixture fixture([&] { return frameAround(frame, content.column); }, QSize(500, 800));
        QVERIFY(!cardAround(content.column));
        QVERIFY(content.column->isVisibleTo(&fixture.host));

        content.field->setFocus();
        QTest::keyClicks(content.field, "Tomato bed 3");
        content.list->verticalScrollBar()->setValue(700);
        // Asks the window for its focus child instead of calling hasFocus(), which would also
        // require the window to be active.
        QCOMPARE(fixture.host.focusWidget(), content.field);

        // Goes from narrow to wide, back to narrow and to wide again, so the content is moved in
        // both directions.
        for (QSize size : {QSize(1280, 800), QSize(500, 800), QSize(1100, 900)}) {
            fixture.resize(size);
            // Width alone decides here because the heights, 800 and 900, are above the limit that
            // wideLayoutNeedsWidthAndHeight checks.
            const bool wide = size.width() > 550;
            QCOMPARE(bool(cardAround(content.column)), wide);
            QVERIFY(content.column->isVisibleTo(&fixture.host));
            QCOMPARE(content.field->text(), QString("Tomato bed 3"));
            QCOMPARE(fixture.host.focusWidget(), content.field);
            // Moving a widget to a new parent can reset focus and scrolling, so text, focus and
            // offset are compared after each resize.
            QCOMPARE(content.list->verticalScrollBar()->value(), 700);
        }
        // Typing goes on in the moved field.
        QTest::keyClicks(content.field, "!");
        QCOMPARE(content.field->text(), QString("Tomato bed 3!"));
    }

    void wideLayoutNeedsWidthAndHeight_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        // Both limits are exclusive: the width must exceed 550 and the height must exceed 500. The
        // next two rows each miss one of them by a single pixel.
        QTest::newRow("551 x 501") << QSize(551, 501) << true;
        QTest::newRow("551 x 500") << QSize(551, 500) << false;
        QTest::newRow("550 x 800") << QSize(550, 800) << false;
    }

    void wideLayoutNeedsWidthAndHeight()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        PageWrapper *frame = nullptr;
        FrameFixture fixture([&] { return frame = new PageWrapper(new QWidget); }, window);
        QCOMPARE(frame->isWide(), wide);
    }

    void cardPlacement_data()
    {
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("fixedWidth");
        QTest::addColumn<bool>("skipRightSpacer");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<int>("cardWidth");
        QTest::addColumn<double>("buttonInnerSpace"); // -1: no button
        QTest::addColumn<bool>("spacer");
        QTest::addColumn<int>("offCentre"); // card centre right of the window centre
        // The spacer on the right balances the back button and its gap on the left, so the card
        // stays centred in the window.
        QTest::newRow("balanced") << true << false << false << 550.0 << 550 << 8.0 << true << 0;
        QTest::newRow("no back button") << false << false << false << 550.0 << 550 << -1.0 << false << 0;
        // Without a spacer, the button and its gap, 34 + 12 = 46 px, shift the card right by half
        // of that, 23 px. The fixed width also keeps the card at 550 although 700 is allowed.
        QTest::newRow("fixed width") << true << true << false << 700.0 << 550 << 5.0 << false << 23;
        // Here the card does use the larger maximum, and leaving out the spacer gives the same 23
        // px shift.
        QTest::newRow("skip right spacer") << true << false << true << 720.0 << 720 << 5.0 << false << 23;
    }

    void cardPlacement()
    {
        QFETCH(bool, back);
        QFETCH(bool, fixedWidth);
        QFETCH(bool, skipRightSpacer);
        QFETCH(double, maxWidth);
        PageWrapper *frame = nullptr;
        FrameFixture fixture([&] {
            return frame = new PageWrapper(new QWidget, {.showBackButton = back,
                                                         .maxWidth = maxWidth,
                                                         .isFixedWidth = fixedWidth,
                                                         .skipRightSpacer = skipRightSpacer});
        });
        const QRect card = fixture.rectInWindow(frame->card());
        QTEST(card.width(), "cardWidth");
        QCOMPARE(card.height(), 640);
        // For an even width center() rounds down by half a pixel, so 1 is added. A 550 px card
        // spanning 365 to 914 has center 639, and 639 + 1 - 640 = 0.
        QTEST(card.center().x() + 1 - fixture.host.width() / 2, "offCentre");
        QFETCH(double, buttonInnerSpace);
        // The -1 in the column stands for a missing button, so the button must exist exactly when
        // the value is not negative.
        QCOMPARE(bool(frame->backButton()), buttonInnerSpace >= 0);
        if (frame->backButton()) {
            QCOMPARE(frame->backButton()->box().size, 34.0);
            QCOMPARE(frame->backButton()->box().innerSpace, buttonInnerSpace);
            const QRect button = fixture.rectInWindow(frame->backButton());
            // Adding 1 turns the last pixel into the button's outer edge; the 12 px gap then leads
            // to the card.
            QCOMPARE(button.right() + 1 + 12, card.left());
            QCOMPARE(button.top(), card.top());
        }
        QTEST(bool(frame->rightSpacer()), "spacer");
    }

    void shortCardIsCentredTallCardScrolls()
    {
        PageWrapper *shortFrame = nullptr;
        FrameFixture shortPage([&] { return shortFrame = new PageWrapper(new QWidget, {.height = 400}); });
        // Header box (empty, no app bar) + 12 px gap + card, centred in 800 px.
        QCOMPARE(shortPage.rectInWindow(shortFrame->card()).top(), (800 - 412) / 2 + 12);
        // The content is 400 + 12 = 412 px high and fits in 800, so there is nothing to scroll.
        QCOMPARE(shortFrame->wideColumn()->verticalScrollBar()->maximum(), 0);

        PageWrapper *tallFrame = nullptr;
        FrameFixture tallPage([&] { return tallFrame = new PageWrapper(new QWidget, {.height = 1000}); });
        // The 12 px gap scrolls with the card: 1012 px of content in an 800 px window leave 212 px
        // of range.
        QCOMPARE(tallFrame->wideColumn()->verticalScrollBar()->maximum(), 1012 - 800);
    }

    void appBarShowsAboveTheCardOnlyOnWideWindows()
    {
        auto *appBar = new QWidget;
        appBar->setFixedHeight(56);
        PageWrapper *frame = nullptr;
        FrameFixture fixture([&] { return frame = new PageWrapper(new QWidget, {.appBar = appBar}); },
                             QSize(500, 800));
        // The narrow presentation does not show the bar handed to the wrapper; the resize below
        // must bring it in.
        QVERIFY(!appBar->isVisibleTo(&fixture.host));
        fixture.resize(QSize(1280, 800));
        QVERIFY(appBar->isVisibleTo(&fixture.host));
        const QRect bar = fixture.rectInWindow(appBar);
        const QRect card = fixture.rectInWindow(frame->card());
        // The bar's outer bottom edge, the 12 px gap and the card's top must meet exactly.
        QCOMPARE(bar.bottom() + 1 + 12, card.top());
        QCOMPARE(bar.width(), card.width());
    }

    void questionnaireCardStretchesFrom1024_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("stretched");
        // The switch is inclusive at 1024, so the neighbouring widths fall on different sides.
        QTest::newRow("1023: a card of its own width") << 1023 << false;
        QTest::newRow("1024: stretched") << 1024 << true;
        QTest::newRow("1400: stretched") << 1400 << true;
    }

    void questionnaireCardStretchesFrom1024()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, stretched);
        AdaptiveWebWrapper *frame = nullptr;
        FrameFixture fixture([&] { return frame = new AdaptiveWebWrapper(new QWidget, true); },
                             QSize(windowWidth, 800));
        const QRect card = fixture.rectInWindow(frame->card());
        QCOMPARE(card.height(), 640);
        const QRect button = fixture.rectInWindow(frame->backButton());
        QCOMPARE(button.right() + 1 + 12, card.left());
        if (stretched) {
            // On both sides 160 px stay free, and 46 px go to the button with its gap on the left
            // and to the matching space on the right. At 1024 px the card is therefore 1024 - 412
            // = 612 px wide.
            QCOMPARE(card.left(), 160 + 46);
            QCOMPARE(windowWidth - card.right() - 1, 46 + 160);
        } else {
            // Below 1024 the group is 46 + 550 + 46 = 642 px wide. In 1023 px that leaves an odd
            // 381 px to split, which is why the centring check tolerates one pixel.
            QCOMPARE(card.width(), 550);
            // Back button, gap, card and spacer centred together.
            QVERIFY(qAbs((button.left() + card.right() + 1 + 46) - windowWidth) <= 1);
        }
    }

    void techmapContentWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("content");
        // A width of 0 means the width is not known yet and gives the same result as 1024.
        QTest::newRow("unknown") << 0.0 << 850.0;
        // This row and the 768 one come to the window width less 132.
        QTest::newRow("600") << 600.0 << 468.0;
        QTest::newRow("768") << 768.0 << 636.0;
        // Halfway between 768 and 1024 the result is halfway between 636 and 850, which is 743. In
        // the same way 1232 lies midway between 1024 and 1440 and gives 1035.
        QTest::newRow("896") << 896.0 << 743.0;
        QTest::newRow("1024") << 1024.0 << 850.0;
        QTest::newRow("1232") << 1232.0 << 1035.0;
        QTest::newRow("1440") << 1440.0 << 1220.0;
        // The width stops growing at 1220, the value already reached at 1440.
        QTest::newRow("2000") << 2000.0 << 1220.0;
    }

    void techmapContentWidth()
    {
        QFETCH(double, width);
        QTEST(PageWrapperTechmapPage::_resolveContentWidth(width, 92), "content");
    }

    void techmapFrameFollowsTheWindow()
    {
        auto *bottomBar = new QWidget;
        PageWrapperTechmapPage *frame = nullptr;
        FrameFixture fixture([&] { return frame = new PageWrapperTechmapPage(new QWidget, true, 20, bottomBar); },
                             QSize(1232, 800));
        QCOMPARE(frame->container()->width(), 1035);
        // The 20 passed to the constructor and the 60 px bottom strip are both taken off the
        // window height, leaving 720.
        QCOMPARE(frame->container()->height(), 800 - 20 - 60);
        QCOMPARE(fixture.rectInWindow(frame->box()).center().x() + 1, 1232 / 2);
        // The strip spans the full window, not the content width, and ends at the bottom edge: 740
        // + 60 = 800.
        QCOMPARE(fixture.rectInWindow(bottomBar), QRect(0, 740, 1232, 60));
        fixture.resize(QSize(1024, 700));
        QCOMPARE(frame->container()->width(), 850);
        QCOMPARE(frame->container()->height(), 700 - 80);
        // A window too low for the strip leaves no room rather than a negative height.
        QCOMPARE(PageWrapperTechmapPage::frameHeight(70, 20, true), 0.0);
        // At this width the narrow presentation takes over, which leaves out the bottom bar.
        fixture.resize(QSize(500, 800));
        QVERIFY(!bottomBar->isVisibleTo(&fixture.host));
    }

    void barWrapperDividerAndButtonSlotFollowTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("appBarShown");
        QTest::addColumn<int>("placeholder");
        QTest::addColumn<int>("dividerHeight");
        QTest::addColumn<int>("belowButton");
        // At 1201 the hidden app bar leaves a 20 px placeholder; one pixel less and the
        // placeholder is gone as well.
        QTest::newRow("1201") << 1201 << false << 20 << 0 << 40;
        QTest::newRow("1200") << 1200 << false << 0 << 0 << 40;
        // The -1 means no placeholder: the app bar itself is shown, and the wrapper must take its
        // 56 px height.
        QTest::newRow("550") << 550 << true << -1 << 1 << 10;
    }

    void barWrapperDividerAndButtonSlotFollowTheWindow()
    {
        QFETCH(int, windowWidth);
        auto *appBar = new QWidget;
        appBar->setFixedHeight(56);
        auto *wrapper = new InnerAppBarWrapper(appBar);
        auto *divider = new CustomDividerBottomButton;
        auto *button = new QWidget;
        auto *slot = new BottomContainer(button, 20, 10);
        FrameFixture fixture(
            [&] {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // With margins and spacing at zero, the measured distances belong to the widgets
                // and not to the page layout.
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(0);
                layout->addWidget(wrapper);
                layout->addStretch(1);
                layout->addWidget(divider);
                layout->addWidget(slot);
                return page;
            },
            QSize(800, 800));
        // The fixture starts at 800 px, so each row checks the reaction to a resize, including the
        // one back to narrow.
        fixture.resize(QSize(windowWidth, 800));
        QTEST(appBar->isVisibleTo(&fixture.host), "appBarShown");
        QFETCH(int, placeholder);
        if (placeholder >= 0)
            QCOMPARE(wrapper->height(), placeholder);
        else
            QCOMPARE(wrapper->height(), 56);
        QTEST(divider->height(), "dividerHeight");
        QCOMPARE(button->height(), 48);
        QCOMPARE(fixture.rectInWindow(button).left(), 20);
        // The distance from the button's outer bottom edge to the window's: 10 as passed to the
        // slot when narrow, 40 when wide.
        QTEST(800 - fixture.rectInWindow(button).bottom() - 1, "belowButton");
    }

    void backButtonRunsOnBackElseClosesTheRoute()
    {
        int backs = 0;
        PageWrapper *withAction = nullptr;
        FrameFixture fixture([&] {
            return withAction = new PageWrapper(new QWidget, {.showBackButton = true, .onBack = [&] { ++backs; }});
        });
        PageWrapper *plain = nullptr;
        // Pushed above the first page, so a back button without its own action has a route to
        // close.
        fixture.navigator.toPage({.name = "/second",
                                  .page = [&] { return plain = new PageWrapper(new QWidget, {.showBackButton = true}); },
                                  .transition = RouteTransition::None});
        widget_helpers::settle();
        fixture.tap(plain->backButton());
        QCOMPARE(fixture.navigator.stack(), QStringList{"/"});
        // Here onBack is set, so the tap runs it once and the stack stays as it was.
        fixture.tap(withAction->backButton());
        QCOMPARE(backs, 1);
        QCOMPARE(fixture.navigator.stack(), QStringList{"/"});
    }
};

ZELVANE_TEST_MAIN(PageFramesTest)

} // namespace page_frames_test

#include "page_frames_test.moc"
