/*
 * Drives container and text widgets in an offscreen window and checks their colours, sizes, taps
 * and navigation. Most tests hand FrameFixture a lambda that builds the page; the lambda also
 * stores the widget under test in a local pointer, so that pointer is set once the fixture is
 * constructed. Locals captured by these lambdas are declared before the fixture and so outlive the
 * widgets that use them. Functions ending in _data supply rows: Qt Test runs the matching test
 * once per row, and QTEST compares a result with the named column.
 */
#include "frame_fixture.h"
#include "test_main.h"

#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/containers/settings_tile.h"
#include "common/widgets/containers/text_containers.h"
#include "common/pop_ups/support/write_to_us.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/text/styled_label.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace containers_test {

namespace {

// The stretch takes the spare height, so the widget keeps its natural height at the top instead of
// filling the window. The layout makes the widget a child of the page, which is returned without a
// parent for the navigator to take.
QWidget *pageWith(QWidget *widget)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(widget);
    layout->addStretch(1);
    return page;
}

// Sends the event straight to the widget, so the test does not depend on where the real cursor is.
// sendEvent is synchronous: the colour can be checked as soon as this returns.
void hover(QWidget *widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

// Counts the presses that reach it.
class PressCountingParent : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press arrives here when the child under the pointer ignores it, since Qt then passes
        // the event on to the parent.
        ++presses;
        event->accept();
    }
};

} // namespace

class ContainersTest : public QObject {
    Q_OBJECT

private slots:
    void grayContainerShadesOnlyOnWideWindows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QColor>("hovered");
        // On the narrow window the hovered colour equals the resting one, so this row proves that
        // hovering changes nothing.
        QTest::newRow("narrow") << QSize(500, 800) << QColor(KitColors::inactive);
        QTest::newRow("wide") << QSize(1280, 800) << QColor(KitColors::inactiveHover);
    }

    void grayContainerShadesOnlyOnWideWindows()
    {
        QFETCH(QSize, window);
        int taps = 0;
        GrayContainer *box = nullptr;
        FrameFixture fixture([&] { return pageWith(box = new GrayContainer("Contact support", [&] { ++taps; })); },
                             window);
        QCOMPARE(box->fill(), KitColors::inactive);
        hover(box, true);
        QTEST(box->fill(), "hovered");
        hover(box, false);
        QCOMPARE(box->fill(), KitColors::inactive);
        // The whole box takes the tap, the text included.
        QTest::mouseClick(box->label(), Qt::LeftButton);
        fixture.tap(box);
        // One tap came from the click on the label and one from the click on the centre of the
        // box.
        QCOMPARE(taps, 2);
    }

    void settingsTileWithoutValueIsStillTappable()
    {
        int taps = 0;
        SettingsTile *tile = nullptr;
        FrameFixture fixture([&] {
            return pageWith(tile = new SettingsTile(":/assets/icons/check-lg.svg", "Language", nullptr, [&] { ++taps; }));
        });
        QVERIFY(!tile->value());
        QCOMPARE(tile->chevron()->width(), 18);
        // Both clicks go to the tile itself, one 5 px from its left edge and one at the chevron's
        // centre, so the row must react at both ends.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(5, tile->height() / 2));
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->chevron()->geometry().center());
        QCOMPARE(taps, 2);
    }

    void releaseTapAreaTapsOnALeftReleaseAndLeavesThePress_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("taps");
        QTest::newRow("left, inside") << Qt::LeftButton << QPoint(10, 10) << 1;
        // The area is 40 px wide, so a release at x = 60 is outside it although still inside the
        // 100 px window.
        QTest::newRow("left, slid off") << Qt::LeftButton << QPoint(60, 10) << 0;
        QTest::newRow("right, inside") << Qt::RightButton << QPoint(10, 10) << 0;
    }

    void releaseTapAreaTapsOnALeftReleaseAndLeavesThePress()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        PressCountingParent parent;
        int taps = 0;
        auto *area = new ReleaseTapArea([&] { ++taps; }, &parent);
        area->setGeometry(0, 0, 40, 40);
        QVERIFY(widget_helpers::showOffscreen(parent, QSize(100, 40)));
        QTest::mousePress(area, button, {}, QPoint(10, 10));
        QTest::mouseRelease(area, button, {}, release);
        QTEST(taps, "taps");
        // The press is the parent's to take, whatever the release makes of it.
        QCOMPARE(parent.presses, 1);
    }

    void offlineBannerShowsTheDescriptionAsWritten()
    {
        // With an empty description the separating space after the coloured span remains.
        QCOMPARE(OfflineInfoContainer::paragraph("You are in offline mode.", ""),
                 QString("<span style=\"color:#ea9920\">You are in offline mode.</span> "));
        // Markup in the description is escaped, so it shows as literal text and cannot change the
        // formatting.
        QVERIFY(OfflineInfoContainer::paragraph("Offline.", "<b>1 < 2</b>").endsWith(" &lt;b&gt;1 &lt; 2&lt;/b&gt;"));
    }

    void headerFollowsTheWindow_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("headerSize");
        QTest::addColumn<int>("sidePadding");
        QTest::newRow("500: narrow") << 500 << 24.0 << 20;
        // The two values switch at different widths: the padding has already grown at 700, while
        // the header font grows somewhere between 700 and 800.
        QTest::newRow("700: wide") << 700 << 24.0 << 40;
        QTest::newRow("800: large header") << 800 << 30.0 << 40;
    }

    void headerFollowsTheWindow()
    {
        HeaderWithDescriptionText *header = nullptr;
        FrameFixture fixture([&] { return pageWith(header = new HeaderWithDescriptionText("Sizes", "Enter the sizes")); },
                             QSize(1280, 600));
        QFETCH(int, windowWidth);
        // The window opens at 1280 px and is resized afterwards, so the values must come from
        // reacting to the resize and not from construction.
        fixture.resize(QSize(windowWidth, 600));
        QTEST(header->headerLabel()->textStyle().fontSize, "headerSize");
        QTEST(header->layout()->contentsMargins().left(), "sidePadding");
        QTEST(header->layout()->contentsMargins().right(), "sidePadding");
    }

    void contactLinkOpensTheSupportChooser()
    {
        const InlineTextSpan link = WriteToUs::build();
        QCOMPARE(link.style.color, KitColors::purple);
        QCOMPARE(link.style.lineHeight, std::optional<double>(1.5));
        QVERIFY(link.underline);
        SpanParagraph *paragraph = nullptr;
        FrameFixture fixture([&] {
            // activate() takes the index of a span in this list: 0 is the leading text, 1 the link
            // and 2 the full stop.
            return pageWith(paragraph = new SpanParagraph({{.text = "If you have questions, ", .style = link.style}, link,
                                                           {.text = ".", .style = link.style}}));
        });
        paragraph->activate(0); // plain text: nothing
        widget_helpers::settle();
        QCOMPARE(fixture.navigator.stack().size(), 1);
        paragraph->activate(1);
        widget_helpers::settle();
        // The second entry is the route the link pushed on top of the fixture's "/" page.
        QCOMPARE(fixture.navigator.stack().size(), 2);
    }
};

ZELVANE_TEST_MAIN(ContainersTest)

} // namespace containers_test

#include "containers_test.moc"
