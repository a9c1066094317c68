/*
 * Table-driven Qt tests pin the window-size breakpoints, the paddings and header styles that
 * depend on them, and the app's font and theme colours. Each row of the size table carries a
 * callable, so one test body can check yes/no tests and pixel values alike. That body resizes one
 * shared widget, registers it as the navigator context and also passes it as an argument, because
 * some helpers take a widget and others take nothing. The context is cleared after each row, so a
 * row that needs no window really runs without one.
 */
#include "test_main.h"

#include "common/styles/app_theme.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include <functional>

namespace sizes_test {

// A measure read from a window: a test as 0/1, or a size in pixels.
using Measure = std::function<double(const QWidget *)>;

using Size = CustomSizeSelection;

namespace {

// Window sizes as "WxH"; "none" for no window at all.
void addRow(const char *window, const char *name, Measure measure, double expected)
{
    // The values must be streamed in the order of the columns declared in measures_data: window,
    // measure, expected. The window goes into the tag as well, so the same check at 339x800 and
    // 340x800 gives two distinct rows.
    QTest::addRow("%s: %s", window, name) << QString::fromLatin1(window) << measure << expected;
}

} // namespace

// Q_OBJECT sits in a .cpp file here, so the generated sizes_test.moc has to be included after the
// class, at the end of the file.
class SizesTest : public QObject {
    Q_OBJECT
private:
    // Shared by measures and headerStyles and never shown. A hidden top-level widget takes the
    // size from resize() at once, so no event loop is needed before measuring.
    QWidget _window;

private slots:
    // Qt Test calls this after each data row, not just once per function. Without it the "none"
    // rows, which come after the sized ones, would still be measured against _window.
    void cleanup() { Size::setNavigatorContext(nullptr); }

    void measures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Measure>("measure");
        QTest::addColumn<double>("expected");
        // The bool results are cast to double to share one column with the pixel sizes. Lambdas
        // that ignore their argument see the window only through the navigator context.
        const Measure lessThen340 = [](const QWidget *w) { return double(Size::isLessThen340(w)); };
        const Measure lessThen380 = [](const QWidget *) { return double(Size::isWidthLessThen380()); };
        const Measure moreThen550 = [](const QWidget *w) { return double(Size::isMoreThen550(w)); };
        // This measure and centeredTop dereference the window, so neither may be used in a "none"
        // row, where the pointer is null.
        const Measure widthMoreThen550 = [](const QWidget *w) { return double(Size::isWidthMoreThen550(*w)); };
        const Measure moreThen600 = [](const QWidget *) { return double(Size::isMoreThen600()); };
        const Measure from768 = [](const QWidget *w) { return double(Size::isMoreOrEqualsThen768(w)); };
        const Measure from1024 = [](const QWidget *w) { return double(Size::isMoreOrEqualsThen1024(w)); };
        const Measure moreThen1200 = [](const QWidget *w) { return double(Size::isMoreThen1200(w)); };
        const Measure from1200 = [](const QWidget *) { return double(Size::isMoreOrEqualsThen1200()); };
        const Measure from1380 = [](const QWidget *) { return double(Size::isMoreOrEqualsThen1380()); };
        const Measure landscape = [](const QWidget *) { return double(Size::isLandscapePhone()); };
        const Measure below600 = [](const QWidget *) { return double(Size::isHeightLessThen600()); };
        const Measure below700 = [](const QWidget *) { return double(Size::isHeightLessThen700()); };
        const Measure width = [](const QWidget *w) { return Size::getWidth(w); };
        const Measure screen = [](const QWidget *w) { return ScreenPadding::getScreenPadding(w); };
        const Measure innerPage = [](const QWidget *w) { return ScreenPadding::getInnerPageScreenPadding(w); };
        const Measure centeredTop = [](const QWidget *w) {
            return ScreenPadding::getCenteredPageTopPaddingAfterAppBar(*w);
        };

