/*
 * Checks how the text widgets and tooltips cut, wrap, measure and place their content. Many slots
 * only call a static or free function with a text, a style and a size, and compare the result with
 * exact strings or rectangles. The others build widgets, some of them in a KitFixture window,
 * because the outcome depends on remembered state, on a mouse click or on the window's width. Cuts
 * and measured widths depend on the shipped font, so it is loaded before the first test. The _data
 * slots keep inputs beside expected results, so a changed margin or rule shows up there as
 * different numbers.
 */
#include "kit_fixture.h"
#include "test_main.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/overflow_tooltip_text.h"
#include "common/widgets/text/text_bounds.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"
#include "common/widgets/tooltip/tooltip_bubble.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QFontInfo>
#include <QResource>

namespace text_test {

// Qt Test runs the private slots as tests. A slot ending in _data runs first and fills a table;
// its partner then runs once per row and reads it with QFETCH, so column names and types have to
// match in both.
class TextTest : public QObject {
    Q_OBJECT
private:
    // The shipped font, 14 light.
    static TextStyle style() { return TextStyleSelector::description14(); }

private slots:
    // Qt Test calls initTestCase once before the other slots and runs none of them if it fails, so
    // no width is measured with a fallback font.
    void initTestCase() { QVERIFY(AppFonts::load()); }

    // The faces are registered from the library's own bytes, which must be stored
    // uncompressed for that to copy nothing; the styles' family still resolves to them.
    void theShippedFacesComeFromTheUncompressedResource()
    {
        for (const char *path : {":/assets/fonts/Inter-Regular.otf", ":/assets/fonts/Inter-Light.otf"}) {
            const QResource resource{QLatin1String(path)};
            QVERIFY2(resource.isValid(), path);
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        }
        // QFontInfo reports the font really chosen, not the one asked for, so a silent fallback to
        // another family fails here.
        QCOMPARE(QFontInfo(style().font()).family(), QStringLiteral("Inter"));
    }

    // Characters go alternately from the end of the head and the start of the tail, head
    // first on a tie, one candidate per removed character.
    void middleTruncationCandidates()
    {
        QStringList tried;
        // Accepts nothing but the bare dots and records what it was asked. If it accepted a longer
        // candidate, the rest of the order would go unseen.
        const auto fitsNothing = [&](const QString &candidate) {
            tried << candidate;
            return candidate == "...";
        };
        QCOMPARE(MiddleEllipsisText::_truncateMiddle("abcdefghij", fitsNothing), QString("..."));
        // Ten characters split into 5 and 5. The tie takes one from the head, giving 4 and 5, then
        // the tail loses one, giving 4 and 4, and so on to 1 and 1: eight candidates after the
        // whole text and the bare dots.
        QCOMPARE(tried, (QStringList{"abcdefghij", "...", "abcd...fghij", "abcd...ghij", "abc...ghij", "abc...hij",
                                     "ab...hij", "ab...ij", "a...ij", "a...j"}));
        tried.clear();
        // Two characters split into 1 and 1, and taking one more away would leave a side empty.
        QCOMPARE(MiddleEllipsisText::_truncateMiddle("ab", fitsNothing), QString("..."));
        QCOMPARE(tried, (QStringList{"ab", "..."})); // no candidate is tried
    }

    // A width of 0 in this table stands for no bound, and the test turns it into an empty
    // optional; it cannot be used here as a real width.
    void middleTruncationWithTheShippedFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        // Trimming leaves nothing to cut, so the result is empty and has no dots.
        QTest::newRow("spaces only") << "   " << 100 << "";
        QTest::newRow("fits: unchanged and trimmed") << "  Tomato  " << 200 << "Tomato";
        // Even a width too small for the dots and the 6 px held back gives the dots, not an empty
        // text.
        QTest::newRow("below the dots plus 6") << "Tomato" << 8 << "...";
        QTest::newRow("unbounded: whole text") << "Cherry tomato Sweet Million" << 0 << "Cherry tomato Sweet Million";
    }