        // Each boundary: false at the breakpoint where the test is strict, true where it is not.
        addRow("339x800", "below 340", lessThen340, 1);
        addRow("340x800", "below 340", lessThen340, 0);
        addRow("379x800", "below 380", lessThen380, 1);
        addRow("380x800", "below 380", lessThen380, 0);
        addRow("550x800", "above 550", moreThen550, 0);
        addRow("551x800", "above 550", moreThen550, 1);
        // The test has a second, equally strict limit on height: 551x500 gives 0 and 551x501 gives
        // 1.
        addRow("551x500", "above 550 needs height above 500", moreThen550, 0);
        addRow("551x501", "above 550 with height 501", moreThen550, 1);
        addRow("600x800", "above 600", moreThen600, 0);
        addRow("601x800", "above 600", moreThen600, 1);
        addRow("767x800", "from 768", from768, 0);
        addRow("768x800", "from 768", from768, 1);
        addRow("1023x800", "from 1024", from1024, 0);
        addRow("1024x800", "from 1024", from1024, 1);
        addRow("1200x800", "above 1200", moreThen1200, 0);
        addRow("1201x800", "above 1200", moreThen1200, 1);
        addRow("1199x800", "from 1200", from1200, 0);
        addRow("1200x800", "from 1200", from1200, 1);
        addRow("1379x800", "from 1380", from1380, 0);
        addRow("1380x800", "from 1380", from1380, 1);
        // Only the height changes between these two rows, from 549 to 550, and the answer flips. A
        // width of 1400 does not stop a window from counting as a landscape phone.
        addRow("1400x549", "landscape phone", landscape, 1);
        addRow("1400x550", "landscape phone", landscape, 0);
        addRow("800x599", "height below 600", below600, 1);
        addRow("800x600", "height below 600", below600, 0);
        addRow("800x699", "height below 700", below700, 1);
        addRow("800x700", "height below 700", below700, 0);
        // A wide but low window.
        addRow("1300x480", "above 550", moreThen550, 0);
        // A width of 1300 would pass both 768 and 1200, yet both answers are 0 because the height
        // is only 480. The width-only test still gives 1.
        addRow("1300x480", "from 768", from768, 0);
        addRow("1300x480", "above 1200", moreThen1200, 0);
        addRow("1300x480", "width above 550", widthMoreThen550, 1);
        addRow("1300x480", "screen padding", screen, 20);
        // The result is 40 although "above 1200" is 0 for this same window, so the inner page
        // padding does not follow the height-aware test. Screen padding does drop to 20 here.
        addRow("1300x480", "inner page padding", innerPage, 40);
        // Together with the next two rows this gives three steps: 10 at 339, 20 at 550 and 40 at
        // 551.
        addRow("550x800", "screen padding", screen, 20);
        addRow("551x800", "screen padding", screen, 40);
        addRow("339x800", "screen padding", screen, 10);
        // The top padding shrinks where the inner page padding grows: from 1200 to 1201 it goes
        // from 40 to 20, the other from 20 to 40.
        addRow("1200x800", "centered top", centeredTop, 40);
        addRow("1201x800", "centered top", centeredTop, 20);
        addRow("1200x800", "inner page padding", innerPage, 20);
        addRow("1201x800", "inner page padding", innerPage, 40);
        addRow("360x640", "width", width, 360);
        // No window yet: every test holds, the narrow forms win.
        addRow("none", "below 340", lessThen340, 1);
        addRow("none", "above 550", moreThen550, 1);
        addRow("none", "from 1380", from1380, 1);
        addRow("none", "landscape phone", landscape, 1);
        // The fallback width is 360, which is not below 340. The 1 in the "below 340" row
        // therefore does not come from comparing this number.
        addRow("none", "width", width, 360);
        addRow("none", "screen padding", screen, 10);
        addRow("none", "pop-up padding", [](const QWidget *) { return ScreenPadding::getPopUpPadding(); }, 10);
        addRow("none", "ratio padding", [](const QWidget *) { return ScreenPadding::getRatioPadding(); }, 0);
        addRow("none", "wide-only padding",
               [](const QWidget *) { return ScreenPadding::getScreenPaddingOnlyForLangeScreen(); }, 0);
        addRow("none", "inner page padding", innerPage, 10);
        // Margins without a wide form.
        addRow("1400x900", "side sheet", [](const QWidget *) { return ScreenPadding::getScreenPaddingSideSheet(); }, 20);
        addRow("1400x900", "housekind", [](const QWidget *w) { return ScreenPadding::getHousekindPadding(*w); }, 18);
        addRow("1400x900", "ratio vertical", [](const QWidget *) { return ScreenPadding::getRatioVerticalPadding(); }, 0);
        addRow("1400x900", "onboarding", [](const QWidget *) { return ScreenPadding::getOnboardingScreenPadding(); }, 38);
        addRow("339x900", "app bar body", [](const QWidget *) { return AppBarSizes::getAppBarBodySize(); }, 30);
        addRow("340x900", "app bar icon", [](const QWidget *) { return AppBarSizes::getAppBarIconSize(); }, 24);
        addRow("379x900", "device label",
               [](const QWidget *) { return ConstrainedBoxValues::getWidthForConnectedDeviceLabel(); }, 130);
        addRow("380x900", "device button",
               [](const QWidget *) { return ConstrainedBoxValues::getWidthForConnectedDeviceButton(); }, 140);
    }
    void measures()
    {
        QFETCH(QString, window);
        QFETCH(Measure, measure);
        QFETCH(double, expected);
        // Stays null for "none", so the helpers get no window by either route.
        const QWidget *context = nullptr;
        if (window != u"none") {
            // "551x800" splits into "551" and "800". The parts are used unchecked, so a window
            // text must be "none" or two numbers joined by a lower-case x.
            const QStringList wh = window.split(u'x');
            _window.resize(wh[0].toInt(), wh[1].toInt());
            Size::setNavigatorContext(&_window);
            context = &_window;
        }
        // QCOMPARE allows doubles a tiny relative tolerance, which for 0, 1 and these small whole
        // sizes amounts to plain equality.
        QCOMPARE(measure(context), expected);
    }