    void middleTruncationWithTheShippedFont()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QCOMPARE(MiddleEllipsisText::shownTextFor(text, style(), width > 0 ? std::optional<qreal>(width) : std::nullopt),
                 shown);
    }

    void aCutTextKeepsItsEndsAndTheLongestFittingCandidate()
    {
        const QString text = "Greenhouse section number twelve";
        const qreal width = 120;
        const QString shown = MiddleEllipsisText::shownTextFor(text, style(), width);
        QVERIFY(shown.contains("..."));
        // The first section is what stands before the dots, the second what follows them. This
        // works because the source text has no dots of its own.
        QVERIFY(text.startsWith(shown.section("...", 0, 0)));
        QVERIFY(text.endsWith(shown.section("...", 1)));
        // 6 px of the offered width stay unused, so of 120 the shown text may fill 114.
        QVERIFY(KitText::width(style(), shown) <= width - 6);
        // One character more on either side would not fit.
        const qsizetype head = shown.indexOf("...");
        // The 3 is the length of the dots, so head and tail count only characters kept from the
        // text.
        const qsizetype tail = shown.size() - head - 3;
        // The extra character goes to the shorter side, and to the head when both are equal: 7 and
        // 8 kept characters become 8 and 8, while 7 and 7 become 8 and 7.
        const QString longer = text.left(head + (head <= tail ? 1 : 0)) + "..." + text.right(tail + (head > tail ? 1 : 0));
        QVERIFY(KitText::width(style(), longer) > width - 6);
    }

    void clampedTextCutsAfterItsLastLine()
    {
        // The last two arguments are the width and the largest number of lines. This text has four
        // lines of its own and may show three; the second text has exactly three, so the pair
        // covers both sides of the limit.
        const auto lines = ClampedText::layout("Control unit\nsuccessfully\nconnected\ntoday", style(), 180, 3);
        QVERIFY(lines.exceeded);
        QCOMPARE(lines.lines.size(), 3);
        // The clamp ends in the single character U+2026, unlike the middle truncation, which puts
        // in three dots.
        QVERIFY(lines.lines.last().endsWith(QChar(0x2026)));
        const auto fitting = ClampedText::layout("Control unit\nsuccessfully\nconnected", style(), 180, 3);
        QVERIFY(!fitting.exceeded);
        QCOMPARE(fitting.lines, (QStringList{"Control unit", "successfully", "connected"}));
    }

    // The texts remember what they show at each width; a new text or style is shown, measured
    // and painted as a fresh widget with it would be.
    void aChangedTextIsShownAnew()
    {
        const QString longText = "Control unit successfully connected to the greenhouse";
        ClampedText clamped(longText, style(), 2);
        clamped.resize(180, 60);
        // This reading and the grab after it lay out and paint the long text at 180 px, so an old
        // result exists when the text changes.
        QCOMPARE(clamped.shownLines().size(), 2);
        (void)clamped.grab();
        clamped.setText("Done");
        ClampedText fresh("Done", style(), 2);
        fresh.resize(180, 60);
        QCOMPARE(clamped.shownLines(), QStringList{"Done"});
        QCOMPARE(clamped.heightForWidth(180), fresh.heightForWidth(180));
        // Comparing pixels catches an old painting that correct lines and height would not reveal.
        // Both widgets need the same size for it, here 180 by 60.
        QCOMPARE(clamped.grab().toImage(), fresh.grab().toImage());

        MiddleEllipsisText middle("Greenhouse section number twelve", style());
        middle.resize(120, 20);
        QVERIFY(middle.shownText().contains("..."));
        middle.setText("Bed");
        QCOMPARE(middle.shownText(), QStringLiteral("Bed"));
        middle.setText("Greenhouse section number twelve");
        const TextStyle larger = KitText::style(Qt::black, 20, 400);
        middle.setTextStyle(larger);
        // The expected cut is computed at the same 120 px the widget was resized to, so no fixed
        // string is needed for the larger font.
        QCOMPARE(middle.shownText(), MiddleEllipsisText::shownTextFor("Greenhouse section number twelve", larger, 120));
    }

    // A text's bounds are the rectangles the font's metrics give it, in boxes of every width
    // (where it wraps, fits on one line, and around the edge between), for one-line and wrapped
    // texts and every alignment.
    void textBoundsAreTheMetricsBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word") << "VPD";
        QTest::newRow("a limit") << u"0.80-1.20 кПа"_qs;
        QTest::newRow("a sentence")
            << u"Keep the climate inside the limits of the stage and water in short pulses, 20–30 % drain."_qs;
        QTest::newRow("a word longer than the box") << "Supercalifragilisticexpialidocious-and-more";
        QTest::newRow("spaces at both ends") << "  Indicators and management  ";
        QTest::newRow("spaces before") << "   Irrigation data";
        QTest::newRow("empty") << "";
    }

    void textBoundsAreTheMetricsBounds()
    {
        QFETCH(QString, text);
        for (const TextStyle &textStyle : {style(), KitText::style(Qt::black, 20, 400, 1.2)}) {
            const QFont font = textStyle.font();
            // One object answers all the boxes for this text and font, so an answer must not
            // depend on the boxes asked about before it.
            const TextBounds bounds(text, font);
            // 0 and AlignVCenter come without word wrap and keep the text on one line; the other
            // three sets wrap it.
            for (const int flags : {0, int(Qt::TextWordWrap), int(Qt::AlignRight | Qt::TextWordWrap),
                                    int(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap), int(Qt::AlignVCenter)}) {
                // The exact match with the metrics is expected only where serves accepts the text
                // and flags, so that is checked first.
                QVERIFY(TextBounds::serves(text, flags));
                // Steps of 1 px cross the widths at which a text begins to wrap, and these three
                // add a negative box and very wide ones. With 704 widths, 2 heights, 5 flag sets
                // and 2 styles, one row makes 14080 comparisons.
                QList<int> widths{-5, 2000, 16777215};
                for (int width = 0; width <= 700; ++width)
                    widths.append(width);
                for (const int width : widths) {
                    for (const int height : {0, 2000}) {
                        const QRect expected = QFontMetrics(font).boundingRect(QRect(0, 0, width, height), flags, text);
                        QVERIFY2(bounds.boundingRect(width, height, flags) == expected,
                                 qPrintable(QStringLiteral("size %1, flags %2, box %3 x %4")
                                                .arg(font.pixelSize()).arg(flags).arg(width).arg(height)));
                    }
                }
            }
        }
        // What the painter's formatting changes in the text, or lays out otherwise, is not served.
        for (const QString &other : {u"two\nlines"_qs, u"a\ttab"_qs, u"&mnemonic"_qs})
            QVERIFY(!TextBounds::serves(other, 0));
        // The text itself is plain, so here the flag alone causes the refusal.
        QVERIFY(!TextBounds::serves(u"justified"_qs, Qt::AlignJustify));
    }

    void formatMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("wordsPerLine");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("nine words, four a line") << "a b c d e f g h i" << 4 << "a b c d\ne f g h\ni";
        // Zero words per line turns breaking off, but the outer spaces still go.
        QTest::newRow("trimmed, no breaking") << "  a b c d e  " << 0 << "a b c d e";
        // "a b" uses two of the four words, yet counting starts again after the line break, so c
        // to f stay together and only g moves down.
        QTest::newRow("a line break restarts the count") << "a b\nc d e f g" << 4 << "a b\nc d e f\ng";
        // Two spaces in a row enclose an empty word: a, the empty one, b and c make four, and d
        // goes to the next line.
        QTest::newRow("two spaces count twice") << "a  b c d" << 4 << "a  b c\nd";
    }

    void formatMessage()
    {
        QFETCH(QString, message);
        QFETCH(int, wordsPerLine);
        QFETCH(QString, formatted);
        QCOMPARE(RegistryStyledTooltip::formatMessage(message, wordsPerLine), formatted);
    }

    void overflowTooltipBreaksEverySixWordsWithoutTrimming()
    {
        // The leading space is kept and yields an empty first word. That one and a to e make six,
        // so the break comes before f.
        QCOMPARE(OverflowTooltipText::_formatTooltipMessage(" a b c d e f g"), QString(" a b c d e\nf g"));
    }

    // The box is the text's size plus 16; it keeps 8 px inside the window's edges.
    void cursorFollowingPlacement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("placed");
        // The content of 84 by 14 grows to 100 by 30, and its corner stands 12 px right of the
        // pointer and 18 px below it.
        QTest::newRow("beside the pointer") << QPoint(100, 100) << QSize(800, 600) << QRect(112, 118, 100, 30);
        // 790 + 12 + 100 would pass the edge, so the left side is held at 800 - 8 - 100 = 692.
        QTest::newRow("near the right edge") << QPoint(790, 100) << QSize(800, 600) << QRect(692, 118, 100, 30);
        // Below the pointer the box would end at 590 + 18 + 30 = 638, past the limit of 592, so it
        // goes above with 12 px between: 590 - 12 - 30 = 548.
        QTest::newRow("near the bottom: above the pointer") << QPoint(100, 590) << QSize(800, 600)
                                                            << QRect(112, 548, 100, 30);
        // Neither side has room: above, the box would start at 10 - 12 - 30 = -32. The top margin
        // wins, and the box ends at 38, inside the lower margin.
        QTest::newRow("window lower than the box plus 16") << QPoint(100, 10) << QSize(800, 40)
                                                           << QRect(112, 8, 100, 30);
    }

    void cursorFollowingPlacement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QSize, window);
        QFETCH(QRect, placed);
        QCOMPARE(RegistryStyledTooltip::cursorTooltipRect(pointer, window, QSizeF(84, 14), 0), placed);
    }

    // A child's tooltip stands centred below it when it fits, else above, and 8 px inside
    // the window either way.
    void tooltipBesideItsChild_data()
    {
        QTest::addColumn<QRect>("child");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QRect>("placed");
        const QSize bubble(145, 77);
        const QSize window(600, 400);
        // The child's centre is at x = 140, and 140 - 145 / 2 = 67.5 becomes 68. The top is the
        // child's lower edge, 100 + 20.
        QTest::newRow("below, centred") << QRect(100, 100, 80, 20) << window << 0 << QRect(QPoint(68, 120), bubble);
        QTest::newRow("below, with a gap") << QRect(100, 100, 80, 20) << window << 4 << QRect(QPoint(68, 124), bubble);
        // Below, the bubble would end at 396 + 77 = 473, past 392, so its top is 376 - 77 = 299.
        QTest::newRow("at the bottom edge: above") << QRect(100, 376, 80, 20) << window << 0
                                                   << QRect(QPoint(68, 299), bubble);
        QTest::newRow("at the bottom edge with a gap: above it by the gap") << QRect(100, 376, 80, 20) << window << 4
                                                                             << QRect(QPoint(68, 295), bubble);
        // Centring would give a left side near 498, so it is held at 600 - 8 - 145 = 447.
        QTest::newRow("at the right edge") << QRect(540, 100, 60, 20) << window << 0 << QRect(QPoint(447, 120), bubble);
        QTest::newRow("at the left edge") << QRect(0, 100, 20, 20) << window << 0 << QRect(QPoint(8, 120), bubble);
        QTest::newRow("bottom-right corner") << QRect(540, 376, 60, 20) << window << 0 << QRect(QPoint(447, 299), bubble);
        // 77 px cannot fit into 60, so the top is held at 8 and the bubble runs out at the bottom.
        QTest::newRow("a window lower than the bubble") << QRect(100, 10, 80, 20) << QSize(600, 60) << 0
                                                        << QRect(QPoint(68, 8), bubble);
    }

    void tooltipBesideItsChild()
    {
        QFETCH(QRect, child);
        QFETCH(QSize, area);
        QFETCH(int, gap);
        QFETCH(QRect, placed);
        QCOMPARE(tooltipRectBeside(child, QSize(145, 77), QRect(QPoint(0, 0), area), gap), placed);
    }

    // Every component with a tooltip beside it uses that rule: a child at the window's
    // bottom or right edge shows its whole tooltip, not covering the child.
    void tooltipUsersStayInsideTheWindow_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QPoint>("corner"); // 1: against that edge
        QTest::addColumn<QSize>("window");
        for (const char *user : {"registry tooltip", "overflow text", "sensor issue label"})
            for (const QPoint corner : {QPoint(0, 1), QPoint(1, 0), QPoint(1, 1)})
                QTest::addRow("%s at %s", user,
                              corner == QPoint(1, 1) ? "the bottom-right corner" : corner.x() ? "the right edge" : "the bottom")
                    << QString::fromLatin1(user) << corner << QSize(1280, 800);
        // The overflowing text has no tooltip on narrow windows.
        for (const char *user : {"registry tooltip", "sensor issue label"})
            QTest::addRow("%s at the bottom-right corner, narrow", user) << QString::fromLatin1(user) << QPoint(1, 1)
                                                                         << QSize(500, 800);
    }

    void tooltipUsersStayInsideTheWindow()
    {
        QFETCH(QString, user);
        QFETCH(QPoint, corner);
        QFETCH(QSize, window);
        KitFixture f(window);
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        const QString longText = QStringLiteral("Water the seedlings in section four before noon and check the drip "
                                                "lines of every bench");
        QWidget *child = nullptr;
        if (user == "registry tooltip") {
            auto *icon = new QWidget;
            icon->setFixedSize(24, 24);
            child = new RegistryStyledTooltip(icon, {.message = longText, .triggerMode = TooltipTrigger::Tap}, f.page);
            child->resize(24, 24);
        } else if (user == "overflow text") {
            child = new OverflowTooltipText(longText, style(), 1, f.page);
            child->resize(120, 20);
        } else {
            // The dereference relies on "invalid_value" being a status that yields an issue.
            child = new SensorIssueLabel(*sensorIssueFromStatus(QStringLiteral("invalid_value")), f.page);
            child->resize(child->sizeHint());
        }
        // Along an axis not marked 1 the child stands at 300, away from the edges, so the marked
        // edges are the ones that limit the tooltip.
        child->move(corner.x() ? window.width() - child->width() : 300, corner.y() ? window.height() - child->height() : 300);
        child->show();
        widget_helpers::settle();
        // mouseClick delivers to the very widget it is given, so for the registry tooltip the
        // wrapped icon has to be the target, not the wrapper.
        QWidget *target = user == "registry tooltip" ? static_cast<RegistryStyledTooltip *>(child)->child() : child;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        widget_helpers::settle();
        auto *bubble = f.find<TooltipBubble>();
        QVERIFY(bubble);
        // mapTo needs an ancestor, so the bubble has to live in the host's widget tree and not in
        // a window of its own.
        const QRect shown(bubble->mapTo(&f.host, QPoint(0, 0)), bubble->size());
        // A bubble squeezed below its preferred size could pass the edge check while cutting its
        // message.
        QCOMPARE(shown.size(), bubble->sizeHint());
        // In a window of 1280 by 800 the bubble may cover x from 8 to 1271 and y from 8 to 791.
        QVERIFY2(QRect(8, 8, window.width() - 16, window.height() - 16).contains(shown),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        // The child's geometry is in the page's coordinates and the bubble's in the host's; the
        // comparison relies on the page starting at the host's top left corner.
        QVERIFY(!shown.intersects(child->geometry()));
        if (user == "sensor issue label" && corner == QPoint(1, 1))
            widget_helpers::grabPng(f.host, QStringLiteral("tooltip-bottom-right-%1x%2").arg(window.width()).arg(window.height()));
        // Undoes setLocale, because the Translations instance outlives this row.
        Translations::instance().clearLocale();
    }

    void aBlankMessageOffersNoTooltip()
    {
        RegistryStyledTooltip tooltip(new QWidget, {.message = "   "});
        QVERIFY(!tooltip.hasTooltip());
    }

    void overflowTooltipOnlyWhenCut_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<qreal>("offered");
        QTest::addColumn<qreal>("reserved");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("fits") << "Tomato" << 200.0 << 0.0 << false;
        QTest::newRow("cut") << "Cherry tomato Sweet Million F1" << 80.0 << 0.0 << true;
        // 40 - 46 leaves -6 px for the text, and without any width for it no tooltip is wanted,
        // although the text does not fit.
        QTest::newRow("reserved width eats the cell") << "Cherry tomato Sweet Million F1" << 40.0 << 46.0 << false;
        QTest::newRow("blank") << "  " << 10.0 << 0.0 << false;
    }

    void overflowTooltipOnlyWhenCut()
    {
        QFETCH(QString, message);
        QFETCH(qreal, offered);
        QFETCH(qreal, reserved);
        QFETCH(bool, tooltip);
        const OverflowRegistryStyledTooltip::Options options{
            .message = message, .measureStyle = style(), .maxLines = 1, .reservedWidth = reserved};
        QCOMPARE(OverflowRegistryStyledTooltip::needsTooltip(options, offered), tooltip);
    }

    void overflowTextHasATooltipOnlyOnWideWindows_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("wide") << QSize(1280, 800) << true;
        QTest::newRow("narrow") << QSize(500, 800) << false;
    }

    void overflowTextHasATooltipOnlyOnWideWindows()
    {
        QFETCH(QSize, window);
        QFETCH(bool, tooltip);
        KitFixture f(window);
        // Text, size and line limit are the same in both rows, so the window's width alone
        // decides. The page is the parent and deletes the widget.
        auto *text = new OverflowTooltipText("Water the seedlings in section four before noon and check the drip lines",
                                             style(), 2, f.page);
        text->setGeometry(10, 10, 120, 60);
        text->show();
        QCOMPARE(text->hasTooltip(), tooltip);
    }
};

ZELVANE_TEST_MAIN(TextTest)

} // namespace text_test

#include "text_test.moc"