    void headerStyles_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<TextStyle>("innerPage");
        QTest::addColumn<TextStyle>("header");
        const TextStyle h18 = TextStyleSelector::heading18();
        const TextStyle h24 = TextStyleSelector::heading24();
        // The inner page style is heading24 at both ends and heading18 in between, from 551 to
        // 1080. The 551x300 row still gives heading18, so this style goes by width and not by
        // isMoreThen550, which would be false at that height.
        QTest::newRow("550") << QSize(550, 800) << h24 << h24;
        QTest::newRow("551 low") << QSize(551, 300) << h18 << h24;
        QTest::newRow("1080") << QSize(1080, 800) << h18 << TextStyleSelector::headerLarge();
        QTest::newRow("1081") << QSize(1081, 800) << h24 << TextStyleSelector::headerLarge();
        QTest::newRow("1000 wide, 480 high") << QSize(1000, 480) << h18 << h24;
    }
    void headerStyles()
    {
        QFETCH(QSize, window);
        QFETCH(TextStyle, innerPage);
        QFETCH(TextStyle, header);
        // No navigator context is set here, so the differences between rows can only come from the
        // widget passed to the two getters.
        _window.resize(window);
        QCOMPARE(TextStyleSelector::getHeaderInnerPageStyle(&_window), innerPage);
        QCOMPARE(TextStyleSelector::getHeaderStyle(&_window), header);
    }

    void stylesWithoutASize()
    {
        QCOMPARE(TextStyleSelector::getHCommonStyle2(), TextStyleSelector::heading18());
        QCOMPARE(TextStyleSelector::indicatorTitleStyle(), TextStyleSelector::heading24());
        QCOMPARE(TextStyleSelector::getDescriptionStyle(), TextStyleSelector::description16Compact());
        // With neither an argument nor a context the inner page header is heading24, the same as
        // for a window 550 wide.
        QCOMPARE(TextStyleSelector::getHeaderInnerPageStyle(), TextStyleSelector::heading24());
        QCOMPARE(TextStyleSelector::getDescriptionNotSelectedStyle().color, QColor(0xFF828282u));
    }

    // QFont::family() returns the family that was asked for, while QFontInfo reports the one
    // actually matched. The style keeps asking for GeologicaRoman and is drawn with Inter at the
    // unchanged size of 16 pixels.
    void shippedFontStandsInForTheFamily()
    {
        // Loading has to come first: before it, the match would depend on the fonts installed on
        // the computer.
        QVERIFY(AppFonts::load());
        const TextStyle light = TextStyleSelector::description16();
        const QFontInfo info(light.font());
        QCOMPARE(info.family(), u"Inter"_qs);
        QCOMPARE(info.pixelSize(), 16);
        QCOMPARE(light.font().family(), u"GeologicaRoman"_qs);
    }

    void themesDifferOnlyInThePage()
    {
        const AppThemeData mobile = AppTheme::_buildThemeMobile();
        AppThemeData web = AppTheme::_buildThemeWeb();
        // A QColor built from such a number ignores the top byte and is opaque, so these checks
        // compare red, green and blue at full opacity.
        QCOMPARE(mobile.pageBackground, QColor(0xFFFDFDFDu));
        QCOMPARE(web.pageBackground, QColor(Qt::white));
        // Evening out the page background first lets the whole palettes be compared: if they are
        // equal now, no other colour in them differed.
        web.pageBackground = mobile.pageBackground;
        QCOMPARE(web.palette(), mobile.palette());
        QCOMPARE(mobile.primary, QColor(0xFF6865FFu));
        QCOMPARE(mobile.palette().color(QPalette::Highlight), QColor(0xFFDCDCFDu));
        QCOMPARE(mobile.inkColor.alpha(), 0);
    }
};

ZELVANE_TEST_MAIN(SizesTest)

} // namespace sizes_test

#include "sizes_test.moc"
